#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {
class EventManager;
}

// Posted when a game alert goes away: which alert (its tag) and which button took it away.
struct MessageBoxEvent : twf::CoreEvent {
    static constexpr const char* kName = "MessageBoxEvent";

    int32_t tag;
    int32_t button;

    // The type number in the manager, registered there on first use.
    static int32_t GetType(twf::EventManager& events);
};
static_assert(sizeof(MessageBoxEvent) == 12, "the message-box record is 12 bytes");
