/*
 * Checks the camera that the player zooms, pans, turns and pitches by touch, keys and window
 * edges. The fixture fills the constants with a zoom range of 10 to 50, then gives the camera its
 * services and a target node. Panning moves that node, not the camera itself, so the pan tests
 * read the node's position. A zoom change goes out twice, as a "zoomChanged" event with a scale
 * and as a share to the ambience, and both are recorded. OnInput answers 1 for input it takes and
 * 0 for input it passes on.
 */
#include "CameraFixture.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "engine/camera/ZoomCamera.h"

#include "twf/input/InputEvents.h"

#include <cfloat>

using gametest::ExpectNear;
using Vector = lumora::core::vector3df;

namespace {

constexpr float kMin = 10.0f;
constexpr float kMax = 50.0f;
constexpr float kLowScale = 0.5f;
constexpr float kHighScale = 2.0f;
constexpr float kPinchFactor = 4.0f;

// Time stands still, so nothing in the gesture manager can depend on how long the test takes.
class StillClock : public GestureClock {
public:
    float GetGestureSeconds() const override { return 0.0f; }
};

class ZoomCameraTest : public gametest::CameraTest {
protected:
    ZoomCameraTest() : camera(new ZoomCamera(Vector(0.0f, 0.0f, 1.0f), 30.0f, 1.0f)) {
        // The range has to be in place before a test calls SetZoom, which clamps to it and derives
        // the scale and share from it.
        constants.setFloat(ConstantId::ZoomMin, kMin);
        constants.setFloat(ConstantId::ZoomMax, kMax);
        constants.setFloat(ConstantId::PickupScaleMin, kLowScale);
        constants.setFloat(ConstantId::PickupScaleMax, kHighScale);
        constants.setFloat(ConstantId::PinchZoomFactor, kPinchFactor);
        camera->SetServices(services);
        camera->SetTarget(node);
    }

    static TouchGesture Touch(uint16_t type, bool dragging, int16_t stepX = 0, int16_t stepY = 0) {
        TouchGesture touch;
        touch.type = type;
        touch.dragging = dragging ? 1 : 0;
        touch.stepX = stepX;
        touch.stepY = stepY;
        return touch;
    }
    // A pinch record of the scale times 1000.
    static twf::TouchEvent Pinch(int16_t scale) {
        twf::TouchEvent pinch{};
        pinch.type = twf::IET_TOUCHPAD_PINCH;
        pinch.x = scale;
        return pinch;
    }
    static twf::KeyEvent Key(uint16_t type, int32_t key) {
        twf::KeyEvent event{};
        event.type = type;
        event.key = key;
        return event;
    }

