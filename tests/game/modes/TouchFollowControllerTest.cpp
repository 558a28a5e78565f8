// The touch-follow controller: its node floats on a plane the configured distance before the camera,
// under the finger, while the finger is down, and leaves the scene when it lifts.
#include "lumora/SceneTestNodes.h"

#include "game/data/ScenePicking.h"
#include "game/modes/TouchFollowController.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "support/EngineScope.h"
#include "support/InputInjector.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

namespace {

namespace lc = lumora::core;
using lc::vector3df;

constexpr float kCameraHeight = 40.0f;
constexpr float kDistance = 10.0f;
// Differs from kDistance so that the Reset test can tell the constant's value from the configured
// one.
constexpr float kDefaultDistance = 25.0f;

// Counts how often it is taken out of its parent; adding a node under the root takes it out of its
// old parent first, which counts too.
class CountingNode : public lumora::scene::CEmptySceneNode {
public:
    CountingNode() : CEmptySceneNode(7) {}
    // Counts the call even when the node has no parent at that moment, so tests compare against a
    // count taken earlier rather than against fixed totals.
    void remove() override {
        ++removals;
        CEmptySceneNode::remove();
    }
    int removals = 0;
};

class TouchFollowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        constants_.setFloat(ConstantId::DragPlaneDistance, kDefaultDistance);
        constants_.setString(ConstantId::DragFx, "");
        // Straight down on the origin.
        camera_ =
            new lumora::scene::CCameraSceneNode(0, vector3df(0, kCameraHeight, 0), vector3df(0, 0, 0), false);
        // The camera looks along the Y axis, so the up vector has to lie off that axis; Z gives
        // the view a defined orientation.
        camera_->setUpVector(vector3df(0, 0, 1));
        scene_.root()->addChild(camera_);
        scene_.manager->setActiveCamera(camera_);
        camera_->updateAbsoluteTransformation();
        camera_->updateView();
        // Reset comes before Configure: it puts back the default node and the constant's distance,
        // so the other order would lose prop_ and kDistance.
        controller_.Reset(); // the constants set here
        controller_.Configure(prop_, "", kDistance);
    }
    void TearDown() override { scene_.root()->removeAll(); }
    bool InScene() const { return prop_->getParent() == scene_.root(); }

    // Members are built in this order and destroyed in reverse: the engine exists before the
    // scene, the scene before the controller that takes its manager, and the controller before the
    // injector that refers to it.
    gametest::ConstantsScope constants_{ConstantId::DragPlaneDistance};
    testsupport::EngineScope engine_;
    scenetest::TestScene scene_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    boost::intrusive_ptr<CountingNode> prop_{new CountingNode()};
    TouchFollowController controller_{scene_.manager.get()};
    testsupport::InputInjector input_{controller_};
};

TEST_F(TouchFollowControllerTest, LookingStraightDownThePlaneIsHorizontalAtTheDistanceBelowTheCamera) {
    EXPECT_EQ(0, input_.Began(320, 240));
    EXPECT_TRUE(InScene());
    const lc::plane3df& plane = controller_.GetDragPlane();
    EXPECT_EQ(vector3df(0, 1, 0), plane.Normal);
    // A point p on the plane satisfies Normal·p + D = 0. With the normal straight up and the plane
    // at height 40 - 10 = 30, D is -30.
    EXPECT_FLOAT_EQ(-(kCameraHeight - kDistance), plane.D);
    prop_->updateAbsoluteTransformation();
    EXPECT_NEAR(kCameraHeight - kDistance, prop_->getPosition().Y, 1e-3f);
    const vector3df centre = prop_->getPosition();
    // 80 pixels to the side of the first touch. The height must stay at 30 while X changes; the
    // check takes the absolute difference, so it does not fix which way X runs on the screen.
    EXPECT_EQ(0, input_.Moved(400, 240));
    EXPECT_NEAR(kCameraHeight - kDistance, prop_->getPosition().Y, 1e-3f);
    EXPECT_GT(std::abs(prop_->getPosition().X - centre.X), 0.5f) << "it follows the finger";
}

