#pragma once

#include "zel/core/ZelMutex.h"

namespace zel {

// Readers share, one writer excludes everyone; waiting sleeps 1 ms a round. Not reentrant, not fair.
class ZelRWLock {
public:
    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

private:
    int readers_ = 0;
    int writers_ = 0;
    ZelMutex mutex_;
};

class ZelReadLock {
public:
    explicit ZelReadLock(ZelRWLock& lock) : lock_(lock) { lock_.LockRead(); }
    ~ZelReadLock() { lock_.UnlockRead(); }
    ZelReadLock(const ZelReadLock&) = delete;
    ZelReadLock& operator=(const ZelReadLock&) = delete;

private:
    ZelRWLock& lock_;
};

class ZelWriteLock {
public:
    explicit ZelWriteLock(ZelRWLock& lock) : lock_(lock) { lock_.LockWrite(); }
    ~ZelWriteLock() { lock_.UnlockWrite(); }
    ZelWriteLock(const ZelWriteLock&) = delete;
    ZelWriteLock& operator=(const ZelWriteLock&) = delete;

private:
    ZelRWLock& lock_;
};

} // namespace zel
