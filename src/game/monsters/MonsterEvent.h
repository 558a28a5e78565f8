#pragma once

#include "core/events/GameEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class MonsterInstance;

// A change to a monster, for the island states, the close-up and the HUD.
class MonsterEvent : public GameEventOf<MonsterEvent> {
public:
    enum Kind : int32_t {
        XP_CHANGED = 0,
        ADDED = 1,
        EVOLVED = 2,
        LEVEL_RAISED = 3,
        MOVED = 4,
        AI_HELD = 5,
    };

    MonsterEvent(boost::intrusive_ptr<MonsterInstance> monster, int32_t kind);
    ~MonsterEvent() override;
    // Dispatches an event of the kind about the monster.
    static void Send(MonsterInstance* monster, int32_t kind);

    boost::intrusive_ptr<MonsterInstance> monster;
    int32_t kind;
};
