// The lottery mode: what stands on the lottery area hides while it lasts, the bell rings under a
// finger, and a pause refills the level prompt.
#include "LotteryFixture.h"

#include "core/audio/GameAudio.h"
#include "core/input/TouchGesture.h"
#include "core/memory/GameNew.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/modes/CareMode.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/scriptedmodes/lottery/LotteryMode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

namespace {

using gametest::LotteryFixture;
using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// Node ids given to the test meshes: the first marks the mesh of a placed item, the second the
// mesh that makes the bell touchable.
constexpr int32_t kAreaPickBit = 0x10;
constexpr int32_t kBellPickId = 0x200;
constexpr uint32_t kCareModeId = 1;
constexpr uint32_t kLotteryModeId = 7;

// A mesh of a model with a box of the half size around its origin.
class BoxedMesh : public lumora::scene::CEmptySceneNode {
public:
    // The single-value vectors fill all three axes, so a half size of 0.5 gives a cube one unit
    // wide, from -0.5 to 0.5 around the node.
    BoxedMesh(float halfSize, int32_t id) : CEmptySceneNode(id) {
        setBoundingBox(lumora::core::aabbox3df(vector3df(-halfSize), vector3df(halfSize)));
    }
    // Replaces the empty node's type, so a search for database meshes accepts this node although
    // it has no geometry.
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MESH; }
};

class LotteryModeTest : public LotteryFixture {
protected:
    void SetUp() override {
        LotteryFixture::SetUp();
        mode_ = std::make_unique<LotteryMode>(*game_);
    }
    // The mode refers to the game, so it goes first. The scene then lets go of its camera before
    // the base fixture empties the root node.
    void TearDown() override {
        mode_.reset();
        scene_->setActiveCamera(nullptr);
        LotteryFixture::TearDown();
    }
    // An item whose model stands at the ground point with one mesh of the half size.
    NodePtr placeItem(const char* id, float x, float z, float halfSize) {
        // Registers the item under its id and returns the model, the node whose visibility the
        // tests check. A test that places items clears the manager's instances at its end.
        boost::intrusive_ptr<ItemInstance> item(new ItemInstance(ItemTemplate::Create(id)));
        item->SetName(id);
        NodePtr model = gametest::namedNode(id, vector3df(x, 0.0f, z), scene_->getRootSceneNode());
        const NodePtr mesh = new BoxedMesh(halfSize, kAreaPickBit);
        model->addChild(mesh);
        // No frame is run here to do it, so the mesh's world transformation is computed by hand
        // once it hangs under the model.
        mesh->updateAbsoluteTransformation();
        item->GetSceneNodeRef() = model;
        game_->GetManagers().GetItemManager()->instances.emplace(item->GetName(), item);
        return model;
    }
    // Sends one gesture and checks on every call that the mode leaves it to others, whether or not
    // it hit the bell.
    void touch(uint16_t type, int16_t x, int16_t y) {
        TouchGesture gesture;
        gesture.type = type;
        gesture.x = x;
        gesture.y = y;
        EXPECT_FALSE(mode_->HandleInput(&gesture)) << "never consumed";
    }
    std::unique_ptr<LotteryMode> mode_;
};

