// The island's layout file: its items become filed instances snapped to the grid, its static decors
// scene nodes under the root (batched but for the sky), with one sound tick per entry.
#include "lumora/SceneTestNodes.h"

#include "engine/scene/GameSceneManager.h"
#include "game/data/IslandLayout.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "support/EncipheredFiles.h"
#include "support/EngineScope.h"
#include "support/LogCapture.h"
#include "support/game/ConstantsScope.h"

#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

namespace lc = lumora::core;
using lc::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr char kLayout[] = "data/world/test_island.xml";

class IslandLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Batching is on for all tests unless one turns it off again after this set-up.
        constants_.setInt(ConstantId::StaticBatching, 1);
        scene_ = new GameSceneManager(scene_holder_.driver, nullptr, new scenetest::RecordingCuller());
        ASSERT_TRUE(scene_->InitStaticBatching());
        // The category decides which list of the item manager an instance is found in; the
        // footprint in cells decides how its position snaps. The mill is the only one with an even
        // side, so it is the one that can land between whole numbers.
        AddItemTemplate("hut", IC_HABITAT, 3, 3);
        AddItemTemplate("mill", IC_COIN_MAKER, 2, 3);
        AddItemTemplate("statue", IC_DECORATION, 1, 1);
        for (const char* name : {"rock", "skybox_max"}) {
            auto decor = StaticDecorTemplate::Create(name);
            decor->SetModelPath(std::string("data/3D/decors/") + name + ".bdae");
            registry_.GetStaticDecorManager()->templates.emplace(name, decor);
        }
        // A null result stands for an unknown name, which the layout must log and skip.
        services_.decors.findDecor = [this](const std::string& name) -> std::shared_ptr<EntityTemplate> {
            const auto& decors = registry_.GetStaticDecorManager()->templates;
            const auto found = decors.find(name);
            return found == decors.end() ? nullptr : found->second;
        };
        // Each model's root node is named after its file.
        services_.decors.loadScene = [this](const std::string& path) -> NodePtr {
            NodePtr node = new lumora::scene::CEmptySceneNode(0);
            // "data/3D/decors/rock.bdae" is cut to "rock.bdae" and then to "rock". The name
            // matters because the sky is kept out of the batch while other decors go in.
            const std::string file = path.substr(path.rfind('/') + 1);
            node->setName(file.substr(0, file.find('.')).c_str());
            // Keeps its own reference in order of loading, so a test can inspect a node wherever
            // the layout has put it.
            loaded_.push_back(node);
            return node;
        };
        services_.scene = scene_.get();
        services_.tickSound = [this] { ++ticks_; };
    }
    // Empties the registry, the static batch and the root by hand while the engine and scene
    // members still exist; those are destroyed only after this method returns.
    void TearDown() override {
        registry_.ClearInstances();
        scene_->ReleaseStaticBatch();
        scene_->getRootSceneNode()->removeAll();
    }

    // The id serves both as the manager's key and as the template's name. Layout entries refer to
    // it in their model attribute, and ItemOf compares it with the name.
    void AddItemTemplate(const char* id, int32_t category, int32_t width, int32_t height) {
        auto made = ItemTemplate::Create(id);
        made->SetName(id);
        made->SetCategory(category);
        made->GetLayout().SetSize(width, height);
        registry_.GetItemManager()->templates.emplace(id, made);
    }
    ItemManager& Items() { return *registry_.GetItemManager(); }
    // The item made from the template; null when there is none or more than one.
    ItemInstance* ItemOf(const std::string& id) {
        ItemInstance* found = nullptr;
        for (const auto& [key, item] : Items().instances)
            if (item->GetTemplate()->GetName() == id) {
                if (found) return nullptr;
                found = item.get();
            }
        return found;
    }

    // Members are built from top to bottom and destroyed in reverse. The engine therefore exists
    // before the scenes and outlives them, and the node references in loaded_ are dropped before
    // scene_.
    gametest::ConstantsScope constants_{ConstantId::StaticBatching};
    testsupport::EngineScope engine_;
    scenetest::TestScene scene_holder_;
    boost::intrusive_ptr<GameSceneManager> scene_;
    ManagerRegistry registry_;
    IslandLayoutServices services_;
    gametest::InstalledEncipheredFiles files_;
    std::vector<NodePtr> loaded_;
    int ticks_ = 0;
};

