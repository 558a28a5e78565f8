/*
 * Runs a body on a POSIX thread that can be started again after it ends. Start creates the thread
 * and sets its priority from outside, Main runs the body and marks it finished, and Join reclaims
 * it. The handle and the joinable flag have no lock, so Start and Join belong to one owner at a
 * time.
 */
#include "twwebtools/Thread.h"

#include <sched.h>
#include <unistd.h>

namespace twwt {
namespace {

// Room for a TLS handshake in the transfer library, also in instrumented builds.
constexpr size_t kStackSize = 32 * 1024;
// What the system keeps of a thread's name.
constexpr size_t kNameLength = 15;

enum PriorityLevel : int32_t { LEVEL_LOWEST = 0, LEVEL_LOWER = 1, LEVEL_HIGHER = 3, LEVEL_HIGHEST = 4 };

} // namespace

Thread::Thread(Body body, void* first, void* second, const char* name)
    : body_(body), first_(first), second_(second), name_(name ? name : "") {}

Thread::~Thread() {
    Join();
}

void Thread::Start(int32_t priorityLevel) {
    if (state_ == STATE_RUNNING) return;
    // Reclaims the last run's thread before its handle is overwritten.
    Join();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    // Set before the creation: a short body may finish first, and setting it afterwards would
    // leave the state at running for good.
    state_ = STATE_RUNNING;
    joinable_ = pthread_create(&handle_, &attributes, &Thread::Main, this) == 0;
    pthread_attr_destroy(&attributes);
    if (!joinable_) {
        state_ = STATE_FAILED;
        return;
    }
    ApplyPriority(priorityLevel);
}

void* Thread::Main(void* argument) {
    auto* thread = static_cast<Thread*>(argument);
    // Linux refuses a longer name outright, so it is cut: "UrlConnectionThread" shows as
    // "UrlConnectionTh".
    pthread_setname_np(pthread_self(), thread->name_.substr(0, kNameLength).c_str());
    thread->body_(thread->first_, thread->second_);
    // The thread still exists for a moment after this; only Join tells that it has ended.
    thread->state_ = STATE_IDLE;
    return nullptr;
}

void Thread::ApplyPriority(int32_t level) {
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(handle_, &policy, &param) != 0) return;
    const int lowest = sched_get_priority_min(policy);
    const int highest = sched_get_priority_max(policy);
    const int current = param.sched_priority;
    switch (level) {
    case LEVEL_LOWEST:
        param.sched_priority = lowest;
        break;
    case LEVEL_LOWER:
        // With a range of 1 to 99 and a current 50, this gives 50 - 24 = 26, and the level above
        // gives 50 + 24 = 74.
        param.sched_priority = current - (current - lowest) / 2;
        break;
    case LEVEL_HIGHER:
        param.sched_priority = current + (highest - current) / 2;
        break;
    case LEVEL_HIGHEST:
        param.sched_priority = highest;
        break;
    default:
        return; // 2 and any other value: unchanged
    }
    pthread_setschedparam(handle_, policy, &param); // refused changes are ignored
}

void Thread::Join() {
    // Makes a repeated call harmless, since a POSIX thread may be joined only once.
    if (!joinable_) return;
    pthread_join(handle_, nullptr);
    joinable_ = false;
}

void Thread::Sleep(uint32_t milliseconds) {
    usleep(useconds_t(milliseconds) * 1000);
}

} // namespace twwt
