#pragma once

#include "lumora/video/Buffer.h"
#include "lumora/video/VertexStreams.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {
class IMesh;
} // namespace scene

namespace video {

// Results of the process-buffer operations.
enum E_PROCESS_BUFFER_STATUS : uint32_t {
    EPBS_DONE = 4,
    EPBS_FROM_SOURCE_MESH = 5, // the streams show a buffer of the ring's source mesh
    EPBS_FAILED = 8,           // no vertices, no attributes, no buffer count, or no memory or GPU storage
    EPBS_TOO_SMALL = 9,        // the buffers are too small or laid out for another mask
    EPBS_EMPTY = 16,           // the ring holds no buffer
};

// The driver's process-buffer context: up to three vertex buffers reused in turn for vertices the
// processor writes for every draw (skinning, morphing, stream overrides), so that a buffer just drawn
// is written again only after the others had their turn. Owned by whoever asked the driver for it.
class CProcessBufferRing {
public:
    explicit CProcessBufferRing(IVideoDriver* driver) : driver_(driver) {}
    virtual ~CProcessBufferRing();
    CProcessBufferRing(const CProcessBufferRing&) = delete;
    CProcessBufferRing& operator=(const CProcessBufferRing&) = delete;

    // Sizes min(bufferCount, 3) buffers (one for a usage without GPU side) for the masked streams
    // interleaved and points the streams at the first. The buffers share one host block when the usage
    // has no GPU side or the client copy is kept; otherwise each is bound. EPBS_DONE or EPBS_FAILED.
    uint32_t allocate(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams, E_BUFFER_USAGE usage,
                      uint32_t bufferCount, bool keepClientCopy);
    // Turns the ring and lays the masked streams out in the new first buffer. EPBS_EMPTY or
    // EPBS_TOO_SMALL change nothing.
    uint32_t advance(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams);
    // Lets the buffers go and forgets the layout.
    void reset();
    // Lets the buffers from the slot on go and counts the ring empty; the layout stays recorded.
    void releaseBuffers(uint32_t firstSlot);

    IBuffer* getBuffer(uint32_t slot) const { return slot < kMaxBuffers ? buffers_[slot].get() : nullptr; }
    uint32_t getCapacity() const { return capacity_; }
    uint32_t getMask() const { return mask_; }
    uint16_t getVertexSize() const { return vertexSize_; }
    uint16_t getBufferCount() const { return count_; }

    // A mesh whose buffer of the index the driver serves the ring's vertices from instead of turning
    // the ring. Not held: whoever sets it keeps the mesh alive while it is set. Reset leaves it.
    void setSourceMesh(scene::IMesh* mesh, uint32_t bufferIndex) {
        sourceMesh_ = mesh;
        sourceBufferIndex_ = bufferIndex;
    }
    scene::IMesh* getSourceMesh() const { return sourceMesh_; }
    uint32_t getSourceBufferIndex() const { return sourceBufferIndex_; }

    static constexpr uint32_t kMaxBuffers = 3;

private:
    boost::intrusive_ptr<IBuffer> buffers_[kMaxBuffers];
    uint32_t capacity_ = 0;
    uint32_t mask_ = 0;
    uint16_t vertexSize_ = 0;
    uint16_t count_ = 0;
    scene::IMesh* sourceMesh_ = nullptr;
    uint32_t sourceBufferIndex_ = 0;
    IVideoDriver* driver_;
};

namespace detail {

// Gives the masked records consecutive offsets from their component types and counts (set already);
// answers the vertex size.
uint16_t computeStreamOffsets(uint32_t mask, CVertexStreams& streams);
// Points the masked records at the buffer with the stride, their offsets moved by delta.
void attachStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint16_t stride, uint32_t offsetDelta,
                   uint32_t mask, CVertexStreams& streams);
// Takes the masked records off their buffers; answers the buffer of the first of them.
boost::intrusive_ptr<IBuffer> detachStreams(uint32_t mask, CVertexStreams& streams);
// Hands the ring's buffers back: with streams and a mask, the streams' buffer loses its content and GPU
// object and the buffers after the first are let go; otherwise all of them are let go.
void releaseRingStreams(CProcessBufferRing& ring, CVertexStreams* streams, uint32_t mask);

// Allocator of allocateProcessBuffer that hands out the buffer it holds as it is.
struct SReuseBufferAllocator {
    boost::intrusive_ptr<IBuffer> buffer;

    boost::intrusive_ptr<IBuffer> allocate(uint32_t bytes) const { return buffer; }
};

} // namespace detail

// Lays the masked streams out interleaved in the buffer the allocator gives for count vertices, stride
// the vertex size (written to vertexSize). Null without vertices, attributes or buffer.
template <class Allocator>
boost::intrusive_ptr<IBuffer> allocateProcessBuffer(uint32_t vertexCount, uint32_t mask,
                                                    CVertexStreams& streams, Allocator& allocator,
                                                    uint16_t& vertexSize) {
    if (vertexCount == 0 || mask == 0) return nullptr;
    vertexSize = detail::computeStreamOffsets(mask, streams);
    const uint64_t bytes = uint64_t(vertexCount) * vertexSize;
    if (bytes > UINT32_MAX) return nullptr;
    boost::intrusive_ptr<IBuffer> buffer = allocator.allocate(static_cast<uint32_t>(bytes));
    if (buffer) detail::attachStreams(buffer, vertexSize, 0, mask, streams);
    return buffer;
}

} // namespace video
} // namespace lumora
