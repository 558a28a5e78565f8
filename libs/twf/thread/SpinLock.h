#pragma once

#include "twf/thread/ScopedLock.h"

#include <atomic>
#include <cstdint>

namespace twf {

// A lock word that spins briefly, then sleeps a microsecond between attempts. Not recursive, no owner.
class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void lock();
    void unlock();

private:
    std::atomic<int32_t> word_{0};
};

} // namespace twf
