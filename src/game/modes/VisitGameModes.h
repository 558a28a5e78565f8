#pragma once

#include "game/modes/GameMode.h"

// A visit to a neighbour's island.
class NeighbourVisitGameMode : public GameMode {
public:
    using GameMode::GameMode;
    int32_t GetKind() const override { return 1; }
};

// A visit to a random player's island.
class RandomVisitGameMode : public GameMode {
public:
    using GameMode::GameMode;
    int32_t GetKind() const override { return 2; }
};
