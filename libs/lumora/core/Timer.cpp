/*
 * Computes virtual time as a base plus the scaled span from a start point to the last tick, in one
 * state shared by the whole process. Stopping or changing speed folds the span into the base, and
 * setting the time replaces the base.
 */
#include "lumora/core/Timer.h"

#include "twf/thread/Time.h"

namespace lumora {
namespace os {
namespace {

uint64_t frameworkClock() {
    return static_cast<uint64_t>(twf::getMicroseconds());
}

struct ClockState {
    Timer::MicrosecondClock clock = &frameworkClock;
    uint64_t startMs = 0;
    uint64_t lastTickMs = 0;
    uint32_t virtualBase = 0;
    int32_t stopCount = 0;
    float speed = 1.0f;
    uint32_t tickCount = 0;
};

ClockState state;

// Virtual milliseconds passed between the start and the last tick, scaled in single precision.
uint32_t scaledElapsed() {
    // A span of 500 ms at speed 2 gives 1000.
    const float scaled = static_cast<float>(state.lastTickMs - state.startMs) * state.speed;
    // Written this way, the test also turns a NaN into 0; the next one keeps the cast within
    // range.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(scaled);
}

void restartAtNow() {
    state.startMs = Timer::getTimeMs();
    state.lastTickMs = state.startMs;
}

} // namespace

void Timer::setClock(MicrosecondClock clock) {
    state.clock = clock ? clock : &frameworkClock;
}

uint64_t Timer::getTime() {
    return state.clock();
}

uint64_t Timer::getTimeMs() {
    return getTime() / 1000;
}

void Timer::initTimer() {
    restartAtNow();
}

uint32_t Timer::getVirtualTime() {
    if (state.stopCount != 0) return state.virtualBase;
    return state.virtualBase + scaledElapsed();
}

void Timer::setTime(uint32_t milliseconds) {
    restartAtNow();
    state.virtualBase = milliseconds;
}

void Timer::stopTimer() {
    // Only the outermost stop folds the span in; a nested one just takes the count from -1 to -2.
    if (state.stopCount == 0) state.virtualBase += scaledElapsed();
    --state.stopCount;
}

void Timer::startTimer() {
    // Restarting the span leaves the stopped stretch out of virtual time.
    if (++state.stopCount == 0) restartAtNow();
}

void Timer::setSpeed(float speed) {
    // Read before the speed changes, so time already counted keeps its old scale.
    const uint32_t now = getVirtualTime();
    restartAtNow();
    state.virtualBase = now;
    state.speed = speed < 0.0f ? 0.0f : speed;
}

float Timer::getSpeed() {
    return state.speed;
}

bool Timer::isStopped() {
    return state.stopCount != 0;
}

void Timer::tick() {
    state.lastTickMs = getTimeMs();
    ++state.tickCount;
}

uint32_t Timer::getTickCount() {
    return state.tickCount;
}

} // namespace os

// Construction restarts the shared span, while base, speed and stop count stay as they are.
CTimer::CTimer() {
    os::Timer::initTimer();
}

} // namespace lumora
