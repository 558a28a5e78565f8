#include "online/tw_social_lib/TWSocialLib_ConnectionChecker.h"

#include "platform/network/Reachability.h"

bool TWSocialLib_ConnectionChecker::isConnected() {
    unsigned flags = 0;
    // A failed query counts as no flags; only "reachable" is looked at.
    if (!platform::readReachabilityFlags(flags)) return false;
    return (flags & platform::kReachabilityReachable) != 0;
}
