#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The player client's process-wide host cache, shared by both twins: four entries, never removed.
// A name not yet known is looked up on a short-lived thread of its own; the thread publishes its
// entry under the cache's lock and reports the end through a flag it shares with its socket, so a
// socket that went away meanwhile is never touched.
namespace twlive::hostcache {

constexpr size_t kEntries = 4;
constexpr size_t kMaxName = 1023;

struct Address {
    uint8_t bytes[4] = {}; // IPv4, network order
};

// Fills the address of the name; false when it does not resolve. Runs on the lookup thread.
using Resolver = std::function<bool(const std::string& name, Address& address)>;

// The resolver lookups use from now on; empty puts the system's back.
void setResolver(Resolver resolver);

// The entry of the name, when one was added.
bool find(const std::string& name, Address& address);

// Starts a lookup thread for the name; the flag is set while it runs. False when none started.
bool startLookup(const std::string& name, const std::shared_ptr<std::atomic<bool>>& running);

// Waits for the running lookups and empties the cache, its count of entries added included.
void clear();

} // namespace twlive::hostcache
