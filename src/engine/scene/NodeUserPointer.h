#pragma once

#include "lumora/core/IReferenceCounted.h"

// What the game keeps in a scene node's user data: a plain pointer (null after construction) under the
// engine's reference count. The static batch node keeps one with a null pointer, the world's pickup
// objects one holding the pickup's own node.
class NodeUserPointer : public lumora::IReferenceCounted {
public:
    void* GetPointer() const { return pointer_; }
    void SetPointer(void* pointer) { pointer_ = pointer; }

private:
    void* pointer_ = nullptr;
};
