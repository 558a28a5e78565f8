/*
 * Wraps a pthread mutex whose type is fixed at construction.
 */
#include "twf/thread/Mutex.h"

namespace twf {

Mutex::Mutex(int kind) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Any kind other than kRecursive gives the default type, which its owner must not lock again.
    pthread_mutexattr_settype(&attributes,
                              kind == kRecursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
    pthread_mutex_init(&mutex_, &attributes);
    // The mutex stays valid without the attributes it was initialised from.
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() {
    pthread_mutex_destroy(&mutex_);
}

void Mutex::lock() {
    pthread_mutex_lock(&mutex_);
}

void Mutex::unlock() {
    pthread_mutex_unlock(&mutex_);
}

bool Mutex::tryLock() {
    return pthread_mutex_trylock(&mutex_) == 0;
}

} // namespace twf
