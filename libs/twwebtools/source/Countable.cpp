/*
 * Counts references to shared objects and deletes the unused ones later, in a collector pass. The
 * release that leaves a count at zero only lists the object; Collect deletes it if the count is
 * still zero then. Referencable ties one reference to its own lifetime. Each count has its own
 * lock, the list has another, and the collector's creation and end have a third.
 */
#include "twwebtools/Countable.h"

#include "twwebtools/Thread.h"

#include <algorithm>
#include <mutex>

namespace twwt {
namespace {

// A listed object still referenced when the collector goes gets this long to be let go.
constexpr uint32_t kLastWaitMs = 5;

std::mutex instanceLock;
GarbageCollector* instance = nullptr;

// The lock held for a scope.
class Hold {
public:
    explicit Hold(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~Hold() { mutex_.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Mutex& mutex_;
};

} // namespace

int32_t Countable::AddRef() {
    // A listed object stays listed when it is referenced again; the check in Collect is what
    // spares it.
    Hold hold(mutex_);
    return ++count_;
}

int32_t Countable::Release() {
    int32_t left = 0;
    {
        Hold hold(mutex_);
        // A release at zero leaves the count there, and Add ignores the repeated listing.
        if (count_ > 0) --count_;
        left = count_;
    }
    // Taken after the count's lock is let go: the collector takes the count's lock inside its own.
    if (left == 0) GarbageCollector::GetInstance()->Add(this);
    return left;
}

bool Countable::CanBeCollected() const {
    Hold hold(mutex_);
    return count_ == 0;
}

int32_t Countable::GetUseCount() const {
    Hold hold(mutex_);
    return count_;
}

Referencable::Referencable(Countable* object) : object_(object) {
    if (object_) object_->AddRef();
}

Referencable::Referencable(const Referencable& other) : Referencable(other.object_) {}

Referencable& Referencable::operator=(const Referencable& other) {
    // The new reference comes before the old one goes: on self-assignment with a count of 1 it
    // runs 1, 2, 1 and never reaches zero, so the object is not listed.
    if (other.object_) other.object_->AddRef();
    if (object_) object_->Release();
    object_ = other.object_;
    return *this;
}

Referencable::~Referencable() {
    if (object_) object_->Release();
}

GarbageCollector* GarbageCollector::GetInstance() {
    std::lock_guard<std::mutex> hold(instanceLock);
    if (!instance) instance = new GarbageCollector();
    return instance;
}

void GarbageCollector::DestroyInstance() {
    std::lock_guard<std::mutex> hold(instanceLock);
    delete instance;
    instance = nullptr;
}

GarbageCollector::~GarbageCollector() {
    for (Collectable* object : listed_) {
        // The wait is per object: three that are still referenced hold up the end by about 15 ms.
        if (!object->CanBeCollected()) Thread::Sleep(kLastWaitMs);
        delete object;
    }
}

void GarbageCollector::Add(Collectable* object) {
    Hold hold(lock_);
    if (std::find(listed_.begin(), listed_.end(), object) == listed_.end()) listed_.push_back(object);
}

void GarbageCollector::Collect() {
    Hold hold(lock_);
    for (auto it = listed_.begin(); it != listed_.end();) {
        // Destructors run with the collector's lock held. An object still in use keeps its place
        // for a later pass.
        if ((*it)->CanBeCollected()) {
            delete *it;
            it = listed_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t GarbageCollector::GetListedCount() {
    Hold hold(lock_);
    return listed_.size();
}

} // namespace twwt
