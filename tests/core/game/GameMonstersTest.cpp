#include "support/game/GameFrameFixture.h"

#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/MonsterManager.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/ICuller.h"
#include "support/BatchDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora::scene;

constexpr uint32_t kQuadVertices = 4;

// A model instance as the collada loader makes it: the node the batch records segments under.
boost::intrusive_ptr<ISceneNode> modelRoot(const char* name) {
    boost::intrusive_ptr<ISceneNode> root = new lumora::collada::CRootSceneNode(0);
    root->setName(name);
    return root;
}

// The vertices the batch mesh took in, over all its segments.
uint32_t batchedVertices(const CBatchSceneNode& batch) {
    uint32_t vertices = 0;
    for (uint32_t i = 0; i < batch.getBatchMesh()->getSegmentCount(); ++i) {
        const SBatchSegment* segment = batch.getBatchMesh()->getSegment(i);
        vertices += segment->endVertex - segment->firstVertex;
    }
    return vertices;
}

// The Game's frame over a game scene manager whose static batch holds a habitat model.
class GameMonstersTest : public gametest::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        scene_ = new GameSceneManager(batchDriver_, nullptr, new CSceneGraphCuller());
        game_->UseScene(scene_.get());
        loadWithDoubles();
        // The state replaced here takes its batch with it: the batch starts for the new one.
        game_->SetGameMode(new gametest::RecordingGameMode(*game_, log_));
        ASSERT_TRUE(scene_->InitStaticBatching());
        ClearBatchUpdateRequest();

        const boost::intrusive_ptr<lumora::video::IShader> shader = new testsupport::SkinnedTintShader(
            batchDriver_->getShaderManager()->getFirstFreeID(), batchDriver_.get());
        batchDriver_->getShaderManager()->addShader(shader);
        material_ = lumora::video::CMaterial::allocate(
            testsupport::makeOnePassRenderer(*batchDriver_, "decor", shader), "m", 0);
        habitat_ = modelRoot("habitat");
        scene_->AddToStaticBatch(habitat_);
        habitat_->addChild(quad("habitat_mesh"));
    }
    void TearDown() override {
        ClearBatchUpdateRequest();
        scene_->ReleaseStaticBatch();
        scene_->getRootSceneNode()->removeAll();
        if (game_) game_->UseScene(nullptr);
        GameFrameFixture::TearDown();
    }

    boost::intrusive_ptr<testsupport::DrawingNode> quad(const char* name) {
        return new testsupport::DrawingNode(name, material_, testsupport::makeLitStreams(*batchDriver_, 4),
                                            testsupport::makeQuadPrimitives(*batchDriver_));
    }
    // A monster of the game's monster manager showing the node, filed under the id when one is given.
    MonsterInstancePtr monster(const boost::intrusive_ptr<ISceneNode>& node, const char* id = nullptr) {
        const MonsterInstancePtr made(GAME_NEW MonsterInstance(monsterTemplate_));
        if (id) made->SetName(id);
        if (node) made->SetSceneNode(node);
        game_->GetManagers().GetMonsterManager()->AddInstance(made);
        return made;
    }
    // The next frame rebuilds the batch.
    void rebuildingFrame() {
        RequestBatchUpdate();
        frame();
    }

    boost::intrusive_ptr<testsupport::BatchRecordingDriver> batchDriver_ =
        new testsupport::BatchRecordingDriver();
    boost::intrusive_ptr<GameSceneManager> scene_;
    boost::intrusive_ptr<lumora::video::CMaterial> material_;
    boost::intrusive_ptr<ISceneNode> habitat_;
    std::shared_ptr<MonsterTemplate> monsterTemplate_ = std::make_shared<MonsterTemplate>("character");
};

TEST_F(GameMonstersTest, AMonsterOnABatchedHabitatStaysUnderItAndOutOfTheBatchOverRebuilds) {
    // The monster's model joins the scene, then the habitat takes it.
    const boost::intrusive_ptr<testsupport::DrawingNode> onHabitat = quad("monster_on_habitat");
    const MonsterInstancePtr resident = monster(onHabitat);
    habitat_->addChild(onHabitat);
    EXPECT_EQ(CharacterInstance::kMonsterKind, resident->GetKind());
    EXPECT_EQ(monsterTemplate_, resident->GetTemplate());
    // A monster whose node left the scene, and one without a node: both are left as they are.
    const boost::intrusive_ptr<testsupport::DrawingNode> loose = quad("loose_monster");
    monster(loose);
    loose->remove();
    monster(nullptr);

    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        SCOPED_TRACE("rebuild " + std::to_string(rebuild));
        const CBatchSceneNode* before = scene_->GetBatchNode();
        rebuildingFrame();
        const CBatchSceneNode* batch = scene_->GetBatchNode();
        ASSERT_NE(nullptr, batch);
        EXPECT_NE(before, batch) << "the frame rebuilt the batch";
        EXPECT_EQ(1u, batch->getBatchMesh()->getSegmentCount()) << "the habitat's quad alone";
        EXPECT_EQ(kQuadVertices, batchedVertices(*batch));
        EXPECT_EQ(0, onHabitat->renders) << "the capture never drew the monster";
        EXPECT_EQ(habitat_.get(), onHabitat->getParent());
        EXPECT_TRUE(onHabitat->isEffectivelyVisible());
        EXPECT_EQ(nullptr, loose->getParent());
    }
}

