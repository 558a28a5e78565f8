#include "twf/thread/SpinLock.h"

#include "twf/thread/Thread.h"

namespace twf {

namespace {
constexpr int kImmediateRetries = 64;
}

void SpinLock::lock() {
    int32_t expected = 0;
    if (word_.compare_exchange_strong(expected, 1, std::memory_order_seq_cst)) return;
    for (int retry = 1;; ++retry) {
        if (retry > kImmediateRetries) Thread::sleep(0);
        expected = 0;
        if (word_.compare_exchange_strong(expected, 1, std::memory_order_seq_cst)) return;
    }
}

// A plain release store: clearing a word that is already clear changes nothing either.
void SpinLock::unlock() {
    word_.store(0, std::memory_order_release);
}

} // namespace twf
