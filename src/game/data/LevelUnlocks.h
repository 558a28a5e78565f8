/*
 * Keeps item names per level in the order added. The pointer from Get survives later Adds, as map
 * nodes do not move, but not Clear.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What each player level unlocks, from data.bin.
class LevelUnlocks {
public:
    void Add(int32_t level, const std::string& item) { unlocks_[level].push_back(item); }
    const std::vector<std::string>* Get(int32_t level) const;
    void Clear() { unlocks_.clear(); }
    bool IsEmpty() const { return unlocks_.empty(); }

private:
    std::map<int32_t, std::vector<std::string>> unlocks_;
};