TEST_F(LotteryModeTest, WhatASegmentOfTheAreaMeetsHidesUntilTheModeIsLeft) {
    // The hut covers x from -8.5 to -7.5 and so contains the line x = -8. The fence covers -7.75
    // to -7.25 and contains no whole x, which is how it slips between the segments. The tree
    // stands far off at x = 2.
    const NodePtr onPoint = placeItem("hut", -8.0f, 3.0f, 0.5f);
    const NodePtr between = placeItem("fence", -7.5f, 3.5f, 0.25f);
    const NodePtr outside = placeItem("tree", 2.0f, 3.0f, 0.5f);
    const NodePtr across = placeItem("wall", -8.5f, 5.0f, 0.75f); // met by x = -9 and x = -8
    mode_->Enter();
    EXPECT_FALSE(onPoint->isEffectivelyVisible());
    EXPECT_FALSE(across->isEffectivelyVisible());
    EXPECT_TRUE(between->isEffectivelyVisible()) << "no segment crosses its box";
    EXPECT_TRUE(outside->isEffectivelyVisible());
    // The wall covers x from -9.25 to -7.75 and is met first, at x = -9, so it precedes the hut.
    // It is met again at x = -8 but must not be listed twice.
    EXPECT_EQ((std::vector<NodePtr>{across, onPoint}), mode_->GetHiddenNodes()) << "each once, in scan order";
    EXPECT_EQ(std::vector<int32_t>{65}, recorder_->kinds());
    mode_->Exit();
    EXPECT_TRUE(onPoint->isEffectivelyVisible());
    EXPECT_TRUE(across->isEffectivelyVisible());
    EXPECT_TRUE(mode_->GetHiddenNodes().empty());
    // The registered items still hold their models, so they are dropped before the scene is taken
    // down.
    game_->GetManagers().ClearInstances();
}

TEST_F(LotteryModeTest, ATapOnTheBellRingsAtItsStartAndItsEndButAMoveDoesNot) {
    // The bell stands at the origin, and the camera looks at it from 20 units away.
    const boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera =
        new lumora::scene::CCameraSceneNode(0, vector3df(0.0f, 0.0f, -20.0f), vector3df(), false);
    scene_->getRootSceneNode()->addChild(camera);
    // The projection below depends on the camera's matrices. No frame is drawn to refresh them, so
    // the transformation is updated first and the view after it.
    camera->updateAbsoluteTransformation();
    camera->updateView();
    scene_->setActiveCamera(camera);
    const NodePtr bellMesh = new BoxedMesh(1.0f, kBellPickId);
    bell_->node->addChild(bellMesh);
    bellMesh->updateAbsoluteTransformation();
    mode_->Enter();
    // Taking the touch point from the projection keeps the test independent of the screen's size.
    const lumora::core::vector2di centre =
        scene_->getSceneCollisionManager()->projectToScreen(bell_->node->getAbsolutePosition(), nullptr);
    touch(twf::IET_TOUCHPAD_BEGAN, int16_t(centre.X), int16_t(centre.Y));
    touch(twf::IET_TOUCHPAD_MOVED, int16_t(centre.X), int16_t(centre.Y));
    touch(twf::IET_TOUCHPAD_ENDED, int16_t(centre.X), int16_t(centre.Y));
    // An end in the screen's corner misses the bell, whose box is only 2 units wide at a distance
    // of 20. Of the four touches, only the first and the third ring.
    touch(twf::IET_TOUCHPAD_ENDED, 0, 0);
    EXPECT_EQ("LotteryEvent|BellRing|;LotteryEvent|BellRing|;", log(mode_->GetMachine()));
    mode_->Exit();
}

TEST_F(LotteryModeTest, AfterAVisitACommandInTheCareModeStillReachesTheLotteryScript) {
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    auto home = std::make_unique<MainWorldGameMode>(*game_);
    home->CreateCameras();
    home->CreateModes();
    // The visit is made by switching modes instead of calling Enter and Exit, so the care mode is
    // really the active one when the command is sent.
    home->ChangeMode(kLotteryModeId);
    home->ChangeMode(kCareModeId);
    ASSERT_EQ(home->GetCareMode(), home->GetActiveInteractionMode());
    // Dispatching has to come before the log is emptied; the other way round, events left from the
    // switch would be written into the fresh log.
    game_->getEventManager().dispatchQueuedEvents(); // what the switch itself posted
    run(home->GetLotteryMode()->GetMachine(), "log = \"\"");
    engine::swf::FlashScriptCommandEvent("GenericPrompt", "yes", 0).Post();
    game_->getEventManager().dispatchQueuedEvents();
    EXPECT_EQ("flash|GenericPrompt|yes;", log(home->GetLotteryMode()->GetMachine()));
    // The home mode and its child modes refer to the game, so they are destroyed while it still
    // exists.
    home.reset();
    game_->GetManagers().ClearInstances();
}

} // namespace
