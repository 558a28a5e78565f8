#pragma once

#include "game/data/CharacterInstance.h"

#include <cstddef>
#include <vector>

class ManagerRegistry;

// The characters of the current gameplay state, updated once per frame unless paused. Characters are
// appended and stay listed until the list is cleared.
class CharacterUpdater {
public:
    explicit CharacterUpdater(ManagerRegistry& managers) : managers_(managers) {}

    void Add(const CharacterInstancePtr& character) { characters_.push_back(character); }
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    // Each character's update in list order; nothing while paused.
    void Update(float seconds);

    void Clear() { characters_.clear(); }
    size_t GetCount() const { return characters_.size(); }

private:
    ManagerRegistry& managers_;
    std::vector<CharacterInstancePtr> characters_;
    bool paused_ = false;
};
