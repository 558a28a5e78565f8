/*
 * Finds a level's unlocks without creating an empty list.
 */
#include "game/data/LevelUnlocks.h"

const std::vector<std::string>* LevelUnlocks::Get(int32_t level) const {
    auto found = unlocks_.find(level);
    return found == unlocks_.end() ? nullptr : &found->second;
}
