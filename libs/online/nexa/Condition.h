#pragma once

#include <pthread.h>

namespace nexa {

// A POSIX mutex with a condition variable; Wait releases the mutex while it waits.
class Condition {
public:
    Condition();
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    void Lock();
    void Unlock();
    void Signal();
    void Wait();

private:
    pthread_mutex_t mutex_;
    pthread_cond_t condition_;
};

} // namespace nexa
