#pragma once

#include <optional>

namespace platform {

// The reachability flags of an address, as the system reports them.
enum ReachabilityFlags : unsigned {
    kReachabilityReachable = 2,
};

// Reads the reachability flags of the zero address (any route at all). False when the query fails.
// The real answer: reachable while a network interface other than loopback is up and running.
bool readReachabilityFlags(unsigned& flags);

// Tests replace the answer: flags, or no value for a failing query. resetReachability returns to the
// machine's own answer.
void scriptReachability(std::optional<unsigned> flags);
void resetReachability();

} // namespace platform
