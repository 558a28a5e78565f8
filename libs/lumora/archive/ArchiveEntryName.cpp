#include "lumora/archive/ArchiveEntryName.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

} // namespace

SArchiveSortKey makeArchiveSortKey(std::string_view name, uint32_t index) {
    unsigned char bytes[sizeof(uint64_t)] = {};
    std::memcpy(bytes, name.data(), std::min(name.size(), sizeof(bytes)));
    uint64_t prefix = 0;
    for (unsigned char byte : bytes)
        prefix = prefix << 8 | byte;
    return {prefix, name, index};
}

// Orders the keys by prefix, stably, one byte at a time from the last: a pass whose byte is the same in
// every key (a common start, as folder names give) moves nothing and is skipped.
void sortByPrefix(std::vector<SArchiveSortKey>& keys) {
    constexpr int kBytes = sizeof(uint64_t);
    constexpr int kBuckets = 256;
    std::vector<uint32_t> counts(kBytes * kBuckets);
    for (const SArchiveSortKey& key : keys)
        for (int byte = 0; byte < kBytes; ++byte)
            ++counts[byte * kBuckets + (key.prefix >> (8 * byte) & 0xFF)];
    std::vector<SArchiveSortKey> moved(keys.size());
    for (int byte = 0; byte < kBytes; ++byte) {
        uint32_t* const count = counts.data() + byte * kBuckets;
        if (count[keys.front().prefix >> (8 * byte) & 0xFF] == keys.size()) continue;
        uint32_t start = 0;
        for (int bucket = 0; bucket < kBuckets; ++bucket)
            start += std::exchange(count[bucket], start);
        for (const SArchiveSortKey& key : keys)
            moved[count[key.prefix >> (8 * byte) & 0xFF]++] = key;
        keys.swap(moved);
    }
}

void sortArchiveKeys(std::vector<SArchiveSortKey>& keys) {
    if (keys.size() < 2) return;
    sortByPrefix(keys);
    // Keys of one prefix go by their whole names; only there can two names be equal.
    bool repeats = false;
    for (auto first = keys.begin(); first != keys.end();) {
        const auto last = std::find_if(
            first + 1, keys.end(), [&](const SArchiveSortKey& key) { return key.prefix != first->prefix; });
        if (last - first > 1) {
            std::sort(first, last, nameLess);
            repeats = repeats ||
                      std::adjacent_find(first, last, [](const SArchiveSortKey& a, const SArchiveSortKey& b) {
                          return a.name == b.name;
                      }) != last;
        }
        first = last;
    }
    if (!repeats) return;
    // Names that repeat take the heap sort's order from the keys in their first order.
    std::vector<SArchiveSortKey> unsorted(keys.size());
    for (const SArchiveSortKey& key : keys)
        unsorted[key.index] = key;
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
