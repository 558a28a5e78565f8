#pragma once

#include <cstdint>

// The goal chains of the player. Made on first use by whoever needs it first.
class GoalManager {
public:
    static GoalManager& GetInstance();

    // The player reached a level: goals waiting for it may start.
    void OnLevel(uint32_t level) { level_ = level; }
    uint32_t GetPlayerLevel() const { return level_; }

private:
    GoalManager() = default;
    uint32_t level_ = 1;
};
