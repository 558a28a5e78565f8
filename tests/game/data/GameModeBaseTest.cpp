// What every gameplay state does: it receives the framework's events at priority 200, keeps a game
// object's replaced node where the old one was, pauses and registers the game's characters, and
// steps its cameras in whole milliseconds.
#include "game/GameSceneFixture.h"

#include "core/memory/GameNew.h"
#include "engine/objects/GameObject3D.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TouchPickDispatcher.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace lc = lumora::core;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// The smallest mode that can be created: it records the type of each event it is given, in order
// of arrival, and answers false to all of them.
class PlainGameMode : public GameMode {
public:
    using GameMode::GameMode;
    int32_t GetKind() const override { return 0; }
    bool OnEvent(twf::CoreEvent& event) override {
        seen.push_back(event.type);
        return false;
    }
    std::vector<uint16_t> seen;
};

// Runs one PlainGameMode on the scene fixture's game. Tests may destroy the mode early by
// resetting mode_, to see what stops working without it.
class GameModeBaseTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Counted after the base set-up has provided the game but before the mode exists, so a
        // later return to this number means that the mode has taken its receiver away.
        receiversWithoutState_ = game_->getEventManager().receiverCount();
        mode_ = std::make_unique<PlainGameMode>(*game_);
    }
    // The mode goes first, while the game it was built on still stands. Characters, the pause flag
    // and filed instances left by a test are then cleared before the base fixture tears down;
    // resetting an already empty mode_ does nothing.
    void TearDown() override {
        mode_.reset();
        game_->GetCharacterUpdater().Clear();
        game_->GetCharacterUpdater().SetPaused(false);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    lumora::scene::ISceneNode* Root() const { return scene_->getRootSceneNode(); }

    std::unique_ptr<PlainGameMode> mode_;
    int32_t receiversWithoutState_ = 0;
};

