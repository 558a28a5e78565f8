#pragma once

#include "twf/thread/Condition.h"
#include "twf/thread/Mutex.h"

#include <cstdint>
#include <pthread.h>

namespace twf {

// Shared readers and one re-entrant writer. Writers get no preference: a reader enters whenever no
// write hold exists. The writer may take read holds too, which count like any other reader's.
class ReadWriteLock {
public:
    ReadWriteLock();
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    // Time-out in milliseconds for each wait, 0 = none; false when a wait failed (nothing taken).
    bool lockRead(unsigned int milliseconds = 0);
    bool lockWrite(unsigned int milliseconds = 0);
    bool unlockRead();
    bool unlockWrite();

    int32_t readHolds();
    int32_t writeDepth();

private:
    bool callerIsWriter() const;

    Mutex mutex_;
    Condition readers_;
    Condition writer_;
    int32_t readHolds_ = 0;
    int32_t writeDepth_ = 0;
    pthread_t writerThread_{};
};

// Holds a lock shared for the life of a scope.
class ScopedReadLock {
public:
    explicit ScopedReadLock(ReadWriteLock& lock) : lock_(lock) { lock_.lockRead(); }
    ~ScopedReadLock() { lock_.unlockRead(); }
    ScopedReadLock(const ScopedReadLock&) = delete;
    ScopedReadLock& operator=(const ScopedReadLock&) = delete;

private:
    ReadWriteLock& lock_;
};

// Holds a lock exclusively for the life of a scope.
class ScopedWriteLock {
public:
    explicit ScopedWriteLock(ReadWriteLock& lock) : lock_(lock) { lock_.lockWrite(); }
    ~ScopedWriteLock() { lock_.unlockWrite(); }
    ScopedWriteLock(const ScopedWriteLock&) = delete;
    ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

private:
    ReadWriteLock& lock_;
};

} // namespace twf
