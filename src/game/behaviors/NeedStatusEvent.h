#pragma once

#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class MonsterInstance;
class NeedInstance;
namespace twf {
class EventManager;
}

namespace game::modes::events {

// Tells the goals, the tutorial and the scripts that a need waits (0), runs (1), finished (2) or was
// aborted (3). It holds references, so it is only ever sent at once.
struct NeedStatusEvent : twf::CoreEvent {
    static constexpr const char* kName = "game::modes::events::NeedStatusEvent";

    NeedStatusEvent(MonsterInstance* monster, NeedInstance* need, int32_t state);
    ~NeedStatusEvent();
    NeedStatusEvent(const NeedStatusEvent&) = delete;
    NeedStatusEvent& operator=(const NeedStatusEvent&) = delete;

    // Delivers the event at once; true when a receiver consumed it.
    bool Send();
    static int32_t GetType(twf::EventManager& events);
    // The name of the state, empty for one that is none.
    static const char* StateName(int32_t state);

    boost::intrusive_ptr<MonsterInstance> monster;
    boost::intrusive_ptr<NeedInstance> need;
    int32_t state;
};

static_assert(sizeof(NeedStatusEvent) <= twf::CoreEvent::kMaxSize, "an event record is at most 128 bytes");

} // namespace game::modes::events
