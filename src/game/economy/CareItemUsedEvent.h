#pragma once

#include "core/events/GameEvent.h"

#include <cstdint>
#include <string>

// A care item of the mini shop used on the monster in close-up, for that monster's listeners.
class CareItemUsedEvent : public GameEventOf<CareItemUsedEvent> {
public:
    CareItemUsedEvent(int32_t kind, std::string itemId) : kind(kind), itemId(std::move(itemId)) {}

    int32_t kind;
    std::string itemId;
};
