/*
 * Deletes an object on its last dropRef and marks its weak proxy dead, so remaining proxy holders
 * can notice.
 */
#include "plume/base/RefCounted.h"

namespace plume {

void WeakProxy::dropRef() {
    if (--refCount_ == 0) delete this;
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
        // The object's own reference, given back in its destructor.
        weakProxy_->addRef();
    }
    return weakProxy_;
}

} // namespace plume
