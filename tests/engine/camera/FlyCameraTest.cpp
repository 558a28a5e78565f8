/*
 * Drives the flying camera and its walking variant with synthetic mouse and key events and
 * compares where they end up. Events go to OnInput, which answers 1 for input it takes and 0 for
 * input it passes on; Update then applies held keys and cursor movement over the given
 * milliseconds. The expectations on position and direction are therefore read after Update.
 */
#include "CameraFixture.h"

#include "engine/camera/FlyCamera.h"

#include "twf/input/InputEvents.h"

#include <cmath>

using gametest::ExpectNear;
using Vector = lumora::core::vector3df;

namespace {

twf::MouseEvent Mouse(uint16_t type, int32_t button, int16_t x, int16_t y) {
    twf::MouseEvent event{};
    event.type = type;
    event.index = button;
    event.x = x;
    event.y = y;
    return event;
}

twf::KeyEvent FlyKey(uint16_t type, int32_t key) {
    twf::KeyEvent event{};
    event.type = type;
    event.key = key;
    return event;
}

// Normalised, so a comparison does not depend on how far ahead the target lies.
Vector Direction(const FlyCamera& camera) {
    Vector d = camera.getTarget() - camera.getPosition();
    return d.normalize();
}

using FreeCameraTest = gametest::CameraTest;

TEST_F(FreeCameraTest, StartsLookingDownZWithUpwardsUp) {
    boost::intrusive_ptr<FlyCamera> camera(new FlyCamera());
    ExpectNear(camera->getPosition(), Vector(0.0f, 0.0f, -20.0f));
    ExpectNear(camera->getTarget(), Vector(0.0f, 0.0f, 500.0f));
    ExpectNear(camera->getUpVector(), Vector(0.0f, 1.0f, 0.0f));
}

TEST_F(FreeCameraTest, StillMouseDoesNotTurnAndKeysStillMove) {
    boost::intrusive_ptr<FlyCamera> camera(new FlyCamera());
    twf::MouseEvent down = Mouse(twf::IET_MOUSE_BTN_DOWN, 1, 100, 100);
    EXPECT_EQ(camera->OnInput(&down), 1);
    twf::KeyEvent forward = FlyKey(twf::IET_KEY_PRESSED, 36);
    EXPECT_EQ(camera->OnInput(&forward), 1);
    // The press at (100, 100) becomes the reference point, so without a later move there is no
    // turn. The held key alone acts: one unit along +z, from -20 to -19.
    camera->Update(100); // speed 1
    ExpectNear(camera->getPosition(), Vector(0.0f, 0.0f, -19.0f));
    ExpectNear(Direction(*camera), Vector(0.0f, 0.0f, 1.0f));
}

TEST_F(FreeCameraTest, LookTiltsButNeverTipsOverAndStillTurnsSideways) {
    boost::intrusive_ptr<FlyCamera> camera(new FlyCamera());
    twf::MouseEvent down = Mouse(twf::IET_MOUSE_BTN_DOWN, 1, 0, 0);
    camera->OnInput(&down);
    // Ten pixels from the press at (0, 0) make ten degrees, and a growing y looks down, hence the
    // negative sine below.
    twf::MouseEvent tilt = Mouse(twf::IET_MOUSE_MOVED, 0, 0, 10);
    EXPECT_EQ(camera->OnInput(&tilt), 1);
    camera->Update(100); // 10 degrees down
    const float tenDegrees = float(10.0 * std::acos(-1.0) / 180.0);
    ExpectNear(Direction(*camera), Vector(0.0f, -std::sin(tenDegrees), std::cos(tenDegrees)));

    boost::intrusive_ptr<FlyCamera> other(new FlyCamera());
    other->OnInput(&down);
    twf::MouseEvent over = Mouse(twf::IET_MOUSE_MOVED, 0, 90, 200);
    other->OnInput(&over);
    other->Update(100); // 200 degrees would tip over: the pitch stays, the quarter turn happens
    ExpectNear(Direction(*other), Vector(-1.0f, 0.0f, 0.0f));
    // Right is direction x up: (-1, 0, 0) x (0, 1, 0) = (0, 0, -1). The unchanged pitch keeps the
    // direction level.
    ExpectNear(other->GetRightVector(), Vector(0.0f, 0.0f, -1.0f));
}

TEST_F(FreeCameraTest, WheelMovesTheCursorButPasses) {
    boost::intrusive_ptr<FlyCamera> camera(new FlyCamera());
    twf::MouseEvent down = Mouse(twf::IET_MOUSE_BTN_DOWN, 1, 0, 0);
    camera->OnInput(&down);
    twf::MouseEvent wheel = Mouse(twf::IET_MOUSE_WHEEL, 0, 90, 0);
    EXPECT_EQ(camera->OnInput(&wheel), 0);
    // The wheel event was passed on, yet its x of 90 was recorded as the cursor position, so this
    // update makes a quarter turn from +z to -x.
    camera->Update(100);
    ExpectNear(Direction(*camera), Vector(-1.0f, 0.0f, 0.0f));
}

TEST_F(FreeCameraTest, OnlyTheCameraKeysAndTheFirstTwoButtonsAreTaken) {
    boost::intrusive_ptr<FlyCamera> camera(new FlyCamera());
    twf::KeyEvent other = FlyKey(twf::IET_KEY_PRESSED, 40);
    EXPECT_EQ(camera->OnInput(&other), 0);
    twf::MouseEvent first = Mouse(twf::IET_MOUSE_BTN_UP, 0, 0, 0);
    EXPECT_EQ(camera->OnInput(&first), 1);
    twf::MouseEvent third = Mouse(twf::IET_MOUSE_BTN_DOWN, 2, 0, 0);
    EXPECT_EQ(camera->OnInput(&third), 0);
    twf::CoreEvent touch{twf::IET_TOUCHPAD_BEGAN, 0};
    EXPECT_EQ(camera->OnInput(&touch), 0);
    camera->Update(100);
    // The refused key 40 must not have been stored as held either, or the update would have moved
    // the camera.
    ExpectNear(camera->getPosition(), Vector(0.0f, 0.0f, -20.0f));
}

// Both take over a camera looking straight down: the walking one stays put on the forward and back
// keys, the flying one goes down.
TEST_F(FreeCameraTest, LookingStraightDownWalkStaysAndFlyDescends) {
    boost::intrusive_ptr<FlyCamera> above(new FlyCamera());
    above->setPosition(Vector(0.0f, 10.0f, 0.0f));
    above->setTarget(Vector(0.0f, 0.0f, 0.0f));
    // The view runs along -y, so an up vector of (0, 1, 0) would be parallel to it and give no
    // right vector. With +z as up, right is (0, -1, 0) x (0, 0, 1) = (-1, 0, 0).
    above->setUpVector(Vector(0.0f, 0.0f, 1.0f));

    struct Case {
        boost::intrusive_ptr<FlyCamera> camera;
        int32_t key;
        Vector expected;
    };
    const Case cases[] = {
        {new WalkCamera(), 36, Vector(0.0f, 10.0f, 0.0f)},
        {new WalkCamera(), 38, Vector(0.0f, 10.0f, 0.0f)},
        {new FlyCamera(), 36, Vector(0.0f, 9.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        c.camera->TakeOver(above.get());
        // The target is placed anew 500 ahead of the position, 10 - 500 = -490, not kept at the 10
        // units the old camera had.
        ExpectNear(c.camera->getTarget(), Vector(0.0f, -490.0f, 0.0f));
        ExpectNear(c.camera->GetRightVector(), Vector(-1.0f, 0.0f, 0.0f));
        twf::KeyEvent press = FlyKey(twf::IET_KEY_PRESSED, c.key);
        c.camera->OnInput(&press);
        c.camera->Update(100);
        // Looking straight down leaves the walking camera no horizontal part of the direction to
        // move along, so it keeps y = 10; the flying one follows the full direction to y = 9.
        ExpectNear(c.camera->getPosition(), c.expected);
    }
}

} // namespace
