#pragma once

#include "twf/thread/Mutex.h"

#include <ctime>
#include <pthread.h>
#include <sys/time.h>

namespace twf {

// A condition variable bound to one mutex, which the caller holds around wait().
class Condition {
public:
    explicit Condition(Mutex& mutex);
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    // Time-out in milliseconds, 0 = none. True when woken, false on time-out or platform error.
    bool wait(unsigned int milliseconds);
    void signal();
    void broadcast();

    // The deadline `milliseconds` after the wall-clock time `now`, whole seconds carried.
    static timespec deadlineFrom(const timeval& now, unsigned int milliseconds);

private:
    Mutex& mutex_;
    pthread_cond_t condition_;
};

} // namespace twf
