#pragma once

#include "lumora/core/Timer.h"

#include <cstdint>

namespace gametest {

// Puts a fake microsecond clock under the engine's timer for the life of the object.
class FakeEngineClock {
public:
    explicit FakeEngineClock(uint64_t startMicroseconds) {
        now() = startMicroseconds;
        lumora::os::Timer::setClock(&read);
        // The engine clock is process-wide: an earlier game in this process may have left it stopped.
        while (lumora::os::Timer::isStopped())
            lumora::os::Timer::startTimer();
    }
    ~FakeEngineClock() { lumora::os::Timer::setClock(nullptr); }

    // Moves the clock on and ticks the engine timer, as the device does once per frame.
    void advance(uint64_t milliseconds) {
        now() += milliseconds * 1000;
        lumora::os::Timer::tick();
    }

private:
    static uint64_t& now() {
        static uint64_t microseconds = 0;
        return microseconds;
    }
    static uint64_t read() { return now(); }
};

} // namespace gametest
