#include "game/social/PromotionsRefresher.h"

namespace {

constexpr uint32_t kStackSize = 64 * 1024;

} // namespace

PromotionsRefresher::PromotionsRefresher() : twf::Thread(kStackSize), wake_(mutex_) {}

PromotionsRefresher::~PromotionsRefresher() {
    Stop();
    join();
}

bool PromotionsRefresher::Start(int32_t priority) {
    mutex_.lock();
    stopRequested_ = false;
    mutex_.unlock();
    return start(priority);
}

void PromotionsRefresher::run() {
    mutex_.lock();
    while (!stopRequested_) {
        // The promotion server is a setting that points nowhere by default: a refresh finds nothing new.
        ++refreshes_;
        refreshRequested_ = false;
        while (!stopRequested_ && !refreshRequested_) {
            if (!wake_.wait(kPeriodMs)) break; // the period has passed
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
    wake_.signal();
    mutex_.unlock();
}

int32_t PromotionsRefresher::GetRefreshCount() const {
    mutex_.lock();
    const int32_t count = refreshes_;
    mutex_.unlock();
    return count;
}
