/*
 * Wraps a pthread mutex and ties its locking to a scope, so each way out of the scope unlocks it.
 * A thread must not lock a mutex it already holds.
 */
#pragma once

#include <pthread.h>

namespace zel {

// A POSIX mutex with default attributes.
class ZelMutex {
public:
    ZelMutex() { pthread_mutex_init(&mutex_, nullptr); }
    ~ZelMutex() { pthread_mutex_destroy(&mutex_); }
    ZelMutex(const ZelMutex&) = delete;
    ZelMutex& operator=(const ZelMutex&) = delete;

    void Lock() { pthread_mutex_lock(&mutex_); }
    void Unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

// Holds a mutex for a scope.
class ZelMutexLock {
public:
    explicit ZelMutexLock(ZelMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~ZelMutexLock() { mutex_.Unlock(); }
    ZelMutexLock(const ZelMutexLock&) = delete;
    ZelMutexLock& operator=(const ZelMutexLock&) = delete;

private:
    // Only a reference, so the mutex must outlive the guard.
    ZelMutex& mutex_;
};

} // namespace zel
