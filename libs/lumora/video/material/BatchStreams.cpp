/*
 * Prepares the memory that merged geometry is written into. One function copies the attribute
 * formats of a source stream set into a new set, packs them per layout group and allocates one
 * vertex buffer per group, without copying vertices. The other rewrites a range of primitives as
 * plain triangles in a mapped part of an existing index buffer. Both check their input before
 * touching a buffer and report failure through the return value, false or 0 bytes.
 */
#include "lumora/video/material/BatchStreams.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/VertexStreams.h"

#include <algorithm>
#include <new>

namespace lumora {
namespace video {
namespace {

// Rounds up to the next multiple, so 13 with multiple 4 gives (13 + 3) / 4 * 4 = 16, while 16
// stays 16. A multiple of 0 returns the value unchanged instead of dividing by zero.
uint32_t roundUp(uint32_t value, uint32_t multiple) {
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}

// Maps a range of a buffer for the life of the holder.
class CMappedRange {
public:
    // A null buffer or a size of 0 is never mapped. data() is then null, as it is after a failed
    // map, so callers need just one check.
    CMappedRange(IBuffer* buffer, E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size)
        : buffer_(buffer),
          data_(buffer && size ? static_cast<uint8_t*>(buffer->map(access, offset, size, 0)) : nullptr) {}
    ~CMappedRange() {
        if (data_) buffer_->unmap();
    }
    // A copy would unmap the same buffer a second time.
    CMappedRange(const CMappedRange&) = delete;
    CMappedRange& operator=(const CMappedRange&) = delete;

    uint8_t* data() const { return data_; }

private:
    IBuffer* buffer_;
    uint8_t* data_;
};

} // namespace

bool createInterleavedVertexStreams(boost::intrusive_ptr<CVertexStreams>& out, const SBatchLayout& layout,
                                    const CVertexStreams& source, IVideoDriver& driver,
                                    uint32_t vertexCount) {
    out.reset();
    if (layout.GroupCount == 0 || layout.GroupCount > SBatchLayout::kMaxGroups) return false;
    boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(source.getAttributeMask());
    if (!streams) return false;
    // Bytes taken so far in one vertex of each group. Floats of 4 bytes at running 13 go to offset
    // 16, and two of them move running on to 24.
    uint32_t running[SBatchLayout::kMaxGroups] = {};
    uint32_t alignment[SBatchLayout::kMaxGroups] = {1, 1, 1, 1};
    // Both sets are made from one attribute mask, and record advances in step with the loop. This
    // relies on the two sets listing their streams in the same order.
    SVertexStream* record = streams->begin();
    for (const SVertexStream& stream : source) {
        const uint32_t group = stream.attribute < EVA_COUNT ? layout.Group[stream.attribute] : 0;
        // The layout names a group it does not have. out was reset at the start, so the caller is
        // left with null.
        if (group >= layout.GroupCount) return false;
        const uint32_t size = getVertexValueTypeSize(stream.valueType);
        alignment[group] = std::max(alignment[group], size);
        const uint32_t offset = roundUp(running[group], size);
        running[group] = offset + size * stream.componentCount;
        record->offset = offset;
        record->valueType = stream.valueType;
        record->componentCount = stream.componentCount;
        ++record;
    }
    boost::intrusive_ptr<IBuffer> buffers[SBatchLayout::kMaxGroups];
    uint32_t strides[SBatchLayout::kMaxGroups] = {};
    for (uint32_t g = 0; g < layout.GroupCount; ++g) {
        // Padding the vertex to its largest component keeps the next vertex aligned too: 13 bytes
        // with alignment 4 give a stride of 16.
        strides[g] = roundUp(running[g], alignment[g]);
        const uint32_t bytes = strides[g] * vertexCount;
        // The buffer frees the block it takes over with delete[].
        uint8_t* block = bytes ? new (std::nothrow) uint8_t[bytes] : nullptr;
        if (bytes && !block) return false;
        // With no vertices, or a group without attributes, the buffer is still created, with 0
        // bytes and a null block.
        buffers[g] = driver.createBuffer(EBT_VERTEX, layout.Usage[g], bytes, block, true);
        if (!buffers[g]) {
            // Without a buffer nobody has taken the block over, so it is released here. Buffers
            // made for earlier groups go with their smart pointers.
            delete[] block;
            return false;
        }
    }
    // A second pass is needed because a group's stride is known only after its last attribute has
    // been placed.
    for (SVertexStream& stream : *streams) {
        const uint32_t group = layout.Group[stream.attribute];
        stream.buffer = buffers[group];
        stream.stride = static_cast<uint16_t>(strides[group]);
    }
    streams->setVertexCount(vertexCount);
    streams->updateSingleBufferFlag(false);
    out = streams;
    return true;
}

uint32_t appendTriangleList(const CPrimitiveStream& source, uint32_t first, uint32_t count,
                            const CPrimitiveStream& destination, uint32_t destinationTriangle,
                            uint32_t base) {
    const uint32_t indexSize = getIndexTypeSize(destination.indexType);
    if (destination.indexType != EIT_16BIT && destination.indexType != EIT_32BIT) return 0;
    const uint32_t triangles = getTrianglesPerPrimitive(source.primitiveType) * count;
    const uint32_t triangleBytes = 3 * indexSize;
    // The byte position of the first triangle written. With 16-bit indices a triangle takes 6
    // bytes, so triangle 10 starts 60 bytes after the stream's own index offset.
    const uint32_t at = destination.indexOffset + destinationTriangle * triangleBytes;
    IBuffer* target = destination.indexBuffer.get();
    if (first + count > getPrimitiveCount(source.primitiveType, source.indexCount)) return 0;
    // The range must fit the target before it is mapped, and an empty request ends here with 0.
    if (!target || triangles == 0 || at + triangles * triangleBytes > target->getSize()) return 0;
    const CMappedRange written(target, EBMA_WRITE, at, triangles * triangleBytes);
    if (!written.data()) return 0;
    uint32_t made = 0;
    if (source.indexBuffer) {
        const uint32_t sourceBytes = source.indexCount * getIndexTypeSize(source.indexType);
        // The source is mapped from its own index offset over its whole index count, because the
        // conversion applies first and count itself.
        const CMappedRange read(source.indexBuffer.get(), EBMA_READ, source.indexOffset, sourceBytes);
        if (!read.data()) return 0;
        made = destination.indexType == EIT_16BIT
                   ? convertToTriangleList(source.primitiveType, read.data(), source.indexType, first, count,
                                           base, reinterpret_cast<uint16_t*>(written.data()))
                   : convertToTriangleList(source.primitiveType, read.data(), source.indexType, first, count,
                                           base, reinterpret_cast<uint32_t*>(written.data()));
    } else {
        // Without source indices, the vertex numbers are generated from firstVertex on, and base
        // is added as in the indexed case.
        made = destination.indexType == EIT_16BIT
                   ? generateTriangleList(source.primitiveType, source.firstVertex, first, count, base,
                                          reinterpret_cast<uint16_t*>(written.data()))
                   : generateTriangleList(source.primitiveType, source.firstVertex, first, count, base,
                                          reinterpret_cast<uint32_t*>(written.data()));
    }
    // Counts the triangles the conversion reports, not the number asked for.
    return made * triangleBytes;
}

} // namespace video
} // namespace lumora
