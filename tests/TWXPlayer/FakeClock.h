/*
 * Replaces PlayerUtility's time source with a counter that moves only through advance, until the
 * destructor passes nullptr. All instances share that counter, so a second one would reset the
 * first.
 */
#pragma once

#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <atomic>
#include <cstdint>

// The player client's millisecond clock, held by the test while the object lives.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 5000000) {
        // Set before the source is installed, so the first reading is already the start time.
        now() = start;
        PlayerUtility::SetTimeSource(&read);
    }
    ~FakeClock() { PlayerUtility::SetTimeSource(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void advance(uint32_t milliseconds) { now() += milliseconds; }
    uint32_t time() const { return now(); }

private:
    static std::atomic<uint32_t>& now() {
        static std::atomic<uint32_t> value{0};
        return value;
    }
    static uint32_t read() { return now(); }
};
