/*
 * Builds a shared/exclusive lock from two counters guarded by one mutex, which is held while the
 * counters are tested or changed, not for the life of a hold. Blocked readers and writers sleep on
 * separate conditions.
 */
#include "twf/thread/ReadWriteLock.h"

#include "twf/thread/SpinLock.h"

namespace twf {

ReadWriteLock::ReadWriteLock() : readers_(mutex_), writer_(mutex_) {}

bool ReadWriteLock::callerIsWriter() const {
    // writerThread_ has meaning only while writeDepth_ is nonzero; callers hold mutex_.
    return writeDepth_ != 0 && pthread_equal(writerThread_, pthread_self());
}

bool ReadWriteLock::lockRead(unsigned int milliseconds) {
    ScopedLock<Mutex> hold(mutex_);
    if (!callerIsWriter()) {
        while (writeDepth_ != 0)
            if (!readers_.wait(milliseconds)) return false;
    }
    ++readHolds_;
    return true;
}

bool ReadWriteLock::lockWrite(unsigned int milliseconds) {
    ScopedLock<Mutex> hold(mutex_);
    if (!callerIsWriter()) {
        // The caller's own read holds count too, so a thread that is not yet the writer must
        // release them first.
        while (readHolds_ != 0 || writeDepth_ != 0)
            if (!writer_.wait(milliseconds)) return false;
        writerThread_ = pthread_self();
    }
    ++writeDepth_;
    return true;
}

bool ReadWriteLock::unlockRead() {
    ScopedLock<Mutex> hold(mutex_);
    --readHolds_;
    // While a write hold remains, the wake-up is left to the last unlockWrite.
    if (readHolds_ == 0 && writeDepth_ == 0) writer_.signal();
    return true;
}

bool ReadWriteLock::unlockWrite() {
    ScopedLock<Mutex> hold(mutex_);
    if (--writeDepth_ == 0) {
        writerThread_ = pthread_t{};
        // One writer at most can enter, but all readers can; those who find the lock taken wait
        // again.
        writer_.signal();
        readers_.broadcast();
    }
    return true;
}

int32_t ReadWriteLock::readHolds() {
    ScopedLock<Mutex> hold(mutex_);
    return readHolds_;
}

int32_t ReadWriteLock::writeDepth() {
    ScopedLock<Mutex> hold(mutex_);
    return writeDepth_;
}

} // namespace twf
