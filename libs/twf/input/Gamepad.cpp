/*
 * Turns touch and motion input into event records, and applies such records to the gamepad's state
 * when they are delivered. The static post functions build a record with its payload, and post()
 * completes the shared header and hands it to the application's event manager. Posting changes no
 * device state; that happens in onEvent(), whose result also decides whether the record goes on to
 * the receivers.
 */
#include "twf/input/Gamepad.h"

#include "twf/app/App.h"
#include "twf/core/Int16Range.h"
#include "twf/input/InputEvents.h"
#include "twf/thread/Time.h"

namespace twf {
namespace {

// Callers fill in only their payload, since the header fields are overwritten here. Without an
// application there is no queue to post to, and the record is dropped.
void post(InputEvent& event, InputDevice* device, uint16_t type, int32_t index) {
    App* app = App::getInstance();
    if (!app) return;
    event.type = type;
    event.flags = 0;
    event.device = device;
    event.time = static_cast<uint64_t>(getMilliseconds());
    event.index = index;
    app->getEventManager().postEvent(event);
}

void postSensorEvent(IPhoneController* device, uint16_t type, float a, float b, float c) {
    SensorEvent event{};
    event.values[0] = a;
    event.values[1] = b;
    event.values[2] = c;
    post(event, device, type, 0);
}

} // namespace

const InputDeviceType Gamepad::kType = {InputDeviceType::kTag, "Gamepad"};
const InputDeviceType IPhoneController::kType = {InputDeviceType::kTag, "IPhoneController"};

// The arrays point into this object's own members, so they stay valid as long as the device does.
// No stick array is set, which leaves its count at 0.
Gamepad::Gamepad() {
    buttons_ = InputPrimitiveArray<SimpleButton>(buttonStates_, kButtonCount);
    cursors_ = InputPrimitiveArray<Cursor>(cursorStates_, kCursorCount);
    touchPads_ = InputPrimitiveArray<TouchPad>(&touchPad_, 1);
}

bool Gamepad::onEvent(CoreEvent& event) {
    // The casts in this method are unchecked: the type number alone decides which record struct is
    // read, so a poster must pair the two correctly.
    const InputEvent& input = static_cast<const InputEvent&>(event);
    switch (event.type) {
    case IET_GAMEPAD_BUTTON_PRESSED:
    case IET_GAMEPAD_BUTTON_RELEASED:
        setButton(input.index, event.type == IET_GAMEPAD_BUTTON_PRESSED);
        return true;
    case IET_GAMEPAD_CURSOR_IN:
    // A move also marks the cursor as inside, so a missing "in" record does not leave it outside.
    case IET_GAMEPAD_CURSOR_MOVED: {
        const CursorEvent& cursor = static_cast<const CursorEvent&>(event);
        setCursor(input.index, true, cursor.x, cursor.y);
        return true;
    }
    case IET_GAMEPAD_CURSOR_OUT: {
        CursorEvent& cursorEvent = static_cast<CursorEvent&>(event);
        // The position in an "out" record is replaced by the last stored one, so receivers see
        // where the cursor was and only its inside flag changes.
        if (const Cursor* cursor = cursors_.find(input.index)) {
            cursorEvent.x = cursor->current.x;
            cursorEvent.y = cursor->current.y;
            setCursor(input.index, false, cursorEvent.x, cursorEvent.y);
        }
        return true;
    }
    case IET_GAMEPAD_SENSOR_STICK_CHANGED: {
        const SensorEvent& sensor = static_cast<const SensorEvent&>(event);
        // The constructor sets up no sticks, so on a plain gamepad this finds null and the record
        // passes on with nothing stored.
        if (AnalogicStick* stick = sticks_.find(input.index))
            *stick = AnalogicStick{sensor.values[0], sensor.values[1]};
        return true;
    }
    case IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED:
    case IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED: {
        const SensorEvent& sensor = static_cast<const SensorEvent&>(event);
        Vector3& target =
            event.type == IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED ? accelerometer_ : gyroscope_;
        target = Vector3{sensor.values[0], sensor.values[1], sensor.values[2]};
        return true;
    }
    case IET_TOUCHPAD_PINCH:
    case IET_TOUCHPAD_BEGAN:
    case IET_TOUCHPAD_MOVED:
    case IET_TOUCHPAD_ENDED:
    case IET_TOUCHPAD_CANCELLED: {
        const TouchEvent& touch = static_cast<const TouchEvent&>(event);
        TouchPad* pad = touchPads_.find(input.index);
        // A record for a pad that does not exist still passes on; one that the pad itself refuses
        // is dropped.
        return !pad || pad->onEvent(event.type, touch.touchId, touch.x, touch.y);
    }
    default:
        return true;
    }
}

void IPhoneController::postTouchEvent(IPhoneController* device, int32_t touchPad, uint16_t type,
                                      uintptr_t touchId, float x, float y, bool convert) {
    // The null test must come first, because the range test reads the device's pad count.
    if (!device || touchPad < 0 || touchPad >= device->touchPads().count()) return;
    TouchEvent event{};
    event.touchId = touchId;
    App* app = App::getInstance();
    // Without an application the raw values are used, though post() also drops the record if it
    // finds none.
    if (convert && type != IET_TOUCHPAD_PINCH && app) {
        const ScreenPoint point = app->viewToScreen(ViewPoint{x, y});
        event.x = point.x;
        event.y = point.y;
    } else {
        event.x = holdToInt16(x);
        event.y = holdToInt16(y);
    }
    post(event, device, type, touchPad);
}

void IPhoneController::postAccelerometerEvent(IPhoneController* device, float x, float y, float z) {
    postSensorEvent(device, IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED, x, y, z);
}

void IPhoneController::postGyroscopeEvent(IPhoneController* device, float yaw, float pitch, float roll) {
    postSensorEvent(device, IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED, yaw, pitch, roll);
}

} // namespace twf
