#pragma once
// What the Flash player's fuzz targets share: the built-in tables made once, and a millisecond clock on
// which each reading is 100 ms on, so that the script time limit and the tessellation budget end an
// input after a few thousand steps, not seconds.
#include "plume/base/Clock.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"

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

class FastPlayerClock {
public:
    FastPlayerClock() { plume::setMillisecondClock(&read); }
    ~FastPlayerClock() { plume::setMillisecondClock(nullptr); }
    FastPlayerClock(const FastPlayerClock&) = delete;
    FastPlayerClock& operator=(const FastPlayerClock&) = delete;

private:
    static constexpr int64_t kStepMs = 100;
    static int64_t read() {
        static int64_t now = 0;
        return now += kStepMs;
    }
};

} // namespace fuzzsupport
