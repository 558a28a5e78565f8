#pragma once

#include <cstdint>
#include <cstring>

namespace twf {

enum EventType : uint16_t {
    AET_ORIENTATION = 100,
    AET_SYSTEM = 101,
    AET_DISPLAY = 102,
    IET_MOUSE_BTN_DOWN = 200,
    IET_MOUSE_BTN_UP = 201,
    IET_MOUSE_MOVED = 202,
    IET_MOUSE_WHEEL = 203,
    IET_KEY_PRESSED = 204,
    IET_KEY_RELEASED = 205,
    IET_GAMEPAD_BUTTON_PRESSED = 206,
    IET_GAMEPAD_BUTTON_RELEASED = 207,
    IET_GAMEPAD_CURSOR_IN = 208,
    IET_GAMEPAD_CURSOR_MOVED = 209,
    IET_GAMEPAD_CURSOR_OUT = 210,
    IET_GAMEPAD_SENSOR_STICK_CHANGED = 211,
    IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED = 212,
    IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED = 213,
    IET_TOUCHPAD_PINCH = 214,
    IET_TOUCHPAD_BEGAN = 215,
    IET_TOUCHPAD_MOVED = 216,
    IET_TOUCHPAD_ENDED = 217,
    IET_TOUCHPAD_CANCELLED = 218,
};

// Life-cycle codes of AET_SYSTEM records.
enum SystemCode : int32_t {
    SYSTEM_BECAME_ACTIVE = 1,
    SYSTEM_WILL_RESIGN_ACTIVE = 2,
    SYSTEM_WILL_TERMINATE = 3,
    SYSTEM_ENTERED_BACKGROUND = 4,
    SYSTEM_WILL_ENTER_FOREGROUND = 5,
    SYSTEM_MEMORY_WARNING = 6,
    // Sent, not queued, around a change of the main graphics context: the first while the old one is
    // still current, the second once the new one is.
    SYSTEM_CONTEXT_WILL_BE_LOST = 7,
    SYSTEM_CONTEXT_RECREATED = 8,
};

// A framework event record: plain bytes, copied by value, owning nothing. Every record starts with
// the type and the flags; the type's payload follows.
struct CoreEvent {
    static constexpr uint16_t FLAG_QUEUED = 2;
    static constexpr size_t kMaxSize = 128;

    // A queued record's storage: one slot of the largest record size.
    struct alignas(8) DataType {
        unsigned char bytes[kMaxSize];
    };

    uint16_t type;
    uint16_t flags;
};

// Orientation (100) and system (101) records carry one 32-bit code.
struct CodeEvent : CoreEvent {
    int32_t code;
};

// The second-display record: a screen offered (sent), in use (posted), about to go (sent), gone (posted).
struct DisplayEvent : CoreEvent {
    static constexpr int kMaxModes = 16;
    enum Kind : uint8_t { OFFERED = 0, CONNECTED = 1, DISCONNECTING = 2, DISCONNECTED = 3 };
    struct Mode {
        uint16_t width;
        uint16_t height;
    };
    Mode modes[kMaxModes];
    uint8_t selectedMode;
    uint8_t screenIndex; // 1 = the second screen
    uint8_t modeCount;
    uint8_t kind;
};
static_assert(sizeof(DisplayEvent) == 72, "the display record is 72 bytes");

inline CodeEvent makeCodeEvent(uint16_t type, int32_t code) {
    CodeEvent event{};
    event.type = type;
    event.flags = 0;
    event.code = code;
    return event;
}

// A receiver of framework events; deliveries pass over receivers whose enabled flag is 0.
class EventReceiver {
public:
    EventReceiver() : enabled(1) {}
    virtual ~EventReceiver() = default;
    virtual bool onEvent(CoreEvent& event) = 0; // true: consumed

    uint8_t enabled;
};

} // namespace twf
