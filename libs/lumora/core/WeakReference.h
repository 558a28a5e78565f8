#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {

// A counted handle on an object that others may outlive: the owner creates it, points it at itself
// and clears it when it dies, so holders see a null owner afterwards instead of a dangling one.
class IWeakReference : public IReferenceCounted {
public:
    explicit IWeakReference(void* owner) : owner_(owner) {}

    void* get() const { return owner_; }
    void clear() { owner_ = nullptr; }

private:
    void* owner_;
};

} // namespace lumora
