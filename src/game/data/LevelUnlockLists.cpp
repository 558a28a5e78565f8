/*
 * Keeps two ordered unlock lists and picks a name for a player's level; Slot turns kinds 1 and 2
 * into indices 0 and 1.
 */
#include "game/data/LevelUnlockLists.h"

int32_t LevelUnlockLists::Slot(int32_t kind) {
    return kind == kFirstKind || kind == kSecondKind ? kind - kFirstKind : -1;
}

void LevelUnlockLists::Add(int32_t kind, const LevelUnlockEntry& entry) {
    const int32_t slot = Slot(kind);
    if (slot >= 0) lists_[slot].push_back(entry);
}

std::string LevelUnlockLists::GetUnlocked(int32_t kind, uint32_t playerLevel,
                                          const PackReady& packReady) const {
    const int32_t slot = Slot(kind);
    if (slot < 0 || lists_[slot].empty()) return std::string();
    std::string current = lists_[slot].front().name;
    // No early exit, since a later match replaces an earlier one: with minimum levels 1, 10 and 5,
    // level 7 gets the third name. Without a packReady function, entries that need a pack never
    // match.
    for (const LevelUnlockEntry& entry : lists_[slot]) {
        const bool ready = entry.pack.empty() || (packReady && packReady(entry.pack));
        if (ready && playerLevel >= entry.minimumLevel) current = entry.name;
    }
    return current;
}

size_t LevelUnlockLists::GetCount(int32_t kind) const {
    const int32_t slot = Slot(kind);
    return slot < 0 ? 0 : lists_[slot].size();
}

void LevelUnlockLists::Clear() {
    for (std::vector<LevelUnlockEntry>& list : lists_)
        list.clear();
}
