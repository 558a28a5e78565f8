/*
 * Keeps a small ring of vertex buffers so that successive batches of vertices go to different
 * buffers in turn. allocate creates and sizes the buffers, lays out the streams whose attribute
 * bit is in the mask and attaches them to the first buffer. advance then moves the next buffer to
 * the front for a new batch, but only while capacity and mask still fit; otherwise its return
 * value tells the caller why it did nothing.
 */
#include "lumora/video/ProcessBufferRing.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <new>

namespace lumora {
namespace video {
namespace {

bool inMask(uint32_t mask, const SVertexStream& record) {
    return (mask >> record.attribute & 1) != 0;
}

} // namespace

namespace detail {

// Packs the chosen streams one after another within a vertex: three 4-byte components and then two
// more give offsets 0 and 12 and a vertex size of 20.
uint16_t computeStreamOffsets(uint32_t mask, CVertexStreams& streams) {
    uint16_t total = 0;
    for (SVertexStream& record : streams) {
        if (!inMask(mask, record)) continue;
        record.offset = total;
        total =
            static_cast<uint16_t>(total + getVertexValueTypeSize(record.valueType) * record.componentCount);
    }
    return total;
}

void attachStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint16_t stride, uint32_t offsetDelta,
                   uint32_t mask, CVertexStreams& streams) {
    for (SVertexStream& record : streams) {
        if (!inMask(mask, record)) continue;
        record.buffer = buffer;
        record.stride = stride;
        record.offset += offsetDelta;
    }
    streams.updateSingleBufferFlag(true);
}

boost::intrusive_ptr<IBuffer> detachStreams(uint32_t mask, CVertexStreams& streams) {
    boost::intrusive_ptr<IBuffer> first;
    bool found = false;
    for (SVertexStream& record : streams) {
        if (!inMask(mask, record)) continue;
        if (!found) first = record.buffer;
        found = true;
        record.buffer.reset();
        record.stride = 0;
    }
    streams.updateSingleBufferFlag(true);
    return first;
}

void releaseRingStreams(CProcessBufferRing& ring, CVertexStreams* streams, uint32_t mask) {
    if (!streams || mask == 0) {
        ring.releaseBuffers(0);
        return;
    }
    if (boost::intrusive_ptr<IBuffer> buffer = detachStreams(mask, *streams))
        buffer->resetClientData(0, nullptr, true, false);
    // Slot 0 keeps its buffer object, which a later allocate finds and uses again instead of
    // creating one.
    ring.releaseBuffers(1);
}

} // namespace detail

CProcessBufferRing::~CProcessBufferRing() {
    if (count_ > 0) detail::releaseRingStreams(*this, nullptr, 0);
}

void CProcessBufferRing::releaseBuffers(uint32_t firstSlot) {
    for (uint32_t slot = firstSlot; slot < kMaxBuffers; ++slot)
        buffers_[slot].reset();
    count_ = 0;
}

void CProcessBufferRing::reset() {
    releaseBuffers(0);
    capacity_ = 0;
    mask_ = 0;
    vertexSize_ = 0;
}

uint32_t CProcessBufferRing::allocate(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams,
                                      E_BUFFER_USAGE usage, uint32_t bufferCount, bool keepClientCopy) {
    const bool hostOnly = hasNoGpuSide(usage);
    if (hostOnly) bufferCount = 1;
    if (vertexCount == 0 || mask == 0 || bufferCount == 0 || !driver_) return EPBS_FAILED;
    const uint32_t count = std::min(bufferCount, kMaxBuffers);
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!buffers_[slot]) buffers_[slot] = driver_->createBuffer(EBT_VERTEX, usage, 0, nullptr, true);
        if (!buffers_[slot]) return EPBS_FAILED;
    }
    const uint16_t vertexSize = detail::computeStreamOffsets(mask, streams);
    // The product is formed in 64 bits so that a size past 32 bits is noticed and refused.
    const uint64_t bytes = uint64_t(vertexSize) * vertexCount;
    if (bytes > UINT32_MAX) return EPBS_FAILED;
    // Every buffer is sized, including those added to a ring whose first buffer is large enough already.
    const bool tooSmall =
        std::any_of(buffers_, buffers_ + count,
                    [&](const boost::intrusive_ptr<IBuffer>& b) { return b->getSize() < bytes; });
    if (tooSmall) {
        const auto size = static_cast<uint32_t>(bytes);
        // Host-only buffers and those with a client copy share one block, so all slots see the
        // same client memory.
        const bool sharedHostBlock = hostOnly || keepClientCopy;
        uint8_t* block = nullptr;
        if (sharedHostBlock) {
            block = new (std::nothrow) uint8_t[size];
            if (!block) return EPBS_FAILED;
        }
        // The first buffer owns the shared block; the others only point at it.
        for (uint32_t slot = 0; slot < count; ++slot)
            buffers_[slot]->resetClientData(size, block, slot == 0 || !block, false);
        if (!sharedHostBlock) {
            for (uint32_t slot = 0; slot < count; ++slot) {
                // Without client memory each buffer is bound at once, so that a failed GPU
                // allocation shows in its state bits here.
                buffers_[slot]->bind(EBBF_DRAW, 0);
                if (buffers_[slot]->getStateBits() & EBS_GPU_ALLOCATION_FAILED) return EPBS_FAILED;
            }
        }
    }
    detail::attachStreams(buffers_[0], vertexSize, 0, mask, streams);
    for (uint32_t slot = count; slot < kMaxBuffers; ++slot)
        buffers_[slot].reset();
    // These values are recorded only after every step has succeeded, because advance relies on
    // them without looking at the buffers' sizes.
    capacity_ = vertexCount;
    mask_ = mask;
    vertexSize_ = vertexSize;
    count_ = static_cast<uint16_t>(count);
    return EPBS_DONE;
}

uint32_t CProcessBufferRing::advance(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams) {
    if (!buffers_[0]) return EPBS_EMPTY;
    // The mask must be identical, not just a subset, because vertexSize_ was computed for it.
    if (capacity_ < vertexCount || mask != mask_) return EPBS_TOO_SMALL;
    // Slots A, B, C become B, C, A, so the buffer used last waits longest for its next turn.
    if (count_ > 1) std::rotate(buffers_, buffers_ + 1, buffers_ + count_);
    detail::SReuseBufferAllocator reuse{buffers_[0]};
    uint16_t vertexSize = vertexSize_;
    allocateProcessBuffer(vertexCount, mask, streams, reuse, vertexSize);
    vertexSize_ = vertexSize;
    return EPBS_DONE;
}

} // namespace video
} // namespace lumora
