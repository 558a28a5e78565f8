/*
 * Builds a shared lock from two counts under a mutex. The mutex is held just to test or change the
 * counts, never while sleeping or while the caller works, so holders can always get in to unlock.
 */
#include "zel/core/ZelRWLock.h"

#include "zel/core/ZelTime.h"

namespace zel {

void ZelRWLock::LockRead() {
    for (;;) {
        mutex_.Lock();
        if (writers_ == 0) {
            ++readers_;
            mutex_.Unlock();
            return;
        }
        mutex_.Unlock();
        SleepMilliseconds(1);
    }
}

void ZelRWLock::UnlockRead() {
    ZelMutexLock hold(mutex_);
    --readers_;
}

void ZelRWLock::LockWrite() {
    for (;;) {
        mutex_.Lock();
        if (writers_ == 0 && readers_ == 0) {
            writers_ = 1;
            mutex_.Unlock();
            return;
        }
        mutex_.Unlock();
        SleepMilliseconds(1);
    }
}

void ZelRWLock::UnlockWrite() {
    ZelMutexLock hold(mutex_);
    --writers_;
}

} // namespace zel
