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

void SpinLock::unlock() {
    int32_t expected = 1;
    word_.compare_exchange_strong(expected, 0, std::memory_order_seq_cst);
}

} // namespace twf
