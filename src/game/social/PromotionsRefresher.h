#pragma once

#include "game/social/OfflineItemsCache.h"
#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

// Refreshes the shop's server prices and promotions on a thread of its own: a pass at start, then
// every 30 minutes, and early when asked once 15 minutes have passed since the last one. A pass
// fetches and reads; what it found waits for the frame thread, which applies it.
class PromotionsRefresher : public twf::Thread {
public:
    static constexpr uint32_t kPeriodMs = 30 * 60 * 1000;
    // The thread's stack: what a pass parses is bounded to fit it.
    static constexpr uint32_t kStackSize = 64 * 1024;
    static constexpr std::chrono::minutes kEarliestEarlyPass{15};

    PromotionsRefresher();
    ~PromotionsRefresher() override;

    // Starts the thread with the stop request cleared (the thread can run again after a stop).
    bool Start(int32_t priority);
    void run() override;
    // One pass: the configuration, the download, the cache read; logs "Promos refreshed".
    void RefreshOnce();
    // Wakes the thread for an early refresh.
    void RequestRefresh();
    // Asks the thread to end, a transfer that runs included; the owner joins it.
    void Stop();
    int32_t GetRefreshCount() const;
    // The prices and promotions of the last pass that the frame thread has not taken yet.
    bool TakeFound(ServerPrices& found);

    // The configuration endpoint of the settings as an HTTPS address; empty when none is set.
    static std::string ConfigAddress();

private:
    mutable twf::Mutex mutex_;
    twf::Condition wake_;
    bool stopRequested_ = false;
    std::atomic<bool> stopping_{false}; // the same request, for a pass that runs unlocked
    bool refreshRequested_ = false;
    int32_t refreshes_ = 0;
    std::chrono::steady_clock::time_point lastPass_;
    bool hasFound_ = false;
    ServerPrices found_;
};
