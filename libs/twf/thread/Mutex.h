#pragma once

#include "twf/thread/ScopedLock.h"

#include <pthread.h>

namespace twf {

// A POSIX mutex; kind 1 makes it recursive (the owner may lock again and unlocks as often).
class Mutex {
public:
    static constexpr int kRecursive = 1;

    explicit Mutex(int kind = 0);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();
    bool tryLock(); // true when taken without waiting

    pthread_mutex_t* native() { return &mutex_; }

private:
    pthread_mutex_t mutex_;
};

} // namespace twf
