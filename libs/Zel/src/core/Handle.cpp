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
    return core && core->GetGeneration() == coreGeneration_ ? core : nullptr;
}

DataHandle::DataHandle(int64_t id, CoreSlot* coreSlot, DataObj* object, uint32_t stamp, uint32_t slot)
    : Handle(id, coreSlot, object, stamp, slot) {
    Acquire(object);
}

DataHandle::DataHandle(const DataHandle& other) : Handle(other) {
    Acquire(nullptr);
}

DataHandle& DataHandle::operator=(const DataHandle& other) {
    if (this == &other) return *this;
    Drop();
    Handle::operator=(other);
    Acquire(nullptr);
    return *this;
}

DataHandle::~DataHandle() {
    Drop();
}

void DataHandle::Acquire(DataObj* known) {
    if (ZelEngineInternal* core = GetCore()) core->AddDataHandle(*this, known);
}

void DataHandle::Drop() {
    if (ZelEngineInternal* core = GetCore()) core->RemoveDataHandle(*this);
}

} // namespace zel