TEST(GameModeMillisecondsTest, TheCamerasGetWholeMillisecondsWithTheFractionCutOff) {
    const struct {
        // 0.0169 s is 16.9 ms and gives 16, so the value is cut, not rounded. A negative time must
        // give 0, since the result is unsigned and could not hold -500.
        float seconds;
        uint64_t milliseconds;
    } cases[] = {{0.0005f, 0}, {1.25f, 1250}, {0.0169f, 16}, {0.0f, 0}, {-0.5f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.milliseconds, GameMode::WholeMilliseconds(c.seconds)) << c.seconds;
}

TEST_F(GameModeBaseTest, AFirstNodeGoesUnderTheRootAndAReplacedOneTakesTheOldOnesPlace) {
    GameObject3D object;
    const NodePtr first = new lumora::scene::CEmptySceneNode(1);
    object.SetSceneNode(first);
    EXPECT_EQ(Root(), first->getParent());

    // Moving the first node below a holder gives it a parent other than the root. Only then can
    // the check tell "the old node's parent" from "always the root".
    const NodePtr holder = new lumora::scene::CEmptySceneNode(2);
    Root()->addChild(holder);
    holder->addChild(first);
    const NodePtr second = new lumora::scene::CEmptySceneNode(3);
    object.SetSceneNode(second);
    EXPECT_EQ(holder.get(), second->getParent()) << "the old node's parent";
    EXPECT_EQ(nullptr, first->getParent()) << "the old node leaves the scene";

    // An old node already taken out of the scene: the new one goes under the root.
    second->remove();
    const NodePtr third = new lumora::scene::CEmptySceneNode(4);
    object.SetSceneNode(third);
    EXPECT_EQ(Root(), third->getParent());
}

TEST_F(GameModeBaseTest, AGoneStateNoLongerPlacesNodes) {
    // Placing a node in the scene depends on a living mode: without one the object accepts the
    // node, but the node gets no parent.
    mode_.reset();
    GameObject3D object;
    const NodePtr node = new lumora::scene::CEmptySceneNode(1);
    object.SetSceneNode(node);
    EXPECT_EQ(nullptr, node->getParent());
}

TEST_F(GameModeBaseTest, TheStateReceivesEveryFrameworkEventUntilItGoes) {
    twf::CodeEvent event = twf::makeCodeEvent(twf::AET_SYSTEM, twf::SYSTEM_BECAME_ACTIVE);
    game_->getEventManager().sendEvent(event);
    // Comparing the whole list also shows that the event arrived exactly once.
    EXPECT_EQ(std::vector<uint16_t>{twf::AET_SYSTEM}, mode_->seen);
    mode_.reset();
    EXPECT_EQ(receiversWithoutState_, game_->getEventManager().receiverCount());
}

// The flag is set through the mode and seen on the updater, then cleared on the updater and seen
// through the mode. A copy kept in the mode would fail one of the two directions.
TEST_F(GameModeBaseTest, SimulationPauseIsTheCharacterUpdatersFlag) {
    EXPECT_FALSE(mode_->IsSimulationPaused());
    mode_->SetSimulationPaused(true);
    EXPECT_TRUE(game_->GetCharacterUpdater().IsPaused());
    EXPECT_TRUE(mode_->IsSimulationPaused());
    game_->GetCharacterUpdater().SetPaused(false);
    EXPECT_FALSE(mode_->IsSimulationPaused());
}

TEST_F(GameModeBaseTest, RegisteringAppendsEveryMonsterOfTheManager) {
    MonsterManager& monsters = *game_->GetManagers().GetMonsterManager();
    for (int i = 0; i < 3; ++i)
        monsters.AddInstance(boost::intrusive_ptr<MonsterInstance>(
            GAME_NEW MonsterInstance(MonsterTemplate::Create("drake"))));
    // This fourth monster goes straight to the updater and is not filed in the manager. The total
    // of 1 + 3 = 4 shows that registering keeps characters already there.
    game_->GetCharacterUpdater().Add(
        boost::intrusive_ptr<MonsterInstance>(GAME_NEW MonsterInstance(MonsterTemplate::Create("drake"))));
    EXPECT_TRUE(mode_->RegisterCharacters());
    EXPECT_EQ(4u, game_->GetCharacterUpdater().GetCount());
}

TEST_F(GameModeBaseTest, TheStepsWithALinePrintItAndAreDoneInOneCall) {
    testsupport::LogCapture log;
    EXPECT_TRUE(mode_->StaticBatchingInit());
    EXPECT_TRUE(mode_->UpdateBatch());
    // The capture has to exist before the two calls. Comparing the full list fixes the order of
    // the lines and rules out extra ones on standard output.
    EXPECT_EQ((std::vector<std::string>{"GameMode::StaticBatchingInit\n", "GameMode::UpdateBatch\n"}),
              log.textsOf(twf::kStandardOutput));
    EXPECT_TRUE(IsBatchUpdateRequested());
}

TEST_F(GameModeBaseTest, BeforeLoadingThereIsNoCameraManagerAndTheTouchFollowIsIdle) {
    EXPECT_EQ(nullptr, mode_->GetCameraManager());
    // The touch follow starts on its own default node, and its input priority of -3 lies below the
    // mode's 0.
    EXPECT_EQ(mode_->GetTouchFollow().GetDefaultNode(), mode_->GetTouchFollow().GetNode());
    EXPECT_FLOAT_EQ(-3.0f, mode_->GetTouchFollow().GetInputPriority());
    EXPECT_FLOAT_EQ(0.0f, mode_->GetInputPriority());
}

TEST_F(GameModeBaseTest, TheStatesTouchPickDispatcherPicksInItsScene) {
    // The dispatcher starts without a collision manager, and the assertion makes sure of it, so
    // the check after binding can only pass through BindPickingCollision.
    ASSERT_EQ(nullptr, mode_->GetPickDispatcher().GetCollisionManager());
    mode_->BindPickingCollision();
    EXPECT_EQ(scene_->getSceneCollisionManager(), mode_->GetPickDispatcher().GetCollisionManager());
}

} // namespace
