#pragma once

#include "plume/base/Allocation.h"

#include <cstdint>

namespace plume {

// Outlives its object until every weak reference has noticed that the object is gone.
class WeakProxy : public Allocated {
public:
    void addRef() { ++refCount_; }
    void dropRef();
    bool isAlive() const { return alive_; }
    void notifyObjectDied() { alive_ = false; }

private:
    int32_t refCount_ = 0;
    bool alive_ = true;
};

// The base of every shared object of the player: created with count 0, destroyed and freed on the
// last dropRef. Its memory comes from plume::allocate.
class RefCounted : public Allocated {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void addRef() { ++refCount_; }
    void dropRef();
    int32_t getRefCount() const { return refCount_; }
    // Created alive on first call, with one reference held by the object.
    WeakProxy* getWeakProxy();

private:
    int32_t refCount_ = 0;
    WeakProxy* weakProxy_ = nullptr;
};

} // namespace plume
