#pragma once

#include "core/events/GameEvent.h"

#include <cstdint>
#include <string>

class MonsterInstance;

// An animation event of a monster's model that is neither a sound nor an effect, for the fight scripts.
class MonsterAnimationEvent : public GameEventOf<MonsterAnimationEvent> {
public:
    MonsterAnimationEvent(MonsterInstance* monster, int32_t animation, std::string key)
        : monster(monster), animation(animation), key(std::move(key)) {}

    MonsterInstance* monster;
    // The animation playing when the event came.
    int32_t animation;
    // The whole event name.
    std::string key;
};