    boost::intrusive_ptr<ZoomCamera> camera;
};

TEST_F(ZoomCameraTest, SetZoomClampsAndSendsTheScaleAndTheAmbienceShare) {
    struct Case {
        float minimum;
        float maximum;
        float zoom;
        float stored;
        float scale;
        float share;
    };
    // Within the range the share is (zoom - minimum) / (maximum - minimum): for 20 that is 10 / 40
    // = 0.25, and the scale is 0.5 + 0.25 x 1.5 = 0.875.
    const Case cases[] = {
        {kMin, kMax, 5.0f, kMin, kLowScale, 0.0f},
        {kMin, kMax, 60.0f, kMax, kHighScale, 1.0f},
        {kMin, kMax, 20.0f, 20.0f, kLowScale + 0.25f * (kHighScale - kLowScale), 0.25f},
        // A minimum above the maximum: the maximum wins.
        {50.0f, 10.0f, 30.0f, 10.0f, kHighScale, 1.0f},
        // An empty range: the lower scale and a silent share, not 0 / 0.
        {20.0f, 20.0f, 35.0f, 20.0f, kLowScale, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        constants.setFloat(ConstantId::ZoomMin, c.minimum);
        constants.setFloat(ConstantId::ZoomMax, c.maximum);
        // Entries pile up over the cases; clearing them lets the size check prove that one SetZoom
        // sends exactly one event.
        events.entries.clear();
        camera->SetZoom(c.zoom);
        EXPECT_FLOAT_EQ(camera->GetZoom(), c.stored);
        ASSERT_EQ(events.entries.size(), 1u);
        EXPECT_EQ(events.entries[0].name, "zoomChanged");
        EXPECT_FLOAT_EQ(events.lastFloat(), c.scale);
        EXPECT_FLOAT_EQ(ambience.GetZoom(), c.share);
    }
}

TEST_F(ZoomCameraTest, TakeOverSendsTheZoomAgain) {
    camera->SetZoom(20.0f);
    // Taking over from itself keeps the zoom at 20, so the second event can only come from the
    // takeover and must carry the same value.
    camera->TakeOver(camera.get());
    ASSERT_EQ(events.entries.size(), 2u);
    EXPECT_EQ(events.entries[0].value, events.entries[1].value);
}

TEST_F(ZoomCameraTest, PinchZoomsByTheScalesChangeLimitedToTwoAndPassesWhileAMenuIsOpen) {
    const struct {
        int16_t scale;
        float change; // of the zoom, in pinch factors
    } cases[] = {
        {4000, -2.0f}, {3000, -2.0f}, {1500, -0.5f}, {1100, -0.1f}, {1000, 0.0f}, {900, 0.1f}, {500, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Pinches add to the current zoom, so each case starts again from 30.
        camera->SetZoom(30.0f);
        twf::TouchEvent pinch = Pinch(c.scale);
        EXPECT_EQ(camera->OnInput(&pinch), 1);
        EXPECT_FLOAT_EQ(camera->GetZoom(), 30.0f + c.change * kPinchFactor);
    }

    menuOpen = true;
    camera->SetZoom(30.0f);
    twf::TouchEvent pinch = Pinch(1000);
    // The same record was taken with 1 in the table above; the open menu is what turns the answer
    // into 0.
    EXPECT_EQ(camera->OnInput(&pinch), 0);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 30.0f);
}

// Counts the events that reach it and takes none, which shows whether it is still on the gesture
// manager's stack.
class CountingReceiver : public InputReceiver {
public:
    float GetInputPriority() const override { return 1.0f; }
    int32_t OnInput(twf::CoreEvent*) override {
        ++count;
        return 0;
    }
    int count = 0;
};

TEST_F(ZoomCameraTest, TouchEndWithoutDragPopsTheTopLayerAndCancelPasses) {
    StillClock clock;
    GestureManager gestures(clock, app.getEventManager());
    CountingReceiver layer;
    gestures.PushInputLayer(&layer);
    services.gestures = &gestures;
    // The fixture's constructor handed the services over before the gesture manager existed, so
    // they are passed again with it filled in.
    camera->SetServices(services);

    TouchGesture cancel = Touch(twf::IET_TOUCHPAD_CANCELLED, false);
    EXPECT_EQ(camera->OnInput(&cancel), 0);
    TouchGesture moved = Touch(twf::IET_TOUCHPAD_MOVED, false);
    EXPECT_EQ(camera->OnInput(&moved), 0);
    // Proves that the layer is still on top after the cancelled and moved touches; otherwise the
    // unchanged count at the end would say nothing about the pop.
    gestures.DispatchToTopLayer(&moved);
    EXPECT_EQ(layer.count, 1);

    TouchGesture ended = Touch(twf::IET_TOUCHPAD_ENDED, false);
    EXPECT_EQ(camera->OnInput(&ended), 1);
    gestures.DispatchToTopLayer(&moved);
    EXPECT_EQ(layer.count, 1) << "the layer was popped";
}

TEST_F(ZoomCameraTest, DragPansByTheZoomAndTheBoundsClampEachAxisAlone) {
    // Looking down +z: right is -x, forward is +z, so a pan (dx, dy) adds (dx, 0, dy).
    camera->SetZoom(25.0f);
    TouchGesture drag = Touch(twf::IET_TOUCHPAD_MOVED, true, 4, -2);
    EXPECT_EQ(camera->OnInput(&drag), 1);
    ExpectNear(node->getPosition(), Vector(4.0f, 0.0f, -2.0f)); // k = 1 x 25 / 25

    node->setPosition(Vector(0.0f, 0.0f, 0.0f));
    camera->SetBounds(-5.0f, 5.0f, -5.0f, 5.0f);
    // x would reach 10 and is held at 5, while z still takes its full 3. The next pan gives x = 5
    // - 2 = 3 and z = 3 - 20 = -17, held at -5.
    camera->Pan(10.0f, 3.0f);
    ExpectNear(node->getPosition(), Vector(5.0f, 0.0f, 3.0f));
    camera->Pan(-2.0f, -20.0f);
    ExpectNear(node->getPosition(), Vector(3.0f, 0.0f, -5.0f));
}

TEST_F(ZoomCameraTest, CornerEdgeScrollMovesEachAxisBy0707) {
    app.setWindowMetrics(320, 480, 1.0f);
    int32_t width = 0;
    int32_t height = 0;
    // The middle and the edges are worked out from the size the app reports, not from the metrics
    // passed in.
    app.getWindowSize(&width, &height, 0);
    constants.setFloat(ConstantId::EdgeScrollMargin, 0.1f);
    constants.setFloat(ConstantId::EdgeScrollSpeed, 0.01f);

    camera->SetEdgeScroll(width / 2, height / 2);
    EXPECT_FALSE(camera->IsEdgeScrolling());
    camera->SetEdgeScroll(1, height / 2);
    camera->Update(100);
    // 100 ms at 0.01 per millisecond is one unit. Right is -x in this view, so the left edge
    // scrolls towards +x.
    ExpectNear(node->getPosition(), Vector(1.0f, 0.0f, 0.0f));

    node->setPosition(Vector(0.0f, 0.0f, 0.0f));
    camera->SetEdgeScroll(1, 1);
    camera->Update(100);
    // The factor 0.707 on both axes keeps the diagonal step about one unit long instead of 1.414.
    ExpectNear(node->getPosition(), Vector(0.707f, 0.0f, 0.707f));
    camera->ClearEdgeScroll();
    EXPECT_FALSE(camera->IsEdgeScrolling());
}

TEST_F(ZoomCameraTest, OnlyTheSixCameraKeysAreTaken) {
    twf::KeyEvent other = Key(twf::IET_KEY_PRESSED, 40);
    EXPECT_EQ(camera->OnInput(&other), 0);
    camera->SetZoom(30.0f);
    twf::KeyEvent zoomIn = Key(twf::IET_KEY_PRESSED, ZoomCamera::KEY_ZOOM_IN);
    EXPECT_EQ(camera->OnInput(&zoomIn), 1);
    // A held key acts in Update: 100 ms of zooming in brings 30 down to 29. After the release the
    // same update must leave 29 alone.
    camera->Update(100);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 29.0f);
    twf::KeyEvent released = Key(twf::IET_KEY_RELEASED, ZoomCamera::KEY_ZOOM_IN);
    EXPECT_EQ(camera->OnInput(&released), 1);
    camera->Update(100);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 29.0f);
}

