#pragma once

#include <cstdint>

// Timers that refresh online data: 1 every 30 minutes, 2 and 3 every 10 minutes, 4 at the end of the
// running promotion. A timer runs out, counts its firing and starts again. The Game holds them.
class RefreshScheduler {
public:
    static constexpr int kTimerCount = 4;
    // The timers by id: the social refresh, the two short refreshes and the promotion's end.
    static constexpr int32_t kSocialRefreshTimer = 1;
    static constexpr int32_t kFirstShortRefreshTimer = 2;
    static constexpr int32_t kSecondShortRefreshTimer = 3;
    static constexpr int32_t kPromotionEndTimer = 4;

    void Init();
    void Update(int32_t elapsedMs);
    // Starts timer `id` (1 to 4) with the period.
    void SetTimer(int32_t id, int64_t periodMs);
    void FireDueTimers();
    int32_t GetFiredCount(int32_t id) const;
    // The period of an active timer; 0 for one never set.
    int64_t GetTimerPeriod(int32_t id) const;

private:
    struct Entry {
        bool active = false;
        int64_t periodMs = 0;
        int64_t remainingMs = 0;
        int32_t fired = 0;
    };
    Entry timers_[kTimerCount];
};
