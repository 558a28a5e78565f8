#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"

#include <cstdint>

namespace zel {

// Base of the objects the core hands out handles on: its id, the handles that refer to it and the
// time-stamp slot whose stamp changes when an object of the slot is released.
class Handlable : public ZelAllocated {
public:
    Handlable(int64_t id, uint32_t slot) : id_(id), slot_(slot) {}
    virtual ~Handlable() = default;
    Handlable(const Handlable&) = delete;
    Handlable& operator=(const Handlable&) = delete;

    virtual void AddHandle();
    virtual void RemoveHandle();
    int32_t GetHandleCount();
    // For callers that hold the mutex.
    int32_t GetHandleCountLocked() const { return handleCount_; }

    int64_t GetId() const { return id_; }
    uint32_t GetSlot() const { return slot_; }

    ZelMutex mutex;

protected:
    int64_t id_;
    int32_t handleCount_ = 0; // guarded by mutex
    uint32_t slot_;
};

} // namespace zel
