#include "twf/core/Globals.h"

#include "twf/app/App.h"

#include <cstring>

namespace twf {
namespace {

TlsNode* tlsListHead = nullptr;
Globals* globalsInstance = nullptr;

} // namespace

TlsNode::TlsNode(const void* initialValue, uint32_t size)
    : next_(tlsListHead), initialValue_(initialValue), size_(size) {
    tlsListHead = this;
}

void* TlsNode::get() const {
    return hasKey_ ? pthread_getspecific(key_) : nullptr;
}

TlsNode* TlsNode::getList() {
    return tlsListHead;
}

int addThreadCallbacks(ThreadCallback onStart, ThreadCallback onEnd, void* argument) {
    Globals* globals = Globals::getInstance();
    return globals ? globals->addThreadCallbacks(onStart, onEnd, argument) : -1;
}

void GlobalsBase::RegistryLock::lock() {
    const pthread_t self = pthread_self();
    // Only the owner can find itself here, and it wrote these itself; others merely read them.
    if (owned_.load(std::memory_order_acquire) &&
        pthread_equal(owner_.load(std::memory_order_relaxed), self)) {
        ++depth_;
        return;
    }
    lock_.lock();
    owner_.store(self, std::memory_order_relaxed);
    owned_.store(true, std::memory_order_release);
    depth_ = 1;
}

void GlobalsBase::RegistryLock::unlock() {
    if (--depth_ == 0) {
        owned_.store(false, std::memory_order_release);
        lock_.unlock();
    }
}

// The table may be written by another thread while this one starts or ends: copy it under its lock,
// then run the callbacks without holding it.
void GlobalsBase::copyCallbacks(CallbackSlot (&copy)[kMaxCallbacks]) {
    ScopedLock<SpinLock> hold(callbackLock_);
    for (int i = 0; i < kMaxCallbacks; ++i)
        copy[i] = callbacks_[i];
}

GlobalsBase::GlobalsBase() : mainThread_(Thread::AdoptCurrent{}) {
    threads_[0] = &mainThread_;
    threadCount_ = 1;
}

GlobalsBase::~GlobalsBase() {
    for (int i = 0; i < threadCount_; ++i)
        if (threads_[i] != &mainThread_) threads_[i]->join();
}

void GlobalsBase::init() {
    setMainThread(pthread_self());
    for (TlsNode* node = TlsNode::getList(); node; node = node->next_) {
        if (!node->hasKey_ && pthread_key_create(&node->key_, nullptr) == 0) node->hasKey_ = true;
    }
    onThreadStart();
}

void GlobalsBase::deinit() {
    onThreadEnd();
    for (TlsNode* node = TlsNode::getList(); node; node = node->next_) {
        if (node->hasKey_) pthread_key_delete(node->key_);
        node->hasKey_ = false;
    }
    hasMainThread_ = false;
}

void GlobalsBase::setMainThread(pthread_t id) {
    mainThreadId_ = id;
    hasMainThread_ = true;
}

void GlobalsBase::onThreadStart() {
    for (TlsNode* node = TlsNode::getList(); node; node = node->next_) {
        if (!node->hasKey_ || pthread_getspecific(node->key_)) continue;
        auto* block = new unsigned char[node->size_];
        std::memcpy(block, node->initialValue_, node->size_);
        pthread_setspecific(node->key_, block);
    }
    CallbackSlot slots[kMaxCallbacks];
    copyCallbacks(slots);
    for (const CallbackSlot& slot : slots)
        if (slot.onStart) slot.onStart(slot.argument);
}

void GlobalsBase::onThreadEnd() {
    CallbackSlot slots[kMaxCallbacks];
    copyCallbacks(slots);
    for (int i = kMaxCallbacks - 1; i >= 0; --i)
        if (slots[i].onStart && slots[i].onEnd) slots[i].onEnd(slots[i].argument);
    for (TlsNode* node = TlsNode::getList(); node; node = node->next_) {
        if (!node->hasKey_) continue;
        auto* block = static_cast<unsigned char*>(pthread_getspecific(node->key_));
        if (!block) continue;
        delete[] block;
        pthread_setspecific(node->key_, nullptr);
    }
    if (App* app = App::getInstance()) app->releaseThreadContext();
}

bool GlobalsBase::registerThread(Thread* thread) {
    ScopedLock<RegistryLock> hold(registryLock_);
    if (threadCount_ >= kMaxThreads) return false;
    threads_[threadCount_++] = thread;
    return true;
}

void GlobalsBase::unregisterThread(Thread* thread) {
    ScopedLock<RegistryLock> hold(registryLock_);
    for (int i = 0; i < threadCount_; ++i) {
        if (threads_[i] == thread) {
            threads_[i] = threads_[--threadCount_];
            threads_[threadCount_] = nullptr;
            return;
        }
    }
}

int GlobalsBase::threadCount() const {
    ScopedLock<RegistryLock> hold(registryLock_);
    return threadCount_;
}

int GlobalsBase::addThreadCallbacks(ThreadCallback onStart, ThreadCallback onEnd, void* argument) {
    if (!onStart) return -1; // a slot is free while its start function is null
    ScopedLock<SpinLock> hold(callbackLock_);
    for (int i = 0; i < kMaxCallbacks; ++i) {
        if (!callbacks_[i].onStart) {
            callbacks_[i] = CallbackSlot{onStart, onEnd, argument};
            return i;
        }
    }
    return -1;
}

Globals& Globals::create(int argc, char** argv) {
    if (!globalsInstance) globalsInstance = new Globals();
    globalsInstance->argc = argc;
    globalsInstance->argv = argv;
    return *globalsInstance;
}

Globals* Globals::getInstance() {
    return globalsInstance;
}

} // namespace twf
