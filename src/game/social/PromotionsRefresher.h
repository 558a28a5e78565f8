#pragma once

#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <cstdint>

// Refreshes the shop's promotions every 30 minutes on a thread of its own, or earlier when asked.
class PromotionsRefresher : public twf::Thread {
public:
    static constexpr uint32_t kPeriodMs = 30 * 60 * 1000;

    PromotionsRefresher();
    ~PromotionsRefresher() override;

    // Starts the thread with the stop request cleared (the thread can run again after a stop).
    bool Start(int32_t priority);
    void run() override;
    // Wakes the thread for an early refresh.
    void RequestRefresh();
    // Asks the thread to end; the owner joins it.
    void Stop();
    int32_t GetRefreshCount() const;

private:
    mutable twf::Mutex mutex_;
    twf::Condition wake_;
    bool stopRequested_ = false;
    bool refreshRequested_ = false;
    int32_t refreshes_ = 0;
};
