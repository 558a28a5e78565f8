#include "lumora/video/material/TechniqueMapTables.h"

namespace lumora {
namespace video {

int32_t CTechniqueMapTables::getID(const char* name, uint32_t kind) const {
    if (!name || kind >= ETMK_COUNT) return kNone;
    const auto found = names_[kind].find(name);
    return found == names_[kind].end() ? kNone : found->second;
}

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

void CTechniqueMapTables::setTables(uint32_t rowLength, Tables tables) {
    clearTables();
    groupCount_ = getCount(ETMK_GROUP);
    rows_.assign(size_t(getCount(ETMK_MAP)) * groupCount_, kNone);
    rowLength_ = rowLength;
    int32_t index = 0;
    for (auto& [key, row] : tables) {
        if (key.first < 0 || key.second < 0 || uint32_t(key.second) >= groupCount_ ||
            size_t(key.first) * groupCount_ >= rows_.size())
            continue;
        rows_[size_t(key.first) * groupCount_ + size_t(key.second)] = index++;
        bytes_.insert(bytes_.end(), row.begin(), row.end());
    }
}

void CTechniqueMapTables::clearTables() {
    rows_.clear();
    bytes_.clear();
    rowLength_ = 0;
    groupCount_ = 0;
}

uint8_t CTechniqueMapTables::remap(int32_t map, uint32_t group, int32_t offset, uint8_t techniqueCount,
                                   uint8_t technique) const {
    if (map < 0 || offset < 0 || technique >= techniqueCount || group >= groupCount_) return technique;
    const size_t slot = size_t(map) * groupCount_ + group;
    if (slot >= rows_.size() || rows_[slot] == kNone) return technique;
    const size_t position = size_t(rows_[slot]) * rowLength_ + size_t(offset) + technique;
    if (size_t(offset) + techniqueCount > rowLength_) return technique;
    return bytes_[position];
}

} // namespace video
} // namespace lumora
