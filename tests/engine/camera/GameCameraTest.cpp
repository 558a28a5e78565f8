/*
 * Checks the camera that looks at a target node along a fixed direction from a zoom distance, or
 * orbits it. Follow places the camera at once, while Update moves it gradually when smooth
 * following is on. The fixture's camera looks along +z with zoom 0, so its position and look-at
 * point coincide and the expected numbers stay simple. Zoom changes are observed through the
 * ambience, and camera events through the recorded entries.
 */
#include "CameraFixture.h"

#include "engine/camera/GameCamera.h"

#include <cmath>

using gametest::ExpectNear;
using Vector = lumora::core::vector3df;

namespace {

class GameCameraTest : public gametest::CameraTest {
protected:
    GameCameraTest() : camera(new GameCamera(Vector(0.0f, 0.0f, 1.0f), 0.0f)) {
        camera->SetServices(services);
    }

    boost::intrusive_ptr<GameCamera> camera;
};

TEST_F(GameCameraTest, WithoutTargetFollowStandsBackFromTheOriginAndSmoothUpdateDoesNothing) {
    // The direction is normalised to (0, -0.6, 0.8); ten units back from the origin along it is
    // (0, 6, -8).
    boost::intrusive_ptr<GameCamera> slanted(new GameCamera(Vector(0.0f, -3.0f, 4.0f), 10.0f));
    slanted->Follow();
    ExpectNear(slanted->getPosition(), Vector(0.0f, 6.0f, -8.0f));
    ExpectNear(slanted->getTarget(), Vector(0.0f, 0.0f, 0.0f));
    // Up: (d x Y) x d, perpendicular to the direction in its vertical plane, upwards, unnormalised.
    ExpectNear(slanted->getUpVector(), Vector(0.0f, 0.64f, 0.48f));

    slanted->setPosition(Vector(1.0f, 2.0f, 3.0f));
    slanted->SetSmoothFollow(true);
    slanted->Update(100);
    // There is no node to head for, so the position set by hand has to survive the update.
    ExpectNear(slanted->getPosition(), Vector(1.0f, 2.0f, 3.0f));
}

// A zero vector has no length to divide by, so it must come through as zero rather than NaN, and
// the cross products for the up vector are then zero too.
TEST_F(GameCameraTest, ZeroDirectionIsKeptAndGivesNoUpVector) {
    boost::intrusive_ptr<GameCamera> still(new GameCamera(Vector(0.0f, 0.0f, 0.0f), 5.0f));
    ExpectNear(still->GetViewDirection(), Vector(0.0f, 0.0f, 0.0f));
    ExpectNear(still->getUpVector(), Vector(0.0f, 0.0f, 0.0f));
}

// The camera starts at the origin, the goal is x = 20 (zoom 0): the speed depends on the distance to
// the nearer end of the way.
TEST_F(GameCameraTest, SmoothFollowEasesNearBothEndsAndSnapsAtTheGoal) {
    struct Case {
        float startX;
        uint64_t milliseconds;
        float expectedX;
        bool arrived;
    };
    const double pi = std::acos(-1.0);
    // Easing works within 3 units of an end: at 18.5 the goal is 1.5 away, half of that, so the
    // sine takes pi / 4. At 19.99 the sine would give about 0.00005 per millisecond, so the floor
    // of 0.0001 applies. At 19.9995 the rest is small enough to land exactly on the goal.
    const Case cases[] = {
        {10.0f, 100, float(10.0 + std::sin(1.0) * 0.01 * 100), false},
        {18.5f, 10, float(18.5 + std::sin(pi / 4) * 0.01 * 10), false},
        {2.0f, 10, float(2.0 + std::sin(2.0 / 3.0 * pi / 2) * 0.01 * 10), false},
        {19.99f, 10, 19.99f + 0.0001f * 10, false},
        {19.9995f, 10, 20.0f, true},
    };
    node->setPosition(Vector(20.0f, 0.0f, 0.0f));
    camera->SetSmoothFollow(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        // The order matters: the way starts where the camera stands when SetTarget is called.
        // Moving to startX only afterwards leaves the start at 0, which is why the case at 2 eases
        // by its distance of 2.
        camera->setPosition(Vector(0.0f, 0.0f, 0.0f));
        camera->SetTarget(node);
        camera->setPosition(Vector(c.startX, 0.0f, 0.0f));
        camera->Update(c.milliseconds);
        EXPECT_NEAR(camera->getPosition().X, c.expectedX, 1e-4f);
        EXPECT_EQ(camera->HasArrived(), c.arrived);
        // With zoom 0 there is no gap between camera and look-at point, also halfway along.
        ExpectNear(camera->getTarget(), camera->getPosition());
    }
}

TEST_F(GameCameraTest, OrbitStandsAtNodePlusWLookingAtNodePlusO) {
    const float half = std::sqrt(0.5f);
    node->setPosition(Vector(10.0f, 0.0f, 5.0f));
    node->setRotation(lumora::core::quaternion(0.0f, half, 0.0f, half)); // a quarter turn about y
    node->updateAbsoluteTransformation();
    camera->SetTarget(node);
    camera->Orbit(90.0f, 2.0f, 4.0f, 1.0f, 3.0f);
    camera->Follow();
    // By hand: V = (4, 2, 0), W = (0, 2, 4), D = (10, -2, 1), H = (-1, 0, 10) / sqrt(101).
    const float root = std::sqrt(101.0f);
    // Node (10, 0, 5) plus W (0, 2, 4). The target below is the node plus H, with its height
    // replaced by 3.
    ExpectNear(camera->getPosition(), Vector(10.0f, 2.0f, 9.0f));
    ExpectNear(camera->getTarget(), Vector(10.0f - 1.0f / root, 3.0f, 5.0f + 10.0f / root));
    EXPECT_NEAR(camera->GetZoom(), (Vector(-1.0f / root, 3.0f, 10.0f / root) - Vector(0, 2, 4)).getLength(),
                1e-4f);

    // Setting a target, even the same node, drops the offset that Orbit left behind.
    camera->SetTarget(node);
    ExpectNear(camera->GetTargetOffset(), Vector(0.0f, 0.0f, 0.0f));
}

TEST_F(GameCameraTest, ZoomFeedsTheAmbienceUnclampedAndAnEmptyRangeGivesZero) {
    constants.setFloat(ConstantId::ZoomMin, 10.0f);
    constants.setFloat(ConstantId::ZoomMax, 50.0f);
    camera->SetZoom(80.0f);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 80.0f);
    EXPECT_FLOAT_EQ(ambience.GetZoom(), 2.0f);

