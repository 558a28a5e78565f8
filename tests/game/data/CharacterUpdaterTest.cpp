// The character updater's frame: the player's own monsters keep their widgets hidden even while it is
// paused, a paused updater updates nobody, and a monster that dies during its update leaves the scene.
#include "lumora/SceneTestNodes.h"

#include "core/memory/GameNew.h"
#include "engine/ui/WorldWidget.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/CountingCharacter.h"
#include "support/EngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::CountingCharacter;

using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// Counts the calls and passes none on to the base class, so the tests see how often the updater
// asks, not what is drawn.
class CountingWidget : public WorldWidget {
public:
    void Show() override { ++shown; }
    void Hide() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

// Counts its updates; dies in the one that reaches `dieAt`.
class CountingMonster : public MonsterInstance {
public:
    CountingMonster() : MonsterInstance(MonsterTemplate::Create("drake")) {}
    void Update(float seconds) override {
        // The base update runs before the death is set, so the monster is alive through its own
        // update and the updater finds it dead right afterwards. With dieAt left at -1 the count,
        // which starts at 1, never matches.
        MonsterInstance::Update(seconds);
        if (++updates == dieAt) SetDead(true);
    }
    int updates = 0;
    int dieAt = -1;
};

constexpr float kUpdateFrame = 0.1f;

class CharacterUpdaterTest : public ::testing::Test {
protected:
    // Builds a monster with its own widget and its own node under root_. Widgets are stored in the
    // order of creation, so widgets_[0] belongs to the first monster a test makes, whatever order
    // it is added to the updater in.
    boost::intrusive_ptr<CountingMonster> Monster(int32_t origin) {
        boost::intrusive_ptr<CountingMonster> monster(GAME_NEW CountingMonster);
        monster->SetOrigin(origin);
        boost::intrusive_ptr<CountingWidget> widget(GAME_NEW CountingWidget);
        monster->SetWidget(widget);
        widgets_.push_back(widget);
        NodePtr node = new scenetest::TestNode();
        root_->addChild(node);
        monster->GetSceneNodeRef() = node;
        return monster;
    }

    // Declared first, so the engine scope is set up before the updater and the nodes and is torn
    // down after them.
    testsupport::EngineScope engine_;
    CharacterUpdater updater_;
    NodePtr root_ = new scenetest::TestNode();
    std::vector<boost::intrusive_ptr<CountingWidget>> widgets_;
};

TEST_F(CharacterUpdaterTest, PausedNobodyIsUpdatedButOwnMonstersStillHideTheirWidgets) {
    const auto own = Monster(MonsterInstance::kOwnOrigin);
    // An origin other than kOwnOrigin makes this monster the counterpart: same setup, but its
    // widget is to be left alone.
    const auto visitor = Monster(1);
    boost::intrusive_ptr<CountingCharacter> other(GAME_NEW CountingCharacter);
    updater_.Add(own);
    updater_.Add(visitor);
    updater_.Add(other);
    updater_.SetPaused(true);
    updater_.Update(kUpdateFrame);
    EXPECT_EQ(0, own->updates);
    EXPECT_EQ(0, visitor->updates);
    EXPECT_EQ(0, other->updates);
    EXPECT_EQ(1, widgets_[0]->hidden) << "the player's own monster";
    EXPECT_EQ(0, widgets_[1]->hidden) << "a temporary monster keeps its widget";

    updater_.SetPaused(false);
    updater_.Update(kUpdateFrame);
    EXPECT_EQ(1, own->updates);
    EXPECT_EQ(1, visitor->updates);
    EXPECT_EQ(1, other->updates);
    // One Hide per frame, paused or not: the paused frame gave the first, this one the second.
    EXPECT_EQ(2, widgets_[0]->hidden);
}

TEST_F(CharacterUpdaterTest, AMonsterThatDiesLeavesTheSceneInThatFrameAndIsStillUpdatedLater) {
    const auto dying = Monster(MonsterInstance::kOwnOrigin);
    // Death falls in the second update, so the first one can show that a living monster keeps its
    // parent.
    dying->dieAt = 2;
    const auto living = Monster(MonsterInstance::kOwnOrigin);
    updater_.Add(dying);
    updater_.Add(living);
    updater_.Update(kUpdateFrame);
    EXPECT_EQ(root_.get(), dying->GetSceneNodeRef()->getParent());
    updater_.Update(kUpdateFrame);
    EXPECT_EQ(nullptr, dying->GetSceneNodeRef()->getParent()) << "removed in the frame it died";
    EXPECT_EQ(root_.get(), living->GetSceneNodeRef()->getParent());
    updater_.Update(kUpdateFrame);
    // Leaving the scene is not leaving the list: the dead monster gets its third update and both
    // entries are still counted.
    EXPECT_EQ(3, dying->updates);
    EXPECT_EQ(2u, updater_.GetCount());
}

TEST_F(CharacterUpdaterTest, AnEmptyListDoesNothing) {
    updater_.Update(kUpdateFrame);
    EXPECT_EQ(0u, updater_.GetCount());
}

} // namespace
