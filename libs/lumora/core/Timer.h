#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

namespace lumora {
namespace os {

// The process-wide clock: real time from the framework's microsecond clock, and a virtual (game) time
// that can be stopped, set and scaled and that advances only when the clock is ticked.
class Timer {
public:
    using MicrosecondClock = uint64_t (*)();

    // Tests install a fake clock; null restores the framework's.
    static void setClock(MicrosecondClock clock);

    static uint64_t getTime();   // real time, microseconds
    static uint64_t getTimeMs(); // real time, milliseconds

    static void initTimer();
    static uint32_t getVirtualTime();
    static void setTime(uint32_t milliseconds);
    static void stopTimer();  // stops nest: each needs its own start
    static void startTimer(); // on a running timer this stops it
    static void setSpeed(float speed);
    static float getSpeed();
    static bool isStopped();
    static void tick();
    static uint32_t getTickCount(); // raised by every tick, wrapping around
};

} // namespace os

// The counted face of the process-wide clock held by the device and the game; it has no state of its own.
class CTimer : public virtual IReferenceCounted {
public:
    CTimer();

    uint64_t getRealTime() const { return os::Timer::getTimeMs(); }
    uint32_t getTime() const { return os::Timer::getVirtualTime(); }
    void setTime(uint32_t milliseconds) { os::Timer::setTime(milliseconds); }
    void stop() { os::Timer::stopTimer(); }
    void start() { os::Timer::startTimer(); }
    void setSpeed(float speed) { os::Timer::setSpeed(speed); }
    float getSpeed() const { return os::Timer::getSpeed(); }
    bool isStopped() const { return os::Timer::isStopped(); }
    void tick() { os::Timer::tick(); }
};

} // namespace lumora
