#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of a level-unlock list: the name answered once the player reaches it, the content pack
// it needs (empty: none) and the player level from which it applies.
struct LevelUnlockEntry {
    std::string name;
    std::string pack;
    uint32_t minimumLevel = 0;
};

// The two level-unlock lists the game database fills: each answers with its last entry, in list
// order, that the player has reached.
class LevelUnlockLists {
public:
    static constexpr int32_t kFirstKind = 1;
    static constexpr int32_t kSecondKind = 2;
    // Whether the named pack is ready to use; an empty name always is.
    using PackReady = std::function<bool(const std::string& pack)>;

    // Appends to the list of the kind; another kind is ignored.
    void Add(int32_t kind, const LevelUnlockEntry& entry);
    // The name of the last entry of the kind's list whose pack is ready and whose level the player has;
    // the first entry's name when none is; empty for another kind or an empty list.
    std::string GetUnlocked(int32_t kind, uint32_t playerLevel, const PackReady& packReady) const;
    // The entries of the kind's list; 0 for another kind.
    size_t GetCount(int32_t kind) const;
    void Clear();

private:
    static constexpr int32_t kKinds = 2;
    // The slot of the kind's list; -1 for another kind.
    static int32_t Slot(int32_t kind);

    std::vector<LevelUnlockEntry> lists_[kKinds];
};
