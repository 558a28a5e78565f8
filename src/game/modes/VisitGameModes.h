#pragma once

#include "game/modes/GameMode.h"

// A look at another player's island: its world grid file, then the visited island's land tiles from
// the friend's archive, the tile models built and every tile opened, each with its effect and sound.
// A visit never writes its tiles into the player's save.
class VisitGameMode : public GameMode {
public:
    using GameMode::GameMode;
    void LoadStep() override;
    // Until loaded, a frame runs the loading and nothing else.
    void Update(float seconds) override;

    // The island could not be read: the visit loads no further and the home island comes back.
    bool HasGivenUp() const { return givenUp_; }

private:
    // An island the friend manager cannot give reads as one without bought tiles; false for one whose
    // records are damaged.
    bool ReadVisitedIsland();
    // Nothing is saved on the way: the state keeps its save lock until the home island replaces it.
    void GiveUp();

    bool givenUp_ = false;
};

// A visit to a neighbour's island.
class NeighbourVisitGameMode : public VisitGameMode {
public:
    using VisitGameMode::VisitGameMode;
    int32_t GetKind() const override { return 1; }
};

// A visit to a random player's island.
class RandomVisitGameMode : public VisitGameMode {
public:
    using VisitGameMode::VisitGameMode;
    int32_t GetKind() const override { return 2; }
};
