#pragma once

#include "game/modes/GameMode.h"

// The player's home island.
class MainWorldGameMode : public GameMode {
public:
    using GameMode::GameMode;
    int32_t GetKind() const override { return 0; }
    // The island is read from the save, when there is one, before the state counts as loaded.
    void LoadStep() override;
};
