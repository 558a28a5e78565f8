#include "online/nexa/Condition.h"

namespace nexa {

Condition::Condition() {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_cond_init(&condition_, nullptr);
}

Condition::~Condition() {
    pthread_cond_destroy(&condition_);
    pthread_mutex_destroy(&mutex_);
}

void Condition::Lock() {
    pthread_mutex_lock(&mutex_);
}

void Condition::Unlock() {
    pthread_mutex_unlock(&mutex_);
}

void Condition::Signal() {
    pthread_cond_broadcast(&condition_);
}

void Condition::Wait() {
    pthread_cond_wait(&condition_, &mutex_);
}

} // namespace nexa
