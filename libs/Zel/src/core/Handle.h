#pragma once

#include <atomic>
#include <cstdint>

namespace zel {

class DataObj;
class EmitterObj;
class ZelEngineInternal;

using CoreSlot = std::atomic<ZelEngineInternal*>;

// A value reference to an engine object. It resolves through the core while the object lives and to
// nothing once the object or the core is gone; id -1 is the invalid handle.
class Handle {
public:
    static constexpr int64_t kInvalidId = -1;

    Handle() = default;
    int64_t GetId() const { return id_; }
    void* GetObjectPointer() const { return object_; }
    void GetTimeStamp(uint32_t& stamp, uint32_t& slot) const {
        stamp = stamp_;
        slot = slot_;
    }
    // Confirms the cached pointer as of the slot's stamp; resolving refreshes it on any handle.
    void SetTimeStamp(uint32_t stamp, uint32_t slot, void* object) const {
        stamp_ = stamp;
        slot_ = slot;
        object_ = object;
    }
    bool operator==(const Handle& other) const { return id_ == other.id_; }
    bool operator!=(const Handle& other) const { return id_ != other.id_; }
    // The core that made the handle, or null when it is gone (or the handle is invalid). A core made
    // later never resolves an older core's handles.
    ZelEngineInternal* GetCore() const;

protected:
    Handle(int64_t id, CoreSlot* coreSlot, void* object, uint32_t stamp, uint32_t slot);

    int64_t id_ = kInvalidId;
    mutable uint32_t stamp_ = 0;
    mutable uint32_t slot_ = 0;
    mutable void* object_ = nullptr;
    CoreSlot* coreSlot_ = nullptr;
    uint64_t coreGeneration_ = 0;
};

// A handle that counts on its object: while any exists on a data object it stays loaded, and a
// stopped emitter stays.
template <typename Object> class CountedHandle : public Handle {
public:
    CountedHandle() = default;
    CountedHandle(int64_t id, CoreSlot* coreSlot, Object* object, uint32_t stamp, uint32_t slot);
    CountedHandle(const CountedHandle& other);
    CountedHandle& operator=(const CountedHandle& other);
    ~CountedHandle();

private:
    void Acquire(Object* known);
    void Drop();
};

using DataHandle = CountedHandle<DataObj>;
using EmitterHandle = CountedHandle<EmitterObj>;

} // namespace zel
