/*
 * Feeds input records through the framework's event queue and checks both what a receiver is
 * handed and the state the devices keep. A typical test posts records through a view, the touch()
 * helper or the event manager, then calls frame(), which updates the input manager before it
 * drains the queue. The update closes the previous frame, so whatever the drain changes can still
 * be read when frame() returns. The application and receiver are built anew for each test, while
 * the gyroscope, the device orientation and the console switch are process-wide and are set back
 * by the tests that change them.
 */
#include "platform/motion/Motion.h"
#include "support/AppFixture.h"
#include "support/RecordingReceiver.h"
#include "support/TestApp.h"
#include "twf/input/Gamepad.h"
#include "twf/input/InputEvents.h"
#include "twf/input/InputManager.h"
#include "twf/input/Keyboard.h"
#include "twf/input/Mouse.h"
#include "twf/shell/GLView.h"
#include "twf/text/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::RecordingReceiver;

// A quarter turn in radians, which the gyroscope test expects to find added to an angle of zero.
constexpr double kHalfPi = 1.57079632679489661923;

class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The touch tests take their numbers from these metrics: 640 by 960 pixels at a scale of
        // 2, so one view point spans two pixels.
        app_.setWindowMetrics(640, 960, 2.0f);
        // Set before the receiver is registered, so that no record can arrive under another size.
        receiver_.recordSize = sizeof(twf::TouchEvent); // the largest input record
        app_.getEventManager().addEventReceiver(&receiver_, 300, {});
    }
    // The receiver is declared after the application and so is destroyed before it; removing it
    // here keeps the event manager from holding a pointer to a dead object.
    void TearDown() override { app_.getEventManager().removeEventReceiver(&receiver_); }

    // One frame: the devices close the last frame, then the queued records are delivered.
    void frame() {
        // With these two calls swapped, the update would wipe the wheel total and the press counts
        // before a test could read them.
        app_.getInputManager().update();
        app_.getEventManager().dispatchQueuedEvents();
    }

    twf::IPhoneController* controller() { return app_.getInputManager().getGamepad(0); }
    const twf::TouchPad& touchPad() { return *controller()->touchPads().find(0); }

    // Queues a touch for pad 0 of the first gamepad. Nothing is delivered until frame() drains the
    // queue, so several calls in a row land in the same frame.
    void touch(uint16_t type, uintptr_t finger, float x, float y) {
        twf::IPhoneController::postTouchEvent(controller(), 0, type, finger, x, y, false);
    }

    // Value-initialises the record, so fields a test does not set, such as the key modifiers or
    // the wheel, go into the queue as zero.
    template <typename Record> Record record(uint16_t type, twf::InputDevice* device, int32_t index) {
        Record event{};
        event.type = type;
        event.device = device;
        event.index = index;
        return event;
    }

    testsupport::AppEnvironment environment_;
    testsupport::TestApp app_;
    RecordingReceiver receiver_;
};

// In landscape left the 640 by 960 screen is 960 pixels wide. The point's y of 20.2 is 40.4 pixels
// and is measured back from 960, which gives x 920; its x of 10.6 is 21.2 pixels and gives y 21.
TEST_F(InputDevicesTest, TouchesInViewPointsBecomeScreenPixelsOfTheOrientation) {
    ASSERT_TRUE(app_.setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT));
    twf::MainGLView view;
    // Its address alone matters: it comes back as the touch id.
    int finger = 0;
    view.onTouch(platform::TouchReceiver::Phase::Began, &finger, 10.6f, 20.2f);
    frame();
    ASSERT_EQ(receiver_.records.size(), 1u);
    const twf::TouchEvent& began = receiver_.record<twf::TouchEvent>(0);
    EXPECT_EQ(began.type, twf::IET_TOUCHPAD_BEGAN);
    EXPECT_EQ(began.flags, twf::CoreEvent::FLAG_QUEUED);
    EXPECT_EQ(began.device, controller());
    EXPECT_EQ(began.touchId, reinterpret_cast<uintptr_t>(&finger));
    EXPECT_EQ(began.x, 920);
    EXPECT_EQ(began.y, 21);
    EXPECT_EQ(touchPad().activeCount(), 1);
}

