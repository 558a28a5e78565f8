#pragma once

#include "core/input/InputSources.h"
#include "lumora/core/Timer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <ctime>

class DeviceWrapper;

// The per-frame elapsed game (virtual) and real time in milliseconds, over the engine device's timer.
// Its game time since the start is also the gesture clock.
class FrameTimer : public GestureClock {
public:
    using WallClock = time_t (*)();

    // Tests install a fake wall clock (seconds since the epoch); null restores time().
    static void SetWallClock(WallClock clock);

    FrameTimer() = default;
    ~FrameTimer() override { Release(); }
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    bool Init(DeviceWrapper& device);
    bool Init(const boost::intrusive_ptr<lumora::CTimer>& timer);
    void Update();
    void Pause();
    void Resume();
    void StopTimer();
    void StartTimer();
    // Gives the process-wide clock back the stops and starts this timer put on it, so that the next
    // game of the process finds it running.
    void Release();

    uint64_t GetElapsed() const { return elapsed_; }
    uint64_t GetElapsedReal() const { return elapsedReal_; }
    uint64_t GetStartTime() const { return startTime_; }
    uint64_t GetLastTime() const { return lastTime_; }
    float GetGestureSeconds() const override { return static_cast<float>(lastTime_ - startTime_) / 1000.0f; }

private:
    boost::intrusive_ptr<lumora::CTimer> timer_;
    uint64_t startTime_ = 0;
    uint64_t startRealTime_ = 0;
    uint64_t lastTime_ = 0;
    uint64_t lastRealTime_ = 0;
    uint64_t elapsed_ = 0;
    uint64_t elapsedReal_ = 0;
    time_t pausedAt_ = 0;
    // Stops minus starts this timer put on the clock.
    int32_t stopsHeld_ = 0;
};
