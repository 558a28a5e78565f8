#pragma once

#include "lumora/collada/AnimationTargetSet.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace collada {

// Per-channel values laid out as a target set's packed record.
class IBlendingBuffer {
public:
    explicit IBlendingBuffer(CAnimationTargetSet* targets) : targetSet(targets) {}
    virtual ~IBlendingBuffer() = default;
    IBlendingBuffer(const IBlendingBuffer&) = delete;
    IBlendingBuffer& operator=(const IBlendingBuffer&) = delete;

    boost::intrusive_ptr<CAnimationTargetSet> targetSet;
};

namespace detail {

// Slot count values per channel from the calling thread's process buffer: channel p owns slot count
// x value size bytes from slot count x value offset; no general-heap fallback, so a buffer the
// process buffer cannot give is reported by resize.
class CBlendingBuffer : public IBlendingBuffer {
public:
    explicit CBlendingBuffer(CAnimationTargetSet* targets) : IBlendingBuffer(targets) {}
    ~CBlendingBuffer() override;

    // False when the memory cannot be had; the contents are undefined.
    bool resize(int32_t slots);
    // Zeroes the values.
    void clear();
    int32_t getSlotCount() const { return slotCount_; }
    uint8_t* getData() const { return data_; }
    // Slot s of channel p.
    uint8_t* value(int32_t channel, int32_t slot) const {
        const size_t p = static_cast<size_t>(channel);
        return data_ + static_cast<size_t>(slotCount_) * (*targetSet->valueOffsets)[p] +
               static_cast<size_t>(slot) * (*targetSet->valueSizes)[p];
    }
    // The slot count values of channel p.
    uint8_t* values(int32_t channel) const { return value(channel, 0); }

private:
    uint8_t* data_ = nullptr;
    int32_t slotCount_ = 0;
};

} // namespace detail

// Where an evaluation writes: one slot of a buffer.
struct SBufferSlot {
    detail::CBlendingBuffer* buffer = nullptr;
    int32_t slot = 0;

    uint8_t* value(int32_t channel) const { return buffer->value(channel, slot); }
};

} // namespace collada
} // namespace lumora
