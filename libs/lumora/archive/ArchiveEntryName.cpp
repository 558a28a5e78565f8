#include "lumora/archive/ArchiveEntryName.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace io {
namespace {

void lowerAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Position of the last separator at index 1 or later, or npos.
size_t lastSeparator(const std::string& text, const char* separators) {
    const size_t found = text.find_last_of(separators);
    return found == std::string::npos || found == 0 ? std::string::npos : found;
}

bool nameLess(const SArchiveSortKey& a, const SArchiveSortKey& b) {
    return a.name < b.name;
}

// The same order as nameLess: names hold no zero byte, so a shorter name's zero padding sorts it first.
struct SKeyLess {
    bool operator()(const SArchiveSortKey& a, const SArchiveSortKey& b) const {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return a.name < b.name;
    }
};

} // namespace

SArchiveSortKey makeArchiveSortKey(std::string_view name, uint32_t index) {
    unsigned char bytes[sizeof(uint64_t)] = {};
    std::memcpy(bytes, name.data(), std::min(name.size(), sizeof(bytes)));
    uint64_t prefix = 0;
    for (unsigned char byte : bytes)
        prefix = prefix << 8 | byte;
    return {prefix, name, index};
}

void sortArchiveKeys(std::vector<SArchiveSortKey>& keys) {
    std::vector<SArchiveSortKey> unsorted = keys;
    // A merge sort: numbered names in file order drove the quicksort into its heap fallback.
    std::stable_sort(keys.begin(), keys.end(), SKeyLess());
    const auto equalNames = [](const SArchiveSortKey& a, const SArchiveSortKey& b) {
        return a.name == b.name;
    };
    if (std::adjacent_find(keys.begin(), keys.end(), equalNames) == keys.end()) return;
    keys.swap(unsorted);
    core::heapsort(keys.data(), static_cast<int>(keys.size()), nameLess);
}

SArchiveEntryName splitArchiveName(std::string storedName, bool ignoreCase, bool ignorePaths) {
    if (ignoreCase) lowerAscii(storedName);
    SArchiveEntryName name;
    const size_t slash = lastSeparator(storedName, "/");
    if (slash == std::string::npos) {
        name.simpleName = storedName;
    } else {
        name.path = storedName.substr(0, slash + 1);
        name.simpleName = storedName.substr(slash + 1);
    }
    if (!ignorePaths) name.simpleName = storedName;
    name.storedName = std::move(storedName);
    return name;
}

std::string normalizeArchiveName(const char* name, bool ignoreCase, bool ignorePaths) {
    std::string key = name ? name : "";
    if (ignoreCase) lowerAscii(key);
    if (ignorePaths) {
        const size_t separator = lastSeparator(key, "/\\");
        if (separator != std::string::npos) key.erase(0, separator + 1);
    }
    return key;
}

} // namespace io
} // namespace lumora
