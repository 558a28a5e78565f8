/*
 * Resolves host names on background threads and keeps the first four results for the whole
 * process. startLookup() starts a thread running lookUp(), which resolves without the lock, then
 * adds its entry and clears the caller's flag under it; find() reads the entries under the same
 * lock. Ended threads are joined at the next startLookup(), the rest by clear() or when the
 * process ends.
 */
#include "online/twlive/TWLiveManager/HostCache.h"

#include "twf/log/Log.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace twlive::hostcache {
namespace {

struct Entry {
    std::string name;
    Address address;
};

bool systemResolve(const std::string& name, Address& address) {
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid. The first address
    // found is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address.bytes, &ipv4->sin_addr, sizeof address.bytes);
    freeaddrinfo(found);
    return true;
}

struct Lookup {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> running;
};

struct Cache {
    std::mutex lock;
    Entry entries[kEntries];
    size_t added = 0;
    Resolver resolver;
    std::vector<Lookup> lookups;

    // A std::thread destroyed while still joinable ends the process, so the threads are joined
    // before the members go.
    ~Cache() { joinAll(); }

    void joinAll() {
        std::vector<Lookup> started;
        {
            std::lock_guard<std::mutex> hold(lock);
            // The threads are taken out under the lock but joined without it, because each needs
            // the lock to finish.
            started.swap(lookups);
        }
        for (Lookup& lookup : started)
            lookup.thread.join();
    }

    // Joins the threads that have ended (their flag is clear once they no longer need the lock).
    void joinEnded() {
        // The caller holds the lock. A flag is cleared under that lock, so a thread seen as ended
        // has already released it and the join is short.
        for (auto it = lookups.begin(); it != lookups.end();) {
            if (it->running->load(std::memory_order_acquire)) {
                ++it;
                continue;
            }
            it->thread.join();
            it = lookups.erase(it);
        }
    }
};

Cache& cache() {
    static Cache shared;
    return shared;
}

// The resolver is this thread's own copy, so setResolver() affects only lookups started later.
void lookUp(std::string name, Resolver resolver, std::shared_ptr<std::atomic<bool>> running) {
    Address address;
    const bool resolved = resolver ? resolver(name, address) : systemResolve(name, address);
    Cache& shared = cache();
    std::lock_guard<std::mutex> hold(shared.lock);
    // Once four entries are in, a further result is dropped and find() keeps answering false for
    // that name.
    if (resolved && shared.added < kEntries) {
        shared.entries[shared.added] = Entry{name, address};
        ++shared.added;
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "GetHostByName() - Add %s \n", name.c_str());
    }
    // Cleared last, so whoever sees the flag clear can already find the entry, if one was added.
    running->store(false, std::memory_order_release);
}

} // namespace

void setResolver(Resolver resolver) {
    std::lock_guard<std::mutex> hold(cache().lock);
    cache().resolver = std::move(resolver);
}

bool find(const std::string& name, Address& address) {
    Cache& shared = cache();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (size_t i = 0; i < shared.added; ++i) {
        if (shared.entries[i].name != name) continue;
        address = shared.entries[i].address;
        return true;
    }
    return false;
}

bool startLookup(const std::string& name, const std::shared_ptr<std::atomic<bool>>& running) {
    // A refused name leaves the flag as it was.
    if (name.empty() || name.size() > kMaxName) return false;
    Cache& shared = cache();
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.joinEnded();
    running->store(true, std::memory_order_release);
    shared.lookups.push_back(Lookup{std::thread(lookUp, name, shared.resolver, running), running});
    return true;
}

void clear() {
    Cache& shared = cache();
    // joinAll() takes the lock itself, and the mutex is not recursive, so this comes before the
    // lock is held here.
    shared.joinAll();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (Entry& entry : shared.entries)
        entry = Entry{};
    shared.added = 0;
}

} // namespace twlive::hostcache
