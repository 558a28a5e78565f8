#include "plume/base/RefCounted.h"

#include "plume/base/Allocation.h"

namespace plume {

void WeakProxy::dropRef() {
    if (--refCount_ == 0) delete this;
}

void* WeakProxy::operator new(size_t bytes) {
    return allocate(bytes);
}

void WeakProxy::operator delete(void* block) {
    deallocate(block);
}

RefCounted::~RefCounted() {
    if (weakProxy_) {
        weakProxy_->notifyObjectDied();
        weakProxy_->dropRef();
    }
}

void RefCounted::dropRef() {
    if (--refCount_ == 0) delete this;
}

WeakProxy* RefCounted::getWeakProxy() {
    if (!weakProxy_) {
        weakProxy_ = new WeakProxy;
        weakProxy_->addRef();
    }
    return weakProxy_;
}

void* RefCounted::operator new(size_t bytes) {
    return allocate(bytes);
}

void RefCounted::operator delete(void* block) {
    deallocate(block);
}

} // namespace plume
