#pragma once

#include <cstdint>

namespace nexa {

// The platform client's time: the wall clock's seconds (address refreshes, scope windows) and the
// pause between two update passes. Tests put their own clock in place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowSeconds() = 0;
    virtual void Pause(uint32_t milliseconds) = 0;
};

Clock& GetClock();
// Null puts the wall clock back; the clock must outlive every use.
void SetClock(Clock* clock);

} // namespace nexa
