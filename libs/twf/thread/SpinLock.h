#pragma once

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

// Holds a lock for the life of a scope.
template <typename Lock> class ScopedLock {
public:
    explicit ScopedLock(Lock& lock) : lock_(lock) { lock_.lock(); }
    ~ScopedLock() { lock_.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lock& lock_;
};

} // namespace twf
