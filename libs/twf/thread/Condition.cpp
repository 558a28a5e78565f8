/*
 * Wraps a POSIX condition variable whose waits release the bound mutex while blocked and hold it
 * again on return. A wake-up may be spurious, so callers re-test their predicate in a loop.
 */
#include "twf/thread/Condition.h"

namespace twf {

Condition::Condition(Mutex& mutex) : mutex_(mutex) {
    pthread_cond_init(&condition_, nullptr);
}

Condition::~Condition() {
    pthread_cond_destroy(&condition_);
}

timespec Condition::deadlineFrom(const timeval& now, unsigned int milliseconds) {
    // 1250 ms from tv_usec 900000 gives 1150000 here, so tv_sec grows by 1 + 1 and tv_nsec is
    // 150000000.
    const long long microseconds = now.tv_usec + static_cast<long long>(milliseconds % 1000) * 1000;
    timespec deadline{};
    deadline.tv_sec = now.tv_sec + milliseconds / 1000 + microseconds / 1000000;
    deadline.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    return deadline;
}

bool Condition::wait(unsigned int milliseconds) {
    if (milliseconds == 0) return pthread_cond_wait(&condition_, mutex_.native()) == 0;
    timeval now{};
    gettimeofday(&now, nullptr);
    // The timed wait takes an absolute time, not a duration.
    const timespec deadline = deadlineFrom(now, milliseconds);
    return pthread_cond_timedwait(&condition_, mutex_.native(), &deadline) == 0;
}

void Condition::signal() {
    pthread_cond_signal(&condition_);
}

void Condition::broadcast() {
    pthread_cond_broadcast(&condition_);
}

} // namespace twf
