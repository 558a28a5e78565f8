#pragma once
// The player's millisecond clock for an object's span, each reading `StepMs` past the last: the script
// time limit and the tessellation budget end a run after some thousands of steps, not seconds.
#include "plume/base/Clock.h"

#include <cstdint>

namespace testsupport {

template <int64_t StepMs> class SteppingPlayerClock {
public:
    SteppingPlayerClock() { plume::setMillisecondClock(&read); }
    ~SteppingPlayerClock() { plume::setMillisecondClock(nullptr); }
    SteppingPlayerClock(const SteppingPlayerClock&) = delete;
    SteppingPlayerClock& operator=(const SteppingPlayerClock&) = delete;

private:
    static int64_t read() {
        static int64_t now = 0;
        return now += StepMs;
    }
};

} // namespace testsupport
