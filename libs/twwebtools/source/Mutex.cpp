/*
 * Forwards to the framework mutex if there is one; otherwise Lock and Unlock do nothing and
 * TryLock succeeds.
 */
#include "twwebtools/Mutex.h"

#include "twf/thread/Mutex.h"

#include <new>

namespace twwt {

Mutex::Mutex() : mutex_(new (std::nothrow) twf::Mutex()) {}

Mutex::~Mutex() = default;

void Mutex::Lock() {
    if (mutex_) mutex_->lock();
}

void Mutex::Unlock() {
    if (mutex_) mutex_->unlock();
}

bool Mutex::TryLock() {
    return !mutex_ || mutex_->tryLock();
}

} // namespace twwt