TEST_F(ZoomCameraTest, TurnAndPitchKeepTheCameraOnItsLookAtPoint) {
    camera->SetZoom(20.0f);
    // Puts the camera at its zoom distance of 20 first, so that the turn starts from a settled
    // position.
    camera->Follow();
    twf::KeyEvent turn = Key(twf::IET_KEY_PRESSED, ZoomCamera::KEY_TURN_RIGHT);
    camera->OnInput(&turn);
    camera->Update(1800); // 90 degrees: +z turns to -x
    ExpectNear(camera->GetViewDirection(), Vector(-1.0f, 0.0f, 0.0f));
    // The look-at point is still the node at the origin, and 20 units back from it against the
    // direction -x is x = +20.
    ExpectNear(camera->getPosition(), Vector(20.0f, 0.0f, 0.0f));

    boost::intrusive_ptr<ZoomCamera> tilted(new ZoomCamera(Vector(0.0f, 0.0f, 1.0f), 20.0f, 1.0f));
    tilted->Follow();
    tilted->Pitch(90.0f);
    EXPECT_NEAR(tilted->GetViewDirection().Z, 0.0f, 1e-5f);
    // The level view ends up vertical; the absolute value leaves open whether a positive angle
    // tilts up or down.
    EXPECT_NEAR(std::fabs(tilted->GetViewDirection().Y), 1.0f, 1e-5f);
    // The back vector runs from the look-at point to the camera, so this holds only if Pitch moved
    // the camera along with the direction.
    ExpectNear(tilted->getPosition(), tilted->getTarget() + tilted->GetBackVector());
}

} // namespace
