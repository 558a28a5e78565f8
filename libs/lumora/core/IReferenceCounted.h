#pragma once

#include "lumora/core/EngineAllocation.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lumora {

// Intrusive count shared by every long-lived engine object. A new object starts at 0; whoever creates
// it takes the first reference. Usually inherited virtually so that an object has one count.
// Counted objects live in the engine's heap: made through EngineAlloc, given back through EngineFree
// when their count reaches zero.
class IReferenceCounted {
public:
    static void* operator new(std::size_t size) { return EngineAlloc(size, 0); }
    // The form with a hint, source file and line, with which a program creates its own classes, also
    // serves its classes built on counted engine objects.
    static void* operator new(std::size_t size, int, const char*, int) { return EngineAlloc(size, 0); }
    static void operator delete(void* block) { EngineFree(block); }
    static void operator delete(void* block, int, const char*, int) { EngineFree(block); }

    IReferenceCounted() = default;
    // A copy is a new object: it starts with no references of its own.
    IReferenceCounted(const IReferenceCounted&) : referenceCounter_(0) {}
    IReferenceCounted& operator=(const IReferenceCounted&) { return *this; }
    virtual ~IReferenceCounted() = default;

    void grab() const { referenceCounter_.fetch_add(1, std::memory_order_seq_cst); }

    // Takes a reference unless the last one is already gone (the object is being destroyed): for
    // registries that know objects without holding them.
    bool grabIfAlive() const {
        int32_t count = referenceCounter_.load();
        while (count > 0)
            if (referenceCounter_.compare_exchange_weak(count, count + 1)) return true;
        return false;
    }

    // Answers true when this call destroyed the object.
    bool drop() const { return dropAndCount() == 0; }

    // Drops a reference and answers how many are left; 0 when this call destroyed the object.
    int32_t dropAndCount() const {
        const int32_t left = referenceCounter_.fetch_sub(1, std::memory_order_seq_cst) - 1;
        if (left == 0) destroy();
        return left;
    }

    static constexpr int32_t kDropRefused = -1;
    // Drops a reference unless exactly `kept` would be left, deciding in the same atomic step: answers
    // how many are left (0 when this call destroyed the object), or kDropRefused with nothing changed.
    int32_t dropUnlessLeaving(int32_t kept) const {
        int32_t count = referenceCounter_.load();
        do {
            if (count - 1 == kept) return kDropRefused;
        } while (!referenceCounter_.compare_exchange_weak(count, count - 1));
        if (count == 1) destroy();
        return count - 1;
    }

    int32_t getReferenceCount() const { return referenceCounter_.load(); }

    // Called once, just before the last drop destroys the object.
    virtual void onDelete() {}

private:
    void destroy() const {
        auto* self = const_cast<IReferenceCounted*>(this);
        self->onDelete();
        delete self;
    }

    mutable std::atomic<int32_t> referenceCounter_{0};
};

inline void intrusive_ptr_add_ref(const IReferenceCounted* object) {
    object->grab();
}

inline void intrusive_ptr_release(const IReferenceCounted* object) {
    object->drop();
}

} // namespace lumora
