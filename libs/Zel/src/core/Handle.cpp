/*
 * Keeps an object's handle count in step with the counted handles that exist, adding and removing
 * through the core. Both directions go through GetCore, so a handle that outlives its core does
 * nothing.
 */
#include "zel/core/Handle.h"

#include "zel/core/ZelEngineInternal.h"

namespace zel {

Handle::Handle(int64_t id, CoreSlot* coreSlot, void* object, uint32_t stamp, uint32_t slot)
    : id_(id), stamp_(stamp), slot_(slot), object_(object), coreSlot_(coreSlot) {
    if (ZelEngineInternal* core = coreSlot_ ? coreSlot_->load() : nullptr)
        coreGeneration_ = core->GetGeneration();
}

ZelEngineInternal* Handle::GetCore() const {
    ZelEngineInternal* core = coreSlot_ ? coreSlot_->load() : nullptr;
    // The slot may hold a newer core; the generation tells it from the one that made the handle.
    return core && core->GetGeneration() == coreGeneration_ ? core : nullptr;
}

template <typename Object>
CountedHandle<Object>::CountedHandle(int64_t id, CoreSlot* coreSlot, Object* object, uint32_t stamp,
                                     uint32_t slot)
    : Handle(id, coreSlot, object, stamp, slot) {
    Acquire(object);
}

template <typename Object> CountedHandle<Object>::CountedHandle(const CountedHandle& other) : Handle(other) {
    // A copy has no object pointer to vouch for, so the core gets only the handle.
    Acquire(nullptr);
}

template <typename Object>
CountedHandle<Object>& CountedHandle<Object>::operator=(const CountedHandle& other) {
    if (this == &other) return *this;
    // Must precede the base assignment, which overwrites the id and core that the old count
    // belongs to.
    Drop();
    Handle::operator=(other);
    Acquire(nullptr);
    return *this;
}

template <typename Object> CountedHandle<Object>::~CountedHandle() {
    Drop();
}

template <typename Object> void CountedHandle<Object>::Acquire(Object* known) {
    if (ZelEngineInternal* core = GetCore()) core->AddHandle(*this, known);
}

template <typename Object> void CountedHandle<Object>::Drop() {
    if (ZelEngineInternal* core = GetCore()) core->RemoveHandle(*this);
}

// The member bodies are in this source file, so other files link against these two instantiations.
template class CountedHandle<DataObj>;
template class CountedHandle<EmitterObj>;

} // namespace zel
