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

// A name's first bytes as a number, so that most comparisons need not read the name.
struct SSortKey {
    uint64_t prefix;
    uint32_t index;
};

constexpr int kPrefixBytes = sizeof(uint64_t);

uint64_t prefixOf(std::string_view name) {
    unsigned char bytes[kPrefixBytes] = {};
    std::memcpy(bytes, name.data(), std::min(name.size(), sizeof(bytes)));
    // Written out, the first byte highest, the compiler makes this one load and a byte swap.
    return uint64_t(bytes[0]) << 56 | uint64_t(bytes[1]) << 48 | uint64_t(bytes[2]) << 40 |
           uint64_t(bytes[3]) << 32 | uint64_t(bytes[4]) << 24 | uint64_t(bytes[5]) << 16 |
           uint64_t(bytes[6]) << 8 | uint64_t(bytes[7]);
}

// Orders the keys by prefix, stably, one byte at a time from the last: a byte that is the same in
// every key (a common start, as folder names give) moves nothing and is skipped.
void sortByPrefix(std::vector<SSortKey>& keys) {
    constexpr int kBuckets = 256;
    uint64_t varying = 0;
    for (const SSortKey& key : keys)
        varying |= key.prefix ^ keys.front().prefix;
    std::vector<SSortKey> moved(keys.size());
    for (int byte = 0; byte < kPrefixBytes; ++byte) {
        const int shift = 8 * byte;
        if ((varying >> shift & 0xFF) == 0) continue;
        uint32_t count[kBuckets] = {};
        for (const SSortKey& key : keys)
            ++count[key.prefix >> shift & 0xFF];
        uint32_t start = 0;
        for (uint32_t& bucket : count)
            start += std::exchange(bucket, start);
        for (const SSortKey& key : keys)
            moved[count[key.prefix >> shift & 0xFF]++] = key;
        keys.swap(moved);
    }
}

} // namespace

std::vector<uint32_t> sortArchiveNames(const std::vector<std::string_view>& names) {
    std::vector<SSortKey> keys(names.size());
    for (uint32_t i = 0; i < names.size(); ++i)
        keys[i] = {prefixOf(names[i]), i};
    const auto nameLess = [&names](const SSortKey& a, const SSortKey& b) {
        return names[a.index] < names[b.index];
    };
    if (keys.size() >= 2) sortByPrefix(keys);
    // Keys of one prefix go by their whole names; only there can two names be equal.
    bool repeats = false;
    for (auto first = keys.begin(); first != keys.end();) {
        const auto last = std::find_if(first + 1, keys.end(),
                                       [&](const SSortKey& key) { return key.prefix != first->prefix; });
        if (last - first > 1) {
            std::sort(first, last, nameLess);
            repeats =
                repeats || std::adjacent_find(first, last, [&names](const SSortKey& a, const SSortKey& b) {
                               return names[a.index] == names[b.index];
                           }) != last;
        }
        first = last;
    }
    if (repeats) {
        // Names that repeat take the heap sort's order from the keys in their first order.
        for (uint32_t i = 0; i < names.size(); ++i)
            keys[i] = {0, i};
        core::heapsort(keys.data(), static_cast<int>(keys.size()), nameLess);
    }
    std::vector<uint32_t> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].index;
    return order;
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
