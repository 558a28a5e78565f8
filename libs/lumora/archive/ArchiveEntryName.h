#pragma once

#include "lumora/core/Sorting.h"

#include <algorithm>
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

// Gives the order in which core::heapsort by name puts `names`: position i takes the name at
// order[i]. Where no two names are equal every sort gives that order, so a faster one runs; the heap
// sorts names that repeat.
std::vector<uint32_t> sortArchiveNames(const std::vector<std::string_view>& names);

// Sorts an archive's entries by their look-up key into exactly the order core::heapsort gives them,
// equal keys included: the sort works on the names alone, and the entries then move into place along
// the cycles of the order, each once, without a second table.
template <class Entry> void sortByLookupKey(std::vector<Entry>& entries) {
    // Entries written in order of strictly rising keys are in that order already.
    const auto notRising = [](const Entry& a, const Entry& b) { return !(a.simpleName < b.simpleName); };
    if (std::adjacent_find(entries.begin(), entries.end(), notRising) == entries.end()) return;
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries)
        names.emplace_back(entry.simpleName);
    std::vector<uint32_t> order = sortArchiveNames(names);
    // A done position is marked with its own index.
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        Entry held = std::move(entries[start]);
        uint32_t at = start;
        for (uint32_t from = order[at]; from != start; from = order[at]) {
            entries[at] = std::move(entries[from]);
            order[at] = at;
            at = from;
        }
        entries[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace io
} // namespace lumora
