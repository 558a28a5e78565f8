/*
 * Keeps sound names and their keys in one ordered map, which is built on the first call of
 * GetInstance.
 */
#include "core/audio/SoundKeyTable.h"

SoundKeyTable& SoundKeyTable::GetInstance() {
    static SoundKeyTable table;
    return table;
}

void SoundKeyTable::Add(const std::string& name, int32_t key) {
    keys_.emplace(name, key);
}

int32_t SoundKeyTable::Find(const std::string& name) const {
    const auto found = keys_.find(name);
    return found == keys_.end() ? kNoKey : found->second;
}