// Both pinch values travel in the integer x and y as thousandths: 1.2345 becomes 1234, losing the
// last half, and -0.5 becomes -500. No finger belongs to a pinch, hence the id 0.
TEST_F(InputDevicesTest, APinchCarriesThousandthsAndReachesReceiversWithoutATouch) {
    twf::MainGLView view;
    view.onPinch(1.2345f, -0.5f);
    frame();
    ASSERT_EQ(receiver_.records.size(), 1u);
    const twf::TouchEvent& pinch = receiver_.record<twf::TouchEvent>(0);
    EXPECT_EQ(pinch.type, twf::IET_TOUCHPAD_PINCH);
    EXPECT_EQ(pinch.touchId, 0u);
    EXPECT_EQ(pinch.x, 1234);
    EXPECT_EQ(pinch.y, -500);
}

// The pad follows one touch at a time. Six records are posted and four reach the receiver: once
// the second finger is down, the first one's move and end are dropped, so a receiver gets no end
// record for the first touch.
TEST_F(InputDevicesTest, ASecondFingerReplacesTheFirstWhoseLaterRecordsAreDropped) {
    const uintptr_t first = 1, second = 2;
    touch(twf::IET_TOUCHPAD_BEGAN, first, 10, 10);
    touch(twf::IET_TOUCHPAD_BEGAN, second, 50, 50);
    touch(twf::IET_TOUCHPAD_MOVED, first, 11, 11);
    touch(twf::IET_TOUCHPAD_ENDED, first, 12, 12);
    touch(twf::IET_TOUCHPAD_MOVED, second, 51, 52);
    frame();
    ASSERT_EQ(touchPad().activeCount(), 1);
    EXPECT_EQ(touchPad().activeTouch(0).id, second);
    touch(twf::IET_TOUCHPAD_ENDED, second, 53, 54);
    frame();
    // The receiver keeps its records across frames, so this list covers both drains.
    std::vector<std::pair<uint16_t, uintptr_t>> seen;
    for (size_t i = 0; i < receiver_.records.size(); ++i)
        seen.emplace_back(receiver_.record<twf::TouchEvent>(i).type,
                          receiver_.record<twf::TouchEvent>(i).touchId);
    const std::vector<std::pair<uint16_t, uintptr_t>> expected = {{twf::IET_TOUCHPAD_BEGAN, first},
                                                                  {twf::IET_TOUCHPAD_BEGAN, second},
                                                                  {twf::IET_TOUCHPAD_MOVED, second},
                                                                  {twf::IET_TOUCHPAD_ENDED, second}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(touchPad().activeCount(), 0);
}

// The start and 70 moves make 71 positions, of which the first 11 (x 0 to 10) fall out. Index 0 is
// then the oldest one kept, x 11, and index 59 the newest, x 70 and y 140.
TEST_F(InputDevicesTest, ATrailKeepsTheLastSixtyPositions) {
    touch(twf::IET_TOUCHPAD_BEGAN, 7, 0, 0);
    for (int i = 1; i <= 70; ++i)
        touch(twf::IET_TOUCHPAD_MOVED, 7, static_cast<float>(i), static_cast<float>(2 * i));
    frame();
    const twf::TouchPad::Touch& active = touchPad().activeTouch(0);
    ASSERT_EQ(active.trailLength, 60);
    EXPECT_EQ(twf::TouchPad::trailPosition(active, 0).x, 11);
    EXPECT_EQ(twf::TouchPad::trailPosition(active, 59).x, 70);
    EXPECT_EQ(twf::TouchPad::trailPosition(active, 59).y, 140);
}

TEST_F(InputDevicesTest, AButtonPressedAndReleasedInOneDrainCountsOnePress) {
    twf::Keyboard* keyboard = app_.getInputManager().getKeyboard();
    std::vector<uint16_t> statesSeen;
    // Runs at each delivery, after the device has applied that record but before the next one is
    // applied. This is how the state between press and release can be seen although both come in
    // one drain.
    receiver_.onRecord = [&](twf::CoreEvent&) { statesSeen.push_back(keyboard->buttons().find(20)->state); };
    twf::KeyEvent press = record<twf::KeyEvent>(twf::IET_KEY_PRESSED, keyboard, 0);
    press.key = 20;
    twf::KeyEvent release = press;
    release.type = twf::IET_KEY_RELEASED;
    app_.getEventManager().postEvent(press);
    app_.getEventManager().postEvent(release);
    frame();
    ASSERT_EQ(statesSeen.size(), 2u);
    EXPECT_EQ(statesSeen[0], 0x8001); // down, one press
    EXPECT_EQ(statesSeen[1], 0x0001); // up, still one press
    // Nothing is queued for this frame; its update alone clears the press count.
    frame();
    EXPECT_EQ(keyboard->buttons().find(20)->state, 0);
}

// Two bits of the state matter here: 0x8000 says the button is down now, 0x4000 that it was down
// at the last end of frame. The low bits count the presses of the frame.
TEST_F(InputDevicesTest, AHeldButtonReadsDownAtTheLastEndOfFrameWhenReleased) {
    twf::Keyboard* keyboard = app_.getInputManager().getKeyboard();
    twf::KeyEvent shift = record<twf::KeyEvent>(twf::IET_KEY_PRESSED, keyboard, 0);
    shift.key = 86;
    twf::KeyEvent letter = shift;
    letter.key = 10;
    app_.getEventManager().postEvent(shift);
    app_.getEventManager().postEvent(letter);
    frame();
    // The letter was posted with no modifiers. The device adds shift on delivery, because the
    // shift press was queued first and is already applied.
    EXPECT_EQ(receiver_.record<twf::KeyEvent>(1).modifiers, twf::Keyboard::MODIFIER_SHIFT);
    EXPECT_EQ(twf::Keyboard::characterOf(10), 'a');
    frame(); // ends the frame: shift is now down since the last end of frame
    // 0x8000 and 0x4000 together; the press count of the frame before is gone.
    EXPECT_EQ(keyboard->buttons().find(86)->state, 0xC000);
    shift.type = twf::IET_KEY_RELEASED;
    app_.getEventManager().postEvent(shift);
    frame();
    // The release clears 0x8000 at once, but 0x4000 stands until the next update, so a reader can
    // still tell that the button was held.
    EXPECT_EQ(keyboard->buttons().find(86)->state, 0x4000);
}

TEST_F(InputDevicesTest, TheMouseWheelAddsUpUntilTheNextUpdate) {
    twf::Mouse* mouse = app_.getInputManager().getMouse();
    twf::MouseEvent moved = record<twf::MouseEvent>(twf::IET_MOUSE_MOVED, mouse, 0);
    moved.x = 30;
    moved.y = 40;
    twf::MouseEvent wheel = record<twf::MouseEvent>(twf::IET_MOUSE_WHEEL, mouse, 0);
    wheel.wheel = 1.5f;
    app_.getEventManager().postEvent(moved);
    app_.getEventManager().postEvent(wheel);
    // The record can be changed and posted again because the queue holds its own copy: the total
    // is 1.5 - 0.5 = 1.0, not twice the last value.
    wheel.wheel = -0.5f;
    app_.getEventManager().postEvent(wheel);
    // Drains without frame(), so that the update below can be seen to reset the total by itself.
    app_.getEventManager().dispatchQueuedEvents();
    EXPECT_FLOAT_EQ(mouse->wheel(), 1.0f);
    EXPECT_EQ(receiver_.record<twf::MouseEvent>(2).x, 30); // the cursor's position, written on delivery
    EXPECT_EQ(receiver_.record<twf::MouseEvent>(2).y, 40);
    app_.getInputManager().update();
    EXPECT_FLOAT_EQ(mouse->wheel(), 0.0f);
}

// The report is made once per kind of primitive for the run, so a kind of its own keeps this test
// from depending on what earlier tests of the process touched.
struct ProbePrimitive {
    int32_t value = 0;
};

TEST_F(InputDevicesTest, PrimitivesTheDeviceLacksAreReportedOnceAndIgnored) {
    twf::IPhoneController* pad = controller();
    // The console switch outlives the test, so its setting is remembered here and put back once
    // the output has been captured.
    const bool consoleWasOn = twf::isConsoleOutputOn();
    twf::setConsoleOutput(true);
    ProbePrimitive probes[2];
    const twf::InputPrimitiveArray<ProbePrimitive> array(probes, 2);
    // Two of the three lookups miss, yet the captured text must hold the message a single time.
    testing::internal::CaptureStdout();
    EXPECT_EQ(array.find(1), probes + 1);
    EXPECT_EQ(array.find(2), nullptr);
    EXPECT_EQ(array.find(-1), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    // A button the pad lacks: the record is delivered and changes nothing.
    app_.getEventManager().postEvent(
        record<twf::GamepadButtonEvent>(twf::IET_GAMEPAD_BUTTON_PRESSED, pad, 9));
    app_.getEventManager().postEvent(
        record<twf::GamepadButtonEvent>(twf::IET_GAMEPAD_BUTTON_PRESSED, pad, -1));
    // The pad's own kind of button may or may not have been reported earlier in the process, so
    // this output is swallowed and not compared.
    testing::internal::CaptureStdout();
    frame();
    testing::internal::GetCapturedStdout();
    twf::setConsoleOutput(consoleWasOn);
    EXPECT_EQ(output, "../../include/twf/input/inputDevice(230): operator[] - idx >= mNum");
    EXPECT_EQ(receiver_.records.size(), 2u);
    for (const twf::SimpleButton& button : pad->buttons())
        EXPECT_EQ(button.state, 0);
}

// The accelerometer runs from the start, at an interval of 0.1, with no call from the test. A
// sample delivered after it is turned off leaves the record count at 1.
TEST_F(InputDevicesTest, TheAccelerometerPostsUntilItIsTurnedOff) {
    platform::Accelerometer& accelerometer = platform::Accelerometer::shared();
    EXPECT_NEAR(accelerometer.updateInterval(), 0.1, 1e-6);
    accelerometer.deliver(platform::AccelerationSample{0.25, -0.5, 1.0});
    frame();
    ASSERT_EQ(receiver_.records.size(), 1u);
    EXPECT_EQ(receiver_.record<twf::SensorEvent>(0).type, twf::IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED);
    EXPECT_FLOAT_EQ(controller()->accelerometer().y, -0.5f);
    app_.getInputManager().enableAccelerometer(false, 0.1f);
    accelerometer.deliver(platform::AccelerationSample{1, 1, 1});
    frame();
    EXPECT_EQ(receiver_.records.size(), 1u);
}

// In orientation 4 the attitude 0, 0.25, 0.5 arrives as 0.25, -0.5 and a quarter turn: the last
// two angles move to the front, the second of them negated, and the first gains half of pi.
TEST_F(InputDevicesTest, TheGyroscopeInLandscapeRightTurnsTheRollAndNegatesThePitch) {
    EXPECT_FALSE(app_.getInputManager().enableGyroscope(true, 0.05f)); // no gyroscope yet
    platform::setGyroAvailable(true);
    platform::setDeviceOrientation(4);
    platform::setDeviceAttitude(platform::Attitude{0.0, 0.25, 0.5});
    ASSERT_TRUE(app_.getInputManager().enableGyroscope(true, 0.05f));
    frame();
    // The shared settings are put back before the ASSERT below, which leaves the test at once when
    // it fails.
    app_.getInputManager().enableGyroscope(false, 0.0f);
    platform::setGyroAvailable(false);
    platform::setDeviceOrientation(0);
    ASSERT_EQ(receiver_.records.size(), 1u);
    const twf::SensorEvent& gyro = receiver_.record<twf::SensorEvent>(0);
    EXPECT_EQ(gyro.type, twf::IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED);
    EXPECT_FLOAT_EQ(gyro.values[0], 0.25f);
    EXPECT_FLOAT_EQ(gyro.values[1], -0.5f);
    EXPECT_NEAR(gyro.values[2], kHalfPi, 1e-6);
    EXPECT_NEAR(controller()->gyroscope().z, kHalfPi, 1e-6);
    frame(); // off: nothing more
    EXPECT_EQ(receiver_.records.size(), 1u);
}

// Pad index 1 does not exist, and the post is dropped before any receiver could see a record.
TEST_F(InputDevicesTest, PostingToATouchPadTheDeviceLacksDoesNothing) {
    twf::IPhoneController::postTouchEvent(controller(), 1, twf::IET_TOUCHPAD_BEGAN, 3, 1, 1, false);
    frame();
    EXPECT_TRUE(receiver_.records.empty());
}

} // namespace