    constants.setFloat(ConstantId::ZoomMax, 10.0f);
    // Maximum and minimum are both 10 here; a division by that range would give infinity instead
    // of 0.
    camera->SetZoom(35.0f);
    EXPECT_EQ(ambience.GetZoom(), 0.0f);
}

TEST_F(GameCameraTest, InputReceptionRegistersWithTheEventManagerAndAnimationStopSwitchesItOff) {
    camera->setInputReceiverEnabled(true);
    EXPECT_TRUE(camera->isInputReceiverRegistered());
    EXPECT_TRUE(camera->isEventForwarding());
    camera->stopAnimation();
    EXPECT_FALSE(camera->isInputReceiverRegistered());
    EXPECT_FALSE(camera->isEventForwarding());
    // With reception off the event is not looked at, so even a null pointer is answered with 0.
    EXPECT_EQ(camera->OnInput(nullptr), 0);
}

TEST_F(GameCameraTest, CameraEventsShareOneRegisteredType) {
    core::camera::CameraEvent first("zoom", 0);
    core::camera::CameraEvent second("unzoom", 0);
    // The type number is handed out once at run time, from 1000 upwards, and later events reuse
    // it; a test can compare it but not expect a fixed value.
    EXPECT_GE(first.type, 1000);
    EXPECT_EQ(first.type, second.type);
    EXPECT_FALSE(SendCameraEvent(first));
    ASSERT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(events.entries[0].name, "zoom");
}

} // namespace
