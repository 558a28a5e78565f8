#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace video {

enum E_TECHNIQUE_MAP_NAME_KIND : uint32_t { ETMK_MAP = 0, ETMK_GROUP = 1, ETMK_COUNT = 2 };

// The technique maps read last: map and group names with ids in order of first appearance, and one
// remap row per (map, group) pair that the file named. A row holds a slice per renderer that existed
// when reading began (at the renderer's offset, as long as its technique count); byte t of a slice
// is the technique that technique t is drawn with.
class CTechniqueMapTables {
public:
    static constexpr int32_t kNone = -1;

    using SMapGroupKey = std::pair<int32_t, int32_t>; // map id, group id
    using Tables = std::map<SMapGroupKey, std::vector<uint8_t>>;

    // -1 for a name not read.
    int32_t getID(const char* name, uint32_t kind) const;
    int32_t getOrAddID(uint32_t kind, const std::string& name);
    uint32_t getCount(uint32_t kind) const;
    void clearNames(uint32_t kind);
    // Names by id, for walking every id of a kind.
    const std::vector<std::string>& getNames(uint32_t kind) const { return namesById_[kind]; }

    // Replaces the rows with the tables built by a reader; throws std::bad_alloc, and keeps the rows
    // as they were, when there is no memory for them.
    void setTables(uint32_t rowLength, const Tables& tables);
    void clearTables();
    bool hasTables() const { return rowLength_ != 0; }

    // The remapped technique, or the technique itself when the map, the group or the slice has no
    // entry for it: offset -1, an unknown map or group id, a technique past the slice.
    uint8_t remap(int32_t map, uint32_t group, int32_t offset, uint8_t techniqueCount,
                  uint8_t technique) const;

private:
    std::map<std::string, int32_t> names_[ETMK_COUNT];
    std::vector<std::string> namesById_[ETMK_COUNT];
    // The pairs the file named, in key order; the row of keys_[i] is row i of bytes_. Only named pairs
    // get an entry: maps x groups can reach billions.
    std::vector<SMapGroupKey> keys_;
    std::vector<uint8_t> bytes_;
    uint32_t rowLength_ = 0;
};

} // namespace video
} // namespace lumora
