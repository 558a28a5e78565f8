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

// A look-up key to sort: its first bytes as a number decide most comparisons without reading the name.
struct SArchiveSortKey {
    uint64_t prefix;
    std::string_view name;
    uint32_t index;
};

SArchiveSortKey makeArchiveSortKey(std::string_view name, uint32_t index);

// Puts the keys in exactly the order core::heapsort by name gives them. Where no two names are equal
// every sort gives that order, so a faster one runs; the heap sorts names that repeat.
void sortArchiveKeys(std::vector<SArchiveSortKey>& keys);

// Sorts an archive's entries by their look-up key into exactly the order core::heapsort gives them,
// equal keys included: the sort works on small keys, and each entry is moved once at the end.
template <class Entry> void sortByLookupKey(std::vector<Entry>& entries) {
    if (entries.size() < 2) return;
    std::vector<SArchiveSortKey> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.push_back(makeArchiveSortKey(entry.simpleName, static_cast<uint32_t>(keys.size())));
    sortArchiveKeys(keys);
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const SArchiveSortKey& key : keys)
        sorted.push_back(std::move(entries[key.index]));
    entries.swap(sorted);
}

} // namespace io
} // namespace lumora
