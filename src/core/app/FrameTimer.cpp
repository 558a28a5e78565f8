/*
 * Measures game and real time per frame in milliseconds from a shared timer. Init takes the
 * starting readings, Update turns each new reading into a step, and stops and starts are counted
 * so that Release can undo them. Without a timer, Update, Resume and the stop and start calls do
 * nothing.
 */
#include "core/app/FrameTimer.h"

#include "engine/device/DeviceWrapper.h"

namespace {

time_t systemWallClock() {
    return std::time(nullptr);
}

FrameTimer::WallClock wallClock = &systemWallClock;

} // namespace

void FrameTimer::SetWallClock(WallClock clock) {
    wallClock = clock ? clock : &systemWallClock;
}

bool FrameTimer::Init(DeviceWrapper& device) {
    return Init(device.GetTimer());
}

bool FrameTimer::Init(const boost::intrusive_ptr<lumora::CTimer>& timer) {
    timer_ = timer;
    if (!timer_) return false;
    startTime_ = lastTime_ = timer_->getTime();
    startRealTime_ = lastRealTime_ = timer_->getRealTime();
    elapsed_ = elapsedReal_ = 0;
    return true;
}

void FrameTimer::Update() {
    if (!timer_) return;
    // The virtual time is 32-bit: the step is the unsigned 32-bit difference, so a wrap between two
    // frames still gives the true step.
    const uint32_t now = timer_->getTime();
    elapsed_ = static_cast<uint32_t>(now - static_cast<uint32_t>(lastTime_));
    // Adding the step keeps the total in 64 bits: with low bits 4294967290 and a new reading of
    // 10, the step is 16 and the total passes 2^32.
    lastTime_ += elapsed_;
    const uint64_t realNow = timer_->getRealTime();
    elapsedReal_ = realNow - lastRealTime_;
    lastRealTime_ = realNow;
}

void FrameTimer::Release() {
    if (timer_) {
        // Two stops and one start leave a count of 1, undone here by one start.
        for (; stopsHeld_ > 0; --stopsHeld_)
            timer_->start();
        for (; stopsHeld_ < 0; ++stopsHeld_)
            timer_->stop();
    }
    stopsHeld_ = 0;
    timer_.reset();
}

void FrameTimer::Pause() {
    StopTimer();
    pausedAt_ = wallClock();
}

void FrameTimer::Resume() {
    if (!timer_) return;
    StartTimer();
    const time_t away = wallClock() - pausedAt_;
    // A wall clock set back gives a negative difference and moves nothing; 90 seconds away add
    // 90000 ms.
    if (away > 0) timer_->setTime(timer_->getTime() + static_cast<uint32_t>(away) * 1000u);
}

void FrameTimer::StopTimer() {
    if (!timer_) return;
    timer_->stop();
    ++stopsHeld_;
}

void FrameTimer::StartTimer() {
    if (!timer_) return;
    timer_->start();
    --stopsHeld_;
}
