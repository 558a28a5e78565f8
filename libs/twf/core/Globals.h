#pragma once

#include "twf/thread/SpinLock.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>

namespace twf {

class App;
class Fs;

// One registered thread-local variable: every framework thread gets its own copy of the initial value.
// Nodes live in static storage and register before the globals are initialised.
class TlsNode {
public:
    TlsNode(const void* initialValue, uint32_t size);
    TlsNode(const TlsNode&) = delete;
    TlsNode& operator=(const TlsNode&) = delete;

    // This thread's block, or null when the thread has none.
    void* get() const;

    static TlsNode* getList();

private:
    friend class GlobalsBase;
    TlsNode* next_;
    const void* initialValue_;
    uint32_t size_;
    pthread_key_t key_{};
    bool hasKey_ = false;
};

using ThreadCallback = void (*)(void* argument);

// Registers per-thread start and end functions; answers the slot 0-15, or -1 when all are taken.
int addThreadCallbacks(ThreadCallback onStart, ThreadCallback onEnd, void* argument);

class GlobalsBase {
public:
    static constexpr int kMaxThreads = 16;
    static constexpr int kMaxCallbacks = 16;

    GlobalsBase();
    virtual ~GlobalsBase();

    void init(); // on the thread that becomes the main thread
    void deinit();
    void onThreadStart();
    void onThreadEnd();

    void setMainThread(pthread_t id);
    bool isMainThread(pthread_t id) const { return hasMainThread_ && pthread_equal(mainThreadId_, id); }
    Thread& mainThreadObject() { return mainThread_; }

    // Framework threads add themselves while they run; a thread that finds the table full runs unlisted.
    bool registerThread(Thread* thread);
    void unregisterThread(Thread* thread);
    int threadCount() const;

    int addThreadCallbacks(ThreadCallback onStart, ThreadCallback onEnd, void* argument);

private:
    // Recursive: the owner may take it again.
    class RegistryLock {
    public:
        void lock();
        void unlock();

    private:
        std::atomic<pthread_t> owner_{};
        std::atomic<bool> owned_{false};
        int32_t depth_ = 0;
        SpinLock lock_;
    };

    struct CallbackSlot {
        ThreadCallback onStart = nullptr;
        ThreadCallback onEnd = nullptr;
        void* argument = nullptr;
    };

    mutable RegistryLock registryLock_;
    pthread_t mainThreadId_{};
    bool hasMainThread_ = false;
    Thread mainThread_;
    Thread* threads_[kMaxThreads] = {};
    int threadCount_ = 0;
    SpinLock callbackLock_;
    CallbackSlot callbacks_[kMaxCallbacks];

    void copyCallbacks(CallbackSlot (&copy)[kMaxCallbacks]);
};

class Globals : public GlobalsBase {
public:
    // Created once by the process entry; later calls answer the same object.
    static Globals& create(int argc, char** argv);
    static Globals* getInstance();

    App* app = nullptr;
    Fs* fs = nullptr;
    int argc = 0;
    char** argv = nullptr;
    SpinLock consoleLock;

private:
    Globals() = default;
};

} // namespace twf