TEST_F(GameMonstersTest, AReplacedOrReleasedSceneNoLongerLeavesTheGamesMonstersOut) {
    const boost::intrusive_ptr<testsupport::DrawingNode> onHabitat = quad("monster_on_habitat");
    const MonsterInstancePtr resident = monster(onHabitat);
    habitat_->addChild(onHabitat);

    // The replacement lists the monsters; the replaced scene, still alive, does not.
    const boost::intrusive_ptr<GameSceneManager> next =
        new GameSceneManager(batchDriver_, nullptr, new CSceneGraphCuller());
    game_->UseScene(next.get());
    ASSERT_TRUE(next->InitStaticBatching());
    const boost::intrusive_ptr<ISceneNode> nextHabitat = modelRoot("next_habitat");
    next->AddToStaticBatch(nextHabitat);
    nextHabitat->addChild(quad("next_habitat_mesh"));
    const boost::intrusive_ptr<testsupport::DrawingNode> nextResident = quad("next_monster");
    monster(nextResident);
    nextHabitat->addChild(nextResident);
    next->UpdateStaticBatch();
    ASSERT_NE(nullptr, next->GetBatchNode());
    EXPECT_EQ(kQuadVertices, batchedVertices(*next->GetBatchNode()));
    scene_->UpdateStaticBatch();
    ASSERT_NE(nullptr, scene_->GetBatchNode());
    EXPECT_EQ(2 * kQuadVertices, batchedVertices(*scene_->GetBatchNode()));

    // Once the Game is gone, the scene it used draws the monster into the batch like any node.
    game_->getEventManager().removeEventReceiver(&framework_);
    game_->destroy();
    game_ = nullptr;
    ASSERT_TRUE(next->InitStaticBatching()) << "the state took its batch with it";
    next->AddToStaticBatch(nextHabitat);
    next->UpdateStaticBatch();
    ASSERT_NE(nullptr, next->GetBatchNode());
    EXPECT_EQ(2 * kQuadVertices, batchedVertices(*next->GetBatchNode()));
    EXPECT_EQ(nextHabitat.get(), nextResident->getParent());
    next->ReleaseStaticBatch();
    next->getRootSceneNode()->removeAll();
}

std::vector<int32_t> restoredOrders;

// A behaviour that counts how often it joins a monster and is restored, and notes its saved order
// when restored.
class RestoredBehaviour : public CharacterComponent {
public:
    void OnAttach() override { ++attached; }
    void OnRestored() override {
        ++restored;
        restoredOrders.push_back(order);
    }
    void OnDetach() override {}
    void Update(float) override {}
    void Save(SaveArchive& archive) const override { archive.WriteInt(order); }
    void Load(SaveArchive& archive) override { archive.ReadInt(order); }
    const char* GetName() const override { return "TestRestoredBehaviour"; }

    int32_t order = 0;
    int attached = 0;
    int restored = 0;
};

const ClassRegistration restoredRegistration("TestRestoredBehaviour", [] {
    return static_cast<SaveableObject*>(GAME_NEW RestoredBehaviour);
});

TEST_F(GameMonstersTest, TheIslandLoadRestoresEachMonstersSavedBehavioursOnce) {
    // Two monsters saved with one and two behaviours, loaded back into the monster manager under ids
    // that sort the other way round.
    SaveArchive archive(true);
    // Alive until the archive is written: the archive knows objects by address.
    std::vector<MonsterInstancePtr> saved;
    for (int32_t behaviours : {1, 2}) {
        saved.emplace_back(GAME_NEW MonsterInstance(monsterTemplate_));
        saved.back()->SetSceneNode(new CEmptySceneNode(0));
        for (int32_t i = 0; i < behaviours; ++i) {
            const boost::intrusive_ptr<RestoredBehaviour> behaviour(GAME_NEW RestoredBehaviour);
            behaviour->order = 10 * behaviours + i;
            saved.back()->AddBehaviour(behaviour);
        }
        saved.back()->Save(archive);
    }
    archive.Reset();
    std::vector<MonsterInstancePtr> loaded;
    for (const char* id : {"monster_b", "monster_a"}) {
        loaded.push_back(monster(nullptr, id));
        loaded.back()->Load(archive);
    }
    restoredOrders.clear();
    ASSERT_FALSE(archive.HasReadError());
    ASSERT_EQ(1u, loaded[0]->GetLoadedBehaviours().size());
    ASSERT_EQ(2u, loaded[1]->GetLoadedBehaviours().size());

    for (int pass = 0; pass < 2; ++pass) {
        game_->GetManagers().GetMonsterManager()->InitializeInstances();
        std::vector<int32_t> orders;
        for (const MonsterInstancePtr& each : loaded) {
            EXPECT_TRUE(each->GetLoadedBehaviours().empty());
            for (const CharacterComponentPtr& attached : each->GetBehaviours()) {
                const auto* behaviour = static_cast<const RestoredBehaviour*>(attached.get());
                EXPECT_EQ(each.get(), behaviour->GetOwner());
                EXPECT_EQ(1, behaviour->attached);
                EXPECT_EQ(1, behaviour->restored);
                orders.push_back(behaviour->order);
            }
        }
        EXPECT_EQ((std::vector<int32_t>{10, 20, 21}), orders) << "pass " << pass;
        EXPECT_EQ((std::vector<int32_t>{20, 21, 10}), restoredOrders) << "in instance-id order, once";
    }
}

} // namespace
