#include "TWXPlayer/src/Online/Thread.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"

#include <cstdint>

int Thread::Start() {
    if (Init() < 0) return -1;
    stop_ = false;
    if (pthread_create(&thread_, nullptr, Run, this) != 0) {
        stop_ = true;
        return -1;
    }
    started_ = true;
    return 0;
}

int Thread::Stop() {
    if (stop_.exchange(true)) return 0;
    if (started_) {
        started_ = false;
        if (pthread_join(thread_, nullptr) != 0) {
            Finish();
            return -1;
        }
    }
    Finish();
    return 0;
}

Thread::~Thread() {
    // A subclass stops its worker first; this only keeps a forgotten one from outliving the object.
    stop_ = true;
    if (started_) pthread_join(thread_, nullptr);
}

void* Thread::Run(void* self) {
    auto* thread = static_cast<Thread*>(self);
    PlayerUtility::Log("PthredSelf: %d\n", int32_t(uintptr_t(pthread_self())));
    while (!thread->stop_)
        if (thread->Step() < 0) break;
    return reinterpret_cast<void*>(uintptr_t(1));
}
