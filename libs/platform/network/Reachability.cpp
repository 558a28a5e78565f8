/*
 * Answers whether the machine has a network, from its list of interfaces or from an answer a test
 * has put in its place. `scripted` chooses the source at each read, so a script holds until it is
 * replaced or reset. No packet is sent: an interface that is up counts even if nothing answers
 * beyond it.
 */
#include "platform/network/Reachability.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {
namespace {

enum class ReachabilityAnswer { Machine, Flags, Failure };

std::atomic<ReachabilityAnswer> scripted{ReachabilityAnswer::Machine};
std::atomic<unsigned> scriptedFlags{0};

bool machineFlags(unsigned& flags) {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    flags = 0;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        const unsigned state = entry->ifa_flags;
        // An entry may come without an address, so the pointer is tested before its family.
        const bool carriesAddress = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET ||
                                                        entry->ifa_addr->sa_family == AF_INET6);
        if (carriesAddress && (state & IFF_UP) && (state & IFF_RUNNING) && !(state & IFF_LOOPBACK))
            flags |= kReachabilityReachable;
    }
    freeifaddrs(interfaces);
    return true;
}

} // namespace

bool readReachabilityFlags(unsigned& flags) {
    switch (scripted.load()) {
    case ReachabilityAnswer::Flags:
        flags = scriptedFlags;
        return true;
    case ReachabilityAnswer::Failure:
        flags = 0;
        return false;
    case ReachabilityAnswer::Machine:
        break;
    }
    return machineFlags(flags);
}

void scriptReachability(std::optional<unsigned> flags) {
    // The flags go in before the mode, so a thread that sees the switch to `Flags` does not read
    // the value from before it.
    scriptedFlags = flags.value_or(0);
    scripted = flags ? ReachabilityAnswer::Flags : ReachabilityAnswer::Failure;
}

void resetReachability() {
    scripted = ReachabilityAnswer::Machine;
}

} // namespace platform
