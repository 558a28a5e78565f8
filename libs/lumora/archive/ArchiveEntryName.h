#pragma once

#include "lumora/core/Sorting.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {
namespace io {

// The names of one archive entry: as stored (lower-cased when case is ignored), the look-up key, and the
// directory part up to and including the last '/'.
struct SArchiveEntryName {
    std::string storedName;
    std::string simpleName;
    std::string path;
};

// Splits a stored name at its last '/' (a '/' in first place does not split). Without ignorePaths the
// look-up key is the whole stored name.
SArchiveEntryName splitArchiveName(std::string storedName, bool ignoreCase, bool ignorePaths);

// The look-up key for a name asked for: case folded when ignored; with ignorePaths everything up to the
// last '/' or '\\' goes, unless that separator is the first character.
std::string normalizeArchiveName(const char* name, bool ignoreCase, bool ignorePaths);

// Sorts an archive's entries by their look-up key into exactly the order core::heapsort gives them,
// equal keys included: the heap works on small keys, and each entry is moved once at the end.
template <class Entry> void sortByLookupKey(std::vector<Entry>& entries) {
    struct SKey {
        std::string_view name;
        uint32_t index;
        bool operator<(const SKey& other) const { return name < other.name; }
    };
    if (entries.size() < 2) return;
    std::vector<SKey> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.push_back({entry.simpleName, static_cast<uint32_t>(keys.size())});
    core::heapsort(keys.data(), static_cast<int>(keys.size()));
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const SKey& key : keys)
        sorted.push_back(std::move(entries[key.index]));
    entries.swap(sorted);
}

} // namespace io
} // namespace lumora
