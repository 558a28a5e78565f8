/*
 * Resolves host names on a background thread and serves the results from a small fixed cache.
 * GetHostByName answers from the cache or starts lookUp and returns null, and lookUp stores its
 * result for a later call to find. Both work on the one Cache object under its mutex, and the
 * running flag keeps lookups to one at a time.
 */
#include "TWXPlayer/src/Online/SockUtility.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <array>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <thread>

namespace SockUtility {
namespace {

// The hints limit the answer to IPv4, which makes the cast to sockaddr_in valid. The four bytes
// are copied out before freeaddrinfo releases the list.
bool systemResolver(const std::string& name, uint8_t address[4]) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    const auto* first = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address, &first->sin_addr, sizeof first->sin_addr);
    freeaddrinfo(found);
    return true;
}

// Everything the lookup thread and the callers share; entries below the count are complete and
// never change again, so a returned pointer needs no lock.
struct Cache {
    std::mutex mutex;
    std::array<HostCacheEntry, kCacheEntries> entries;
    int count = 0;
    bool running = false;
    bool started = false;
    uint32_t lastStartMs = 0;
    std::thread lookup;
    Resolver resolver = systemResolver;

    // A lookup still running at the process's end is waited for: a thread left joinable at exit
    // aborts the process.
    ~Cache() {
        if (lookup.joinable()) lookup.join();
    }
};

Cache& cache() {
    static Cache instance;
    return instance;
}

void lookUp(std::string name, Resolver resolver) {
    HostCacheEntry entry;
    // Resolving can take long, so it happens before the mutex is taken; callers are not held up
    // meanwhile.
    const bool found = resolver(name, entry.address);
    Cache& shared = cache();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // A failed lookup, or one that finds the cache full, stores nothing, so asking for that name
    // again starts another lookup.
    if (found && shared.count < kCacheEntries) {
        entry.name = std::move(name);
        entry.addressLength = sizeof entry.address;
        shared.entries[shared.count++] = std::move(entry);
    }
    shared.running = false;
}

} // namespace

const HostCacheEntry* GetHostByName(const char* name) {
    if (!name || !*name || std::strlen(name) > kMaxHostName) {
        PlayerUtility::Log("SockUtility::GetHostByName server name invalid:%s.\n", name);
        return nullptr;
    }
    Cache& shared = cache();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Tested before the cache search, so while a lookup runs even a cached name gets null.
    if (shared.running) {
        PlayerUtility::Log("SockUtility::GetHostByName he gethostbyname thread is running.\n");
        return nullptr;
    }
    for (int i = 0; i < shared.count; ++i) {
        if (shared.entries[i].name != name) continue;
        PlayerUtility::Log("SockUtility::GetHostByName The gethostbyname thread is running.\n");
        return &shared.entries[i];
    }
    const uint32_t now = PlayerUtility::GetTimeMs();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    if (shared.started && now - shared.lastStartMs < kLookupIntervalMs) return nullptr;
    PlayerUtility::Log("SockUtility::GetHostByName start get server:%s.\n", name);
    shared.started = true;
    shared.lastStartMs = now;
    shared.running = true;
    // The previous lookup has cleared its flag and is ending, so this join is short.
    if (shared.lookup.joinable()) shared.lookup.join();
    try {
        shared.lookup = std::thread(lookUp, std::string(name), shared.resolver);
    } catch (const std::system_error& error) {
        PlayerUtility::Log("SockUtility::GetHostByName pthread_create failed:%d.\n", error.code().value());
        // Without this reset every later call would stop at the running test. The start time
        // stays, so a retry waits out the interval too.
        shared.running = false;
    }
    return nullptr;
}

void Clear(Resolver resolver) {
    Cache& shared = cache();
    std::thread finishing;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        // The thread is moved out under the lock but joined without it, because lookUp needs the
        // mutex to finish; joining while holding it would deadlock. Entries handed out earlier are
        // emptied below.
        finishing = std::move(shared.lookup);
    }
    if (finishing.joinable()) finishing.join();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.entries = {};
    shared.count = 0;
    shared.running = false;
    shared.started = false;
    shared.resolver = resolver ? std::move(resolver) : Resolver(systemResolver);
}

} // namespace SockUtility
