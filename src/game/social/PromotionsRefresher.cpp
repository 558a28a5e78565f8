/*
 * Repeats a refresh pass on its own thread and hands the newest result to the frame thread. run
 * alternates between RefreshOnce and a wait that ends with the period, a request that is due, or
 * Stop. The transfers run without the mutex; the flags and the single result slot are changed
 * under it, and TakeFound empties that slot.
 */
#include "game/social/PromotionsRefresher.h"

#include "online/nexa/ConfigAddress.h"
#include "twf/log/Log.h"

// wake_ works with mutex_, which must therefore stay declared before it in the class.
PromotionsRefresher::PromotionsRefresher() : twf::Thread(kStackSize), wake_(mutex_) {}

PromotionsRefresher::~PromotionsRefresher() {
    // The thread uses the members below, so it must have ended before they are destroyed.
    Stop();
    join();
}

bool PromotionsRefresher::Start(int32_t priority) {
    mutex_.lock();
    stopRequested_ = false;
    stopping_ = false;
    mutex_.unlock();
    return start(priority);
}

std::string PromotionsRefresher::ConfigAddress() {
    const std::string host = nexa::ConfigAddress();
    return host.empty() ? host : "https://" + host;
}

void PromotionsRefresher::RefreshOnce() {
    OfflineItemsCache cache(&stopping_);
    cache.FetchItemsUrl(ConfigAddress());
    if (!stopping_) cache.Download();
    ServerPrices found;
    // The cache is read even when the download failed, so the last good copy still yields prices.
    const bool read = OfflineItemsCache::Apply(boost::posix_time::microsec_clock::local_time(), found);
    mutex_.lock();
    if (read) {
        // Replaces a result not yet taken; when the read fails, that older result stays waiting.
        found_ = std::move(found);
        hasFound_ = true;
    }
    lastPass_ = std::chrono::steady_clock::now();
    ++refreshes_;
    mutex_.unlock();
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "Promos refreshed\n");
}

void PromotionsRefresher::run() {
    mutex_.lock();
    while (!stopRequested_) {
        mutex_.unlock();
        RefreshOnce();
        mutex_.lock();
        // Requests made during the pass are dropped, since the pass has just answered them.
        refreshRequested_ = false;
        while (!stopRequested_) {
            if (!wake_.wait(kPeriodMs)) break; // the period has passed
            // A wake without a request comes from Stop, which the loop condition then sees, or has
            // no cause.
            if (!refreshRequested_) continue;
            refreshRequested_ = false;
            // A request 10 minutes after the last pass is dropped; one after 16 minutes starts a
            // pass.
            if (std::chrono::steady_clock::now() - lastPass_ > kEarliestEarlyPass) break;
        }
    }
    mutex_.unlock();
}

void PromotionsRefresher::RequestRefresh() {
    mutex_.lock();
    refreshRequested_ = true;
    wake_.signal();
    mutex_.unlock();
}

void PromotionsRefresher::Stop() {
    mutex_.lock();
    stopRequested_ = true;
    stopping_ = true;
    wake_.signal();
    mutex_.unlock();
}

int32_t PromotionsRefresher::GetRefreshCount() const {
    mutex_.lock();
    const int32_t count = refreshes_;
    mutex_.unlock();
    return count;
}

bool PromotionsRefresher::TakeFound(ServerPrices& found) {
    mutex_.lock();
    const bool waiting = hasFound_;
    if (waiting) found = std::move(found_);
    hasFound_ = false;
    mutex_.unlock();
    return waiting;
}
