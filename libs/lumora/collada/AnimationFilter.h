#pragma once

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/core/WeakReference.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <new>

namespace lumora {
namespace collada {
namespace detail {

// Standard allocator over the engine's general heap.
template <class T> struct SEngineAllocator {
    using value_type = T;

    SEngineAllocator() = default;
    template <class U> SEngineAllocator(const SEngineAllocator<U>&) {}

    T* allocate(size_t count) {
        void* block = EngineAlloc(count * sizeof(T), 0);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { EngineFree(block); }

    template <class U> bool operator==(const SEngineAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const SEngineAllocator<U>&) const { return false; }
};

// One bit per channel of a target set: bit p in word p / 32 at position p mod 32, set when the
// channel is enabled. The target set is reached through its weak reference, which gives the bit count.
class CAnimationFilterBase : public IReferenceCounted {
public:
    static constexpr uint32_t kWordBits = 32;

    // The number of 32-bit words of a filter over that many channels: at least one.
    static uint32_t wordCount(int32_t bits) {
        return bits > 0 ? (static_cast<uint32_t>(bits) + kWordBits - 1) / kWordBits : 1;
    }

    int32_t getBitCount() const { return bitCount_; }
    uint32_t getWordCount() const { return wordCount(bitCount_); }
    const uint32_t* getWords() const { return words_; }
    const boost::intrusive_ptr<IWeakReference>& getOwner() const { return owner_; }

    // Every channel's bit set, the bits past the count clear.
    void enableAll();
    void disableTrack(int32_t index);
    bool isEnabled(int32_t index) const;
    bool isEmpty() const;
    void invert();
    void intersect(const CAnimationFilterBase& other);
    void assign(const CAnimationFilterBase& other);
    void copyBits(const CAnimationFilterBase& other) { assign(other); }
    uint32_t getByteSize() const { return getWordCount() * sizeof(uint32_t); }

protected:
    CAnimationFilterBase(const boost::intrusive_ptr<IWeakReference>& owner, int32_t bitCount)
        : owner_(owner), bitCount_(bitCount) {}

    uint32_t* words_ = nullptr;

private:
    boost::intrusive_ptr<IWeakReference> owner_;
    int32_t bitCount_;
};

// A filter whose words come from the allocator: the calling thread's process buffer for the scratch
// filters of one evaluation, the engine heap for the filters that live with a target set.
template <class Allocator> class CAnimationFilter : public CAnimationFilterBase {
public:
    // All bits clear.
    CAnimationFilter(const boost::intrusive_ptr<IWeakReference>& owner, int32_t bitCount)
        : CAnimationFilterBase(owner, bitCount) {
        words_ = Allocator().allocate(getWordCount());
        for (uint32_t i = 0; i < getWordCount(); ++i)
            words_[i] = 0;
    }
    ~CAnimationFilter() override { Allocator().deallocate(words_, getWordCount()); }
    CAnimationFilter(const CAnimationFilter&) = delete;
    CAnimationFilter& operator=(const CAnimationFilter&) = delete;
};

using CProcessBufferFilter = CAnimationFilter<core::SProcessBufferAllocator<uint32_t>>;
using CHeapFilter = CAnimationFilter<SEngineAllocator<uint32_t>>;

} // namespace detail
} // namespace collada
} // namespace lumora
