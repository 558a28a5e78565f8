#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {
class EventManager;
}

// Advances the goal requirements and tutorial steps waiting for its kind.
struct RequirementEvent : twf::CoreEvent {
    static constexpr const char* kName = "RequirementEvent";

    // The integer is the sender's: kind 33 carries the number of land tiles bought.
    explicit RequirementEvent(int32_t kind, int32_t value = 0);

    // Delivers the event at once through the application's event manager.
    void Send();
    static int32_t GetType(twf::EventManager& events);

    int32_t kind;
    int32_t value;
};
