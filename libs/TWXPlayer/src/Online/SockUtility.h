#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One resolved host: its name and the first IPv4 address of its lookup, in network byte order.
struct HostCacheEntry {
    std::string name;
    int addressLength = 0;
    uint8_t address[4] = {};
};

// The process-wide host lookup of the player client. It never blocks: a name not yet in the cache
// starts a lookup on a thread of its own (one at a time, at most one every 2 seconds) and the caller
// asks again later. Entries are never removed; at most ten names are kept.
namespace SockUtility {

constexpr size_t kMaxHostName = 1024;
constexpr int kCacheEntries = 10;
constexpr uint32_t kLookupIntervalMs = 2000;

// The cached entry, or null while it is unknown, being looked up or refused.
const HostCacheEntry* GetHostByName(const char* name);

// Fills the address of the name; false when it does not resolve. Runs on the lookup thread.
using Resolver = std::function<bool(const std::string& name, uint8_t address[4])>;
// Waits for a running lookup, empties the cache and takes the resolver (empty: the system's).
void Clear(Resolver resolver = Resolver());

} // namespace SockUtility
