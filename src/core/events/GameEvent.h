#pragma once

#include "core/events/EventDispatcher.h"

#include <cstdint>

// The base of the game's typed events. Events are made by the sender (usually on the stack), passed
// by pointer to the listeners during one synchronous dispatch and never copied or kept.
class GameEvent {
public:
    virtual ~GameEvent() = default;
    // The type number of the event's class.
    virtual int32_t GetTypeId() const = 0;
};

// Base of one event class: keeps the class's type number, -1 until the class is first used.
template <typename Event> class GameEventOf : public GameEvent {
public:
    GameEventOf() { Type(); }

    // The class's type number, registered with the dispatcher on first use.
    static int32_t Type();
    static int32_t& TypeNumber() {
        static int32_t number = -1;
        return number;
    }

    int32_t GetTypeId() const override { return TypeNumber(); }
};

template <typename Event> int32_t GameEventOf<Event>::Type() {
    int32_t& number = TypeNumber();
    if (number == -1) EventDispatcher::GetInstance().RegisterEventType(number);
    return number;
}