TEST_F(TouchFollowControllerTest, TheEndTakesTheNodeOutButACancelLeavesIt) {
    input_.Began(100, 100);
    // The cancel leaves the node under the root, so the end that follows still has something to
    // take out.
    EXPECT_EQ(0, input_.Cancelled(100, 100));
    EXPECT_TRUE(InScene());
    EXPECT_EQ(0, input_.Ended(100, 100));
    EXPECT_FALSE(InScene());
}

TEST_F(TouchFollowControllerTest, DisabledTheNodeStaysAtTheEndAndABeganDoesNotTakeItOutFirst) {
    input_.Began(100, 100);
    // Taken after the first touch, whose own removals are thereby left out of the comparison.
    const int removals = prop_->removals;
    controller_.SetEnabled(false);
    input_.Ended(100, 100);
    EXPECT_TRUE(InScene());
    // While disabled, the controller skips its own removal, so the count rises by one here and by
    // two in the next test, where it is enabled.
    input_.Began(200, 200);
    EXPECT_TRUE(InScene());
    EXPECT_EQ(removals + 1, prop_->removals) << "only the root's own, when it adds the node again";
}

TEST_F(TouchFollowControllerTest, TwoBeginsInARowTakeTheNodeOutOnceEachAndPutItBack) {
    input_.Began(100, 100);
    const int removals = prop_->removals;
    input_.Began(120, 100);
    EXPECT_EQ(removals + 2, prop_->removals) << "taken out once, then added under the root again";
    EXPECT_TRUE(InScene());
    EXPECT_EQ(nullptr, controller_.GetFx()) << "no effect without a name";
}

TEST_F(TouchFollowControllerTest, AHoldBeganIsIgnoredButAMoveAloneStillMovesTheNode) {
    input_.Began(100, 100, TouchGesture::HOLD);
    EXPECT_FALSE(InScene());
    // The ignored touch never added the node, yet the move still places it on the plane at height
    // 30. Position and scene membership are therefore separate: moving does not add the node.
    input_.Moved(320, 240);
    EXPECT_NEAR(kCameraHeight - kDistance, prop_->getPosition().Y, 1e-3f);
    EXPECT_FALSE(InScene());
}

TEST_F(TouchFollowControllerTest, ResetTakesTheConfiguredNodeOutAndRestoresTheConstants) {
    input_.Began(100, 100);
    // Disabled first, to show that Reset takes the node out even in the state where an end would
    // leave it, and that it switches the controller on again.
    controller_.SetEnabled(false);
    controller_.Reset();
    EXPECT_FALSE(InScene());
    EXPECT_EQ(controller_.GetDefaultNode(), controller_.GetNode());
    EXPECT_FLOAT_EQ(kDefaultDistance, controller_.GetDistance());
    EXPECT_TRUE(controller_.IsEnabled());
    EXPECT_EQ(0, input_.KeyReleased(13));
    EXPECT_EQ(0, input_.Motion(0, 1, 0));
}

// The node under the finger is no monster, pickup, item, sign or bell: a touch that begins where the
// last one lifted (its node left there) still reaches what lies below it.
TEST_F(TouchFollowControllerTest, TheDefaultNodeUnderTheFingerIsPickedAsNothing) {
    // Swaps the configured prop for the controller's default node, which is the one this test is
    // about.
    controller_.Reset();
    lumora::scene::CSceneCollider* collider = scene_.manager->getSceneCollisionManager();
    ASSERT_NE(nullptr, collider);
    // The second pass begins at the point where the first one lifted, so it covers a repeated
    // touch on the same spot.
    for (int touch = 0; touch < 2; ++touch) {
        input_.Began(320, 240);
        // Brings the node's absolute transform up to its new position before picking; with a stale
        // one the node might not lie under the finger, and finding nothing would prove little.
        controller_.GetNode()->updateAbsoluteTransformation();
        ASSERT_EQ(scene_.root(), controller_.GetNode()->getParent());
        // The last mask, -1, has all bits set, so the node must stay unpicked whatever bits it is
        // matched against.
        for (const int32_t mask : {0x1, 0xa, 0x10, 0x40, 0x200, -1})
            EXPECT_EQ(nullptr, PickSceneNodeAt(*collider, 320, 240, mask))
                << "touch " << touch << " mask " << mask;
        input_.Ended(320, 240);
    }
}

} // namespace
