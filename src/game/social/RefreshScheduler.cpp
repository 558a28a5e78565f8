/*
 * Counts timers down by the elapsed milliseconds given to Update. Nothing is called back: a firing
 * shows only as a higher GetFiredCount. Init starts timers 1 to 3, while timer 4 stays inactive
 * until SetTimer gives it a period.
 */
#include "game/social/RefreshScheduler.h"

namespace {

constexpr int64_t kSocialRefreshMs = 1800000;
constexpr int64_t kShortRefreshMs = 600000;

} // namespace

void RefreshScheduler::Init() {
    SetTimer(kSocialRefreshTimer, kSocialRefreshMs);
    SetTimer(kFirstShortRefreshTimer, kShortRefreshMs);
    SetTimer(kSecondShortRefreshTimer, kShortRefreshMs);
}

void RefreshScheduler::SetTimer(int32_t id, int64_t periodMs) {
    if (id < 1 || id > kTimerCount) return;
    Entry& entry = timers_[id - 1];
    entry.active = true;
    // Setting a running timer restarts its countdown but keeps its fired count.
    entry.periodMs = entry.remainingMs = periodMs;
}

void RefreshScheduler::Update(int32_t elapsedMs) {
    for (Entry& entry : timers_) {
        if (!entry.active) continue;
        entry.remainingMs -= elapsedMs;
        if (entry.remainingMs > 0) continue;
        ++entry.fired;
        // Overshoot is dropped: a 600000 ms timer given one step of 1300000 fires once and has
        // 600000 left.
        entry.remainingMs = entry.periodMs;
    }
}

void RefreshScheduler::FireDueTimers() {
    for (Entry& entry : timers_) {
        if (!entry.active) continue;
        ++entry.fired;
        entry.remainingMs = entry.periodMs;
    }
}

int32_t RefreshScheduler::GetFiredCount(int32_t id) const {
    return id >= 1 && id <= kTimerCount ? timers_[id - 1].fired : 0;
}

int64_t RefreshScheduler::GetTimerPeriod(int32_t id) const {
    return id >= 1 && id <= kTimerCount && timers_[id - 1].active ? timers_[id - 1].periodMs : 0;
}
