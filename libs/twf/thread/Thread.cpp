#include "twf/thread/Thread.h"

#include "twf/core/Globals.h"

#include <climits>
#include <sched.h>
#include <unistd.h>

namespace twf {
namespace {

constexpr uint32_t kStartDelayMs = 10;

// AddressSanitizer's checks and the stack traces its allocator keeps take several times the stack of a
// plain build: a thread sized for a plain build, the update thread's 64 KiB among them, would overflow
// inside the GL driver's shader compiler.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWF_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TWF_ADDRESS_SANITIZER)
constexpr size_t kStackFactor = 4;
#else
constexpr size_t kStackFactor = 1;
#endif
#undef TWF_ADDRESS_SANITIZER

} // namespace

Thread::Thread(uint32_t stackSize) : stackSize_(stackSize), impl_(*this) {}

Thread::Thread(AdoptCurrent) : impl_(*this) {
    impl_.handle = pthread_self();
    impl_.hasHandle = true;
    impl_.adopted = true;
    state_ = STATE_RUNNING;
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(impl_.handle, &policy, &param) == 0) startPriority_ = param.sched_priority;
    impl_.currentPriority = startPriority_;
}

Thread::~Thread() {
    join();
}

bool Thread::start(int32_t priority) {
    join(); // a thread object that ran before is started again
    runnable_ = this;
    startPriority_ = priority;
    state_ = STATE_STARTING;
    launched_.store(false, std::memory_order_relaxed);
    if (!impl_.start()) {
        // Callers start a thread only when it is not running: a failed start must leave it startable.
        state_ = STATE_NOT_RUNNING;
        return false;
    }
    impl_.setPriority(priority);
    launched_.store(true, std::memory_order_release);
    return true;
}

bool Thread::Impl::start() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
    if (owner.stackSize_ > 0) {
        // Stacks below the platform minimum are raised to it.
        size_t size = owner.stackSize_ * kStackFactor;
        if (size < static_cast<size_t>(PTHREAD_STACK_MIN)) size = PTHREAD_STACK_MIN;
        pthread_attr_setstacksize(&attributes, size);
    }
    const bool created = pthread_create(&handle, &attributes, &Thread::threadMain, &owner) == 0;
    hasHandle = created;
    pthread_attr_destroy(&attributes);
    return created;
}

void Thread::Impl::setPriority(int32_t priority) {
    int policy = 0;
    sched_param param{};
    if (hasHandle) pthread_getschedparam(handle, &policy, &param);
    currentPriority = clampPriority(priority, policy);
    if (!hasHandle) return;
    param.sched_priority = currentPriority;
    pthread_setschedparam(handle, policy, &param); // failures are ignored
}

int32_t Thread::clampPriority(int32_t priority, int policy) {
    const int minimum = sched_get_priority_min(policy);
    const int maximum = sched_get_priority_max(policy);
    return priority > maximum ? maximum : (priority < minimum ? minimum : priority);
}

void* Thread::threadMain(void* argument) {
    auto* thread = static_cast<Thread*>(argument);
    thread->state_ = STATE_RUNNING;
    Globals* globals = Globals::getInstance();
    bool listed = false;
    if (globals) {
        listed = globals->registerThread(thread);
        globals->onThreadStart();
    }
    usleep(kStartDelayMs * 1000);
    // The body may change its own priority: it waits until start has set the one it was given.
    while (!thread->launched_.load(std::memory_order_acquire))
        sched_yield();
    thread->runnable_->run();
    thread->state_ = STATE_NOT_RUNNING;
    if (globals) {
        globals->onThreadEnd();
        if (listed) globals->unregisterThread(thread);
    }
    return nullptr;
}

void Thread::join() {
    if (impl_.adopted || !impl_.hasHandle) return;
    pthread_join(impl_.handle, nullptr);
    impl_.hasHandle = false;
}

void Thread::sleep(uint32_t milliseconds) {
    usleep(milliseconds == 0 ? 1 : milliseconds * 1000);
}

void Thread::yield() {
    sched_yield();
}

bool Thread::isMainThread() {
    Globals* globals = Globals::getInstance();
    return globals && globals->isMainThread(pthread_self());
}

} // namespace twf
