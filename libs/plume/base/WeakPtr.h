#pragma once

#include "plume/base/RefCounted.h"

namespace plume {

// A weak reference: the target's weak proxy and the raw pointer. Read through get(), which yields
// null once the target is gone and lets go of the proxy then.
template <class T> class weak_ptr {
public:
    weak_ptr() = default;
    weak_ptr(T* object) { reset(object); }
    weak_ptr(const weak_ptr& other) { reset(other.get()); }
    ~weak_ptr() { release(); }
    weak_ptr& operator=(const weak_ptr& other) {
        reset(other.get());
        return *this;
    }
    weak_ptr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object) {
        if (object && object == get()) return;
        WeakProxy* proxy = object ? object->getWeakProxy() : nullptr;
        if (proxy) proxy->addRef();
        release();
        proxy_ = proxy;
        object_ = object;
    }
    T* get() const {
        if (proxy_ && !proxy_->isAlive()) const_cast<weak_ptr*>(this)->release();
        return object_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void release() {
        if (proxy_) proxy_->dropRef();
        proxy_ = nullptr;
        object_ = nullptr;
    }

    WeakProxy* proxy_ = nullptr;
    T* object_ = nullptr;
};

} // namespace plume
