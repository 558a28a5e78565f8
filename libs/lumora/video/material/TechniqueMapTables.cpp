/*
 * Hands out ids for map and group names and answers which technique a technique is drawn with.
 * setTables flattens the reader's tables into sorted keys and one byte block, where remap finds a
 * row by binary search. The names must be registered first, since setTables checks a table's ids
 * against the current name counts.
 */
#include "lumora/video/material/TechniqueMapTables.h"

#include <algorithm>
#include <limits>

namespace lumora {
namespace video {

int32_t CTechniqueMapTables::getID(const char* name, uint32_t kind) const {
    if (!name || kind >= ETMK_COUNT) return kNone;
    const auto found = names_[kind].find(name);
    return found == names_[kind].end() ? kNone : found->second;
}

// The new id is the size of the name list, so names get 0, 1, 2 and a repeated name gets its first
// id back.
int32_t CTechniqueMapTables::getOrAddID(uint32_t kind, const std::string& name) {
    if (kind >= ETMK_COUNT) return kNone;
    const auto added = names_[kind].emplace(name, static_cast<int32_t>(namesById_[kind].size()));
    if (added.second) namesById_[kind].push_back(name);
    return added.first->second;
}

uint32_t CTechniqueMapTables::getCount(uint32_t kind) const {
    return kind < ETMK_COUNT ? static_cast<uint32_t>(namesById_[kind].size()) : 0;
}

void CTechniqueMapTables::clearNames(uint32_t kind) {
    if (kind >= ETMK_COUNT) return;
    names_[kind].clear();
    namesById_[kind].clear();
}

void CTechniqueMapTables::setTables(uint32_t rowLength, const Tables& tables) {
    const uint32_t groupCount = getCount(ETMK_GROUP);
    const uint32_t mapCount = getCount(ETMK_MAP);
    std::vector<SMapGroupKey> keys;
    std::vector<uint8_t> bytes;
    keys.reserve(tables.size());
    bytes.reserve(tables.size() * size_t(rowLength));
    for (const auto& [key, row] : tables) {
        // A row of another length would shift the rows after it, because remap computes positions
        // from rowLength_.
        if (key.first < 0 || key.second < 0 || uint32_t(key.first) >= mapCount ||
            uint32_t(key.second) >= groupCount || row.size() != rowLength)
            continue;
        keys.push_back(key);
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    keys_.swap(keys);
    bytes_.swap(bytes);
    rowLength_ = rowLength;
}

void CTechniqueMapTables::clearTables() {
    keys_.clear();
    bytes_.clear();
    rowLength_ = 0;
}

uint8_t CTechniqueMapTables::remap(int32_t map, uint32_t group, int32_t offset, uint8_t techniqueCount,
                                   uint8_t technique) const {
    // Without tables rowLength_ is 0 and the sum is at least 1, so the technique comes back
    // unchanged.
    if (map < 0 || offset < 0 || technique >= techniqueCount || size_t(offset) + techniqueCount > rowLength_)
        return technique;
    if (group > uint32_t(std::numeric_limits<int32_t>::max())) return technique;
    const SMapGroupKey key(map, int32_t(group));
    // setTables copies the keys in std::map order, which keeps them sorted for this search.
    const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (found == keys_.end() || *found != key) return technique;
    const size_t row = size_t(found - keys_.begin());
    // With rows of 5 bytes, row 2, offset 3 and technique 1 read byte 2 * 5 + 3 + 1 = 14.
    return bytes_[row * rowLength_ + size_t(offset) + technique];
}

} // namespace video
} // namespace lumora
