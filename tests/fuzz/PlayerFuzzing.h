#pragma once
// What the Flash player's fuzz targets share: the built-in tables made once, and a millisecond clock on
// which each reading is 100 ms on, so that the script time limit and the tessellation budget end an
// input after a few thousand steps, not seconds.
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "support/SteppingPlayerClock.h"

#include <cstdint>

namespace fuzzsupport {

inline void buildPlayerTablesOnce() {
    static const bool built = [] {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        return true;
    }();
    (void)built;
}

using FastPlayerClock = testsupport::SteppingPlayerClock<100>;

} // namespace fuzzsupport
