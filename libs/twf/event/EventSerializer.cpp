/*
 * Converts event records to a compact byte form and back. The record's type selects a payload
 * layout, and serialize and deserialize each switch on that layout, so their field orders have to
 * stay in step. Device pointers mean nothing outside the process: an index is written in their
 * place, and reading fills in a device taken from the running application's input manager.
 * Positions travel in normalized form and are converted through the application's screen mapping.
 * Both directions report failure for a type without a layout, or when the layout needs an
 * application and none exists.
 */
#include "twf/event/EventSerializer.h"

#include "twf/app/App.h"
#include "twf/input/Gamepad.h"
#include "twf/input/InputEvents.h"
#include "twf/input/Keyboard.h"
#include "twf/input/Mouse.h"

#include <cstring>

namespace twf {
namespace {

enum class Layout { None, Code, Mouse, Key, Sensor, Touch };

// Types that share a payload struct share a layout. A type that falls to the default has no byte
// form, and handles reports it as unsupported.
Layout layoutOf(uint16_t type) {
    switch (type) {
    case AET_ORIENTATION:
    case AET_SYSTEM:
        return Layout::Code;
    case IET_MOUSE_BTN_DOWN:
    case IET_MOUSE_BTN_UP:
    case IET_MOUSE_MOVED:
    case IET_MOUSE_WHEEL:
        return Layout::Mouse;
    case IET_KEY_PRESSED:
    case IET_KEY_RELEASED:
        return Layout::Key;
    case IET_GAMEPAD_SENSOR_STICK_CHANGED:
    case IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED:
    case IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED:
        return Layout::Sensor;
    case IET_TOUCHPAD_BEGAN:
    case IET_TOUCHPAD_MOVED:
    case IET_TOUCHPAD_ENDED:
        return Layout::Touch;
    default:
        return Layout::None;
    }
}

// Code records hold a plain number. The other layouts look up devices in the input manager, and
// some also convert positions, so they cannot do without the application.
bool needsApplication(Layout layout) {
    return layout != Layout::None && layout != Layout::Code;
}

// Normalized coordinates do not depend on the screen size of the writing side, so the reader can
// map them onto its own screen.
void writePosition(ByteStream& out, const App& app, int16_t x, int16_t y) {
    const NormalizedPoint point = app.screenToNormalized(ScreenPoint{x, y});
    out.writeF32(point.x);
    out.writeF32(point.y);
}

// Both floats are read before x and y are assigned, so a short stream leaves the coordinates
// unchanged.
bool readPosition(ByteStream& in, const App& app, int16_t& x, int16_t& y) {
    NormalizedPoint point{};
    if (!in.readF32(point.x) || !in.readF32(point.y)) return false;
    const ScreenPoint screen = app.normalizedToScreen(point);
    x = screen.x;
    y = screen.y;
    return true;
}

bool readI32(ByteStream& in, int32_t& value) {
    uint32_t bits = 0;
    if (!in.readU32(bits)) return false;
    value = static_cast<int32_t>(bits);
    return true;
}

// The input header after the type and flags: the device index, then the primitive index.
void writeInputStart(ByteStream& out, uint32_t deviceIndex, const InputEvent& event) {
    out.writeU32(deviceIndex);
    out.writeU32(static_cast<uint32_t>(event.index));
}

// The device index is read only to step over its four bytes; the event gets the device passed in.
// The && keeps the reads in the order writeInputStart wrote them.
bool readInputStart(ByteStream& in, InputDevice* device, InputEvent& event) {
    uint32_t deviceIndex = 0;
    event.device = device;
    return in.readU32(deviceIndex) && readI32(in, event.index);
}

} // namespace

bool EventSerializer::handles(uint16_t type) {
    return layoutOf(type) != Layout::None;
}

bool EventSerializer::serialize(ByteStream& out, const CoreEvent& event) const {
    const Layout layout = layoutOf(event.type);
    App* app = App::getInstance();
    // Tested before the first write, so a refused event adds no bytes to the stream.
    if (layout == Layout::None || (needsApplication(layout) && !app)) return false;
    out.writeU16(event.type);
    out.writeU16(event.flags);
    // Null only when a code record is written without an application, and that case does not touch
    // it.
    InputManager* input = app ? &app->getInputManager() : nullptr;
    switch (layout) {
    case Layout::Code:
        out.writeU32(static_cast<uint32_t>(static_cast<const CodeEvent&>(event).code));
        break;
    case Layout::Mouse: {
        const MouseEvent& mouse = static_cast<const MouseEvent&>(event);
        writeInputStart(out, static_cast<uint32_t>(input->getMouseIndex(mouse.device)), mouse);
        writePosition(out, *app, mouse.x, mouse.y);
        out.writeF32(mouse.wheel);
        break;
    }
    case Layout::Key: {
        const KeyEvent& key = static_cast<const KeyEvent&>(event);
        out.writeU32(static_cast<uint32_t>(input->getKeyboardIndex(key.device)));
        // Key records do not use writeInputStart: their index takes 16 bits instead of 32, which
        // makes the whole record 18 bytes (2+2+4+2+4+4).
        out.writeU16(static_cast<uint16_t>(key.index));
        out.writeU32(static_cast<uint32_t>(key.key));
        out.writeU32(static_cast<uint32_t>(key.modifiers));
        break;
    }
    case Layout::Sensor: {
        const SensorEvent& sensor = static_cast<const SensorEvent&>(event);
        writeInputStart(out, static_cast<uint32_t>(input->getGamepadIndex(sensor.device)), sensor);
        for (float value : sensor.values)
            out.writeF32(value);
        break;
    }
    case Layout::Touch: {
        const TouchEvent& touch = static_cast<const TouchEvent&>(event);
        writeInputStart(out, static_cast<uint32_t>(input->getGamepadIndex(touch.device)), touch);
        out.writeU32(static_cast<uint32_t>(touch.touchId)); // the written form keeps 32 bits of it
        writePosition(out, *app, touch.x, touch.y);
        break;
    }
    case Layout::None:
        break;
    }
    return true;
}

// Builds the event inside the caller's slot, and the pointer returned points into that slot, so it
// is valid only as long as the slot is and until the slot is reused. On null the slot may hold a
// partly read record.
CoreEvent* EventSerializer::deserialize(ByteStream& in, CoreEvent::DataType& slot) const {
    const size_t start = in.readPosition();
    // Fields that the byte form does not carry, and any bytes after the record, are thus zero
    // instead of left over from an earlier use of the slot.
    std::memset(slot.bytes, 0, sizeof(slot.bytes));
    CoreEvent& event = *reinterpret_cast<CoreEvent*>(slot.bytes);
    App* app = App::getInstance();
    bool complete = in.readU16(event.type) && in.readU16(event.flags);
    // The type is looked at only if the header was read in full; otherwise the layout is None and
    // no payload is read.
    const Layout layout = complete ? layoutOf(event.type) : Layout::None;
    if (layout == Layout::None || (needsApplication(layout) && !app)) complete = false;
    InputManager* input = app ? &app->getInputManager() : nullptr;
    // Past this test the layouts other than Code can rely on app and input being non-null.
    switch (complete ? layout : Layout::None) {
    case Layout::Code:
        complete = readI32(in, static_cast<CodeEvent&>(event).code);
        break;
    case Layout::Mouse: {
        MouseEvent& mouse = static_cast<MouseEvent&>(event);
        complete = readInputStart(in, input->getMouse(), mouse) && readPosition(in, *app, mouse.x, mouse.y) &&
                   in.readF32(mouse.wheel);
        break;
    }
    case Layout::Key: {
        KeyEvent& key = static_cast<KeyEvent&>(event);
        uint32_t deviceIndex = 0;
        // Receives the 16-bit index, which is widened into key.index after the reads; if they
        // stopped early it is still a defined value.
        uint16_t unused = 0;
        key.device = input->getKeyboard();
        complete = in.readU32(deviceIndex) && in.readU16(unused) && readI32(in, key.key) &&
                   readI32(in, key.modifiers);
        key.index = unused;
        break;
    }
    case Layout::Sensor: {
        SensorEvent& sensor = static_cast<SensorEvent&>(event);
        complete = readInputStart(in, input->getGamepad(0), sensor) && in.readF32(sensor.values[0]) &&
                   in.readF32(sensor.values[1]) && in.readF32(sensor.values[2]);
        break;
    }
    case Layout::Touch: {
        TouchEvent& touch = static_cast<TouchEvent&>(event);
        uint32_t touchId = 0;
        complete = readInputStart(in, input->getGamepad(0), touch) && in.readU32(touchId) &&
                   readPosition(in, *app, touch.x, touch.y);
        touch.touchId = touchId;
        break;
    }
    case Layout::None:
        break;
    }
    if (complete) return &event;
    // Rewinds over the header as well, so a failed call consumes nothing. A code record cut to 6
    // of its 8 bytes reads its 4-byte header, fails on the code with 2 bytes left, and returns to
    // its start.
    in.setReadPosition(start);
    return nullptr;
}

} // namespace twf
