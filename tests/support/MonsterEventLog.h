/*
 * Records the kind of each dispatched MonsterEvent by staying registered with the global
 * dispatcher from construction to destruction.
 */
#pragma once

#include "core/events/EventDispatcher.h"
#include "game/monsters/MonsterEvent.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// The kinds of the monster events dispatched while it lives, in order.
class MonsterEventLog {
public:
    MonsterEventLog() { EventDispatcher::GetInstance().AddListener(MonsterEvent::Type(), listener_); }
    ~MonsterEventLog() { EventDispatcher::GetInstance().RemoveListener(MonsterEvent::Type(), listener_); }
    // The delegate holds this object's address, so a copy's listener would still write to the
    // original.
    MonsterEventLog(const MonsterEventLog&) = delete;
    MonsterEventLog& operator=(const MonsterEventLog&) = delete;

    std::vector<int32_t> kinds;

private:
    void OnEvent(MonsterEvent* event) { kinds.push_back(event->kind); }

    GameEventListenerPtr listener_ = MakeGameEventDelegate(this, &MonsterEventLog::OnEvent);
};

} // namespace testsupport
