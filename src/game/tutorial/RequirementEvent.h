#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {
class EventManager;
}

// Advances the goal requirements and tutorial steps waiting for its kind.
struct RequirementEvent : twf::CoreEvent {
    static constexpr const char* kName = "RequirementEvent";

    explicit RequirementEvent(int32_t kind);

    // Delivers the event at once through the application's event manager.
    void Send();
    static int32_t GetType(twf::EventManager& events);

    int32_t kind;
};
