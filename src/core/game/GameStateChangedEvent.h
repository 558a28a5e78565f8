#pragma once

#include "core/events/GameEvent.h"

#include <cstdint>

// Sent when the Game has changed its gameplay state (kind 0 home island, 1 neighbour visit, 2 random visit).
class GameStateChangedEvent : public GameEventOf<GameStateChangedEvent> {
public:
    GameStateChangedEvent(int32_t kind, bool flag) : kind(kind), flag(flag) {}

    int32_t kind;
    bool flag;
};