TEST_F(IslandLayoutTest, ThreeItemsAndTwoDecorsMakeThreeInstancesTwoNodesAndFiveTicks) {
    // The three items have three different categories, so each of the item manager's lists checked
    // below must hold exactly one. The unknown "other" element must change nothing.
    files_.Put(kLayout, R"(<island>
        <staticDecors>
          <staticDecor model="rock" x="-19" z="4" rotation="90"/>
          <staticDecor model="skybox_max" x="0" z="-40" rotation="0"/>
        </staticDecors>
        <itemInstances>
          <itemInstance model="hut" x="3" z="6" rotation="0"/>
          <itemInstance model="mill" x="-4.2" z="4" rotation="0"/>
          <itemInstance model="statue" x="-1" z="9" rotation="0"/>
        </itemInstances>
        <other/>
      </island>)");
    registry_.LoadIslandLayout(kLayout, services_);
    EXPECT_EQ(3u, Items().instances.size());
    EXPECT_EQ(1u, Items().GetHabitats().size());
    EXPECT_EQ(1u, Items().GetCoinMakers().size());
    EXPECT_EQ(1u, Items().GetDecorations().size());
    EXPECT_TRUE(registry_.GetStaticDecorManager()->instances.empty()) << "decors are not filed";
    // Three items and two decors, one tick each.
    EXPECT_EQ(5, ticks_);
    ASSERT_EQ(2u, loaded_.size());
    EXPECT_STREQ("rock", loaded_[0]->getName()) << "items first, then decors, each in document order";
    // The entry has no height, so y is 0. Unlike items, a decor keeps its x and z as written.
    EXPECT_EQ(vector3df(-19, 0, 4), loaded_[0]->getPosition());
    // A quarter turn about y: (0, sin 45°, 0, cos 45°).
    const lc::quaternion turn = loaded_[0]->getRotation();
    EXPECT_NEAR(0.0f, turn.X, 1e-6f);
    // A quaternion holds half the angle, so 90 degrees gives the sine and cosine of 45, both about
    // 0.707.
    EXPECT_NEAR(std::sqrt(0.5f), turn.Y, 1e-6f);
    EXPECT_NEAR(std::sqrt(0.5f), turn.W, 1e-6f);

    // The sky stays under the root; the rock was batched.
    EXPECT_EQ(scene_->GetStaticBatchRoot(), loaded_[0]->getParent());
    EXPECT_EQ(scene_->getRootSceneNode(), loaded_[1]->getParent());
    // The mill's even width centres it on the cell edge nearest x -4.2, its odd depth on cell 4.
    const lc::matrix4& mill = ItemOf("mill")->GetTransform();
    // Cells are centred on whole numbers, so their edges lie on halves. From -4.2 the edge at -4.5
    // is 0.3 away and the one at -3.5 is 0.7 away, so -4.5 wins.
    EXPECT_EQ(vector3df(-4.5f, 0, 4), mill.getTranslation());
    // Both sides of the hut are odd and its position is already whole, so the snap leaves it where
    // it is.
    EXPECT_EQ(vector3df(3, 0, 6), ItemOf("hut")->GetTransform().getTranslation());
}

TEST_F(IslandLayoutTest, AQuarterTurnRotatesTheItemAndSwapsItsExtentsForTheSnap) {
    // At 0.3 on both axes the result shows which extents were used: unturned, the 2 by 3 mill
    // would snap to x 0.5 and z 0; with its sides swapped it snaps to x 0 and z 0.5.
    files_.Put(kLayout, R"(<island><itemInstances>
        <itemInstance model="mill" x="0.3" z="0.3" rotation="90"/>
      </itemInstances></island>)");
    registry_.LoadIslandLayout(kLayout, services_);
    ASSERT_NE(nullptr, ItemOf("mill"));
    const lc::matrix4& m = ItemOf("mill")->GetTransform();
    // Turned, the footprint is 3 cells along x (centred on cell 0) and 2 along z (on the edge at 0.5).
    EXPECT_EQ(vector3df(0, 0, 0.5f), m.getTranslation());
    // +x turns to -z, +z to +x.
    EXPECT_NEAR(0.0f, m[0], 1e-6f);
    // Elements 0 to 2 hold the direction that +x turns into, here (0, 0, -1), and elements 8 to 10
    // the one for +z, here (1, 0, 0).
    EXPECT_NEAR(-1.0f, m[2], 1e-6f);
    EXPECT_NEAR(1.0f, m[8], 1e-6f);
    EXPECT_NEAR(0.0f, m[10], 1e-6f);
}

TEST_F(IslandLayoutTest, WithBatchingOffNoDecorIsBatched) {
    // Set after the scene has already prepared its batch, so the constant must still count when
    // the layout is loaded. The test uses the rock because the sky would stay under the root
    // either way.
    constants_.setInt(ConstantId::StaticBatching, 0);
    files_.Put(kLayout, R"(<island><staticDecors>
        <staticDecor model="rock" x="1" z="2" rotation="0"/>
      </staticDecors></island>)");
    registry_.LoadIslandLayout(kLayout, services_);
    ASSERT_EQ(1u, loaded_.size());
    EXPECT_EQ(scene_->getRootSceneNode(), loaded_[0]->getParent());
}

TEST_F(IslandLayoutTest, AnEntryOfAnUnknownTemplateIsLoggedAndSkipped) {
    // The hut comes after an unknown model and an entry with no model at all, so its single
    // instance shows that a bad entry does not end the list.
    files_.Put(kLayout, R"(<island>
        <itemInstances><itemInstance model="castle" x="0" z="0" rotation="0"/>
          <itemInstance x="0" z="0" rotation="0"/>
          <itemInstance model="hut" x="3" z="6" rotation="0"/></itemInstances>
        <staticDecors><staticDecor model="tower" x="0" z="0" rotation="0"/></staticDecors>
      </island>)");
    testsupport::LogCapture log;
    registry_.LoadIslandLayout(kLayout, services_);
    EXPECT_EQ(1u, Items().instances.size());
    // The tower's template is looked up before any model is loaded, so no node is made for it.
    EXPECT_TRUE(loaded_.empty());
    EXPECT_TRUE(log.contains(twf::kStandardError, "Island layout: no item template castle, skipped\n"));
    EXPECT_TRUE(
        log.contains(twf::kStandardError, "Island layout: no static decor template tower, skipped\n"));
}

TEST_F(IslandLayoutTest, AFileWithoutListsOrAMissingFilePlacesNothing) {
    files_.Put(kLayout, "<island/>");
    registry_.LoadIslandLayout(kLayout, services_);
    // Nothing was put at this path. Both loads share the same registry and counter, so the checks
    // after them cover the empty island and the missing file together.
    registry_.LoadIslandLayout("data/world/none.xml", services_);
    EXPECT_TRUE(Items().instances.empty());
    EXPECT_EQ(0, ticks_);
}

} // namespace
