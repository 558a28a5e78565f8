#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/VertexAttributes.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace lumora {
namespace video {

// Where one attribute's values are: buffer, byte offset of the first value, component type and
// count, bytes from one vertex to the next.
struct SVertexStream {
    boost::intrusive_ptr<IBuffer> buffer;
    uint32_t offset = 0;
    uint16_t attribute = 0;
    uint16_t valueType = EVAVT_UNSET;
    uint16_t componentCount = 0;
    uint16_t stride = 0;

    // No buffer, offset 0, type unset, no components, stride 0; the attribute stays.
    void clear();
};

// One stream described outside a set.
struct SVertexStreamData {
    boost::intrusive_ptr<IBuffer> buffer;
    uint32_t offset = 0;
    uint32_t valueType = EVAVT_UNSET;
    uint16_t componentCount = 0;
    uint16_t stride = 0;
};

// How a quantized attribute decodes: stored value times scale plus offset, per axis.
struct SDecodeRecord {
    core::vector3df scale;
    core::vector3df offset;
};

// The streams of one piece of geometry: one record per attribute of the mask, in ascending attribute
// order, and decode records for attributes 0 to the decode limit. A set is one block from the engine
// allocator with a count of its own; the last release drops the streams' buffers and frees the block.
// The attribute mask, stream count and decode limit never change after creation.
class CVertexStreams {
public:
    enum EFlags : uint16_t {
        EVSF_SINGLE_BUFFER = 1,   // every non-empty stream uses the same buffer
        EVSF_CLIENT_DATA = 2,     // every stream's buffer has client data
        EVSF_FIRST_QUANTIZED = 4, // attribute n (0 to 13) is quantized: bit 2 + n
    };

    // A set whose streams are all empty; the position is always part of it. Null when the block cannot
    // be had.
    static boost::intrusive_ptr<CVertexStreams> create(uint32_t attributeMask);
    // The position, the first texCoordCount texture coordinates and the other attributes of the mask.
    static boost::intrusive_ptr<CVertexStreams> createWithTexCoords(uint32_t texCoordCount,
                                                                    uint32_t attributeMask);

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const;
    int32_t getReferenceCount() const { return referenceCount_.load(); }

    uint32_t getAttributeMask() const { return mask_; }
    uint32_t getVertexCount() const { return vertexCount_; }
    void setVertexCount(uint32_t count) { vertexCount_ = count; }
    uint8_t getDecodeLimit() const { return decodeLimit_; }
    uint8_t getStreamCount() const { return streamCount_; }
    uint16_t getFlags() const { return flags_; }
    // The attributes whose stream has a buffer.
    uint32_t getActiveMask() const;

    SVertexStream* begin() { return records(); }
    SVertexStream* end() { return records() + streamCount_; }
    const SVertexStream* begin() const { return records(); }
    const SVertexStream* end() const { return records() + streamCount_; }

    // The record of the attribute among [first, last), or end() when there is none. The scan stops at
    // the first record whose attribute is not below it, so callers walking attributes in ascending
    // order start after their previous hit.
    SVertexStream* findStream(uint32_t attribute, SVertexStream* first, SVertexStream* last);
    const SVertexStream* findStreamConst(uint32_t attribute, const SVertexStream* first,
                                         const SVertexStream* last) const;
    // The record of the attribute, or null when the set has none.
    SVertexStream* getStream(uint32_t attribute);
    const SVertexStream* getStream(uint32_t attribute) const;

    // Lays the attributes of the mask out interleaved in the buffer with their default component types
    // and counts, every stride the vertex size; the other records are cleared unless kept. Answers the
    // vertex size in bytes.
    uint16_t setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask, bool keepOthers,
                        bool forceNotSingleBuffer);
    // Record i takes entry i of data (one entry per record) when its attribute is in the mask and is
    // cleared otherwise. Answers the mask narrowed to the set's.
    uint32_t setStreamData(const SVertexStreamData* data, uint32_t mask, bool forceNotSingleBuffer);
    // Takes the other set's streams of the attributes both sets have, offsets moved by delta. Answers
    // the mask copied.
    uint32_t copyStreams(const CVertexStreams& other, uint32_t mask, uint32_t offsetDelta,
                         bool forceNotSingleBuffer);
    // Copies vertices [first, end) of the other set's streams to this set's from destinationFirst on,
    // for the attributes whose streams agree in component type and count and whose buffers can be
    // mapped. Answers the mask of those attributes.
    uint32_t copyVertexData(const CVertexStreams& other, uint32_t first, uint32_t end,
                            uint32_t destinationFirst, uint32_t mask);

    // Forced: bits 0 and 1 cleared, then bit 1 recomputed. Otherwise both recomputed.
    void updateFlags(bool forceNotSingleBuffer);
    // Forced: bit 0 cleared. Otherwise set unless two successive records hold different buffers.
    void updateSingleBufferFlag(bool forceNotSingleBuffer);

    // Marks the attribute (0 to 13, at most the decode limit) quantized with the record.
    void setDecode(uint32_t attribute, const SDecodeRecord& record);
    bool isDecoded(uint32_t attribute) const;
    // Only for an attribute up to the decode limit.
    const SDecodeRecord& getDecode(uint32_t attribute) const { return decodes_[attribute]; }

    // The box of the positions of vertices first to end - 1, cut at the end of the position buffer.
    // The box is left as it was when the buffer cannot be mapped or its component type is unknown.
    void computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3df& box) const;

private:
    CVertexStreams(uint32_t attributeMask, uint8_t streamCount, uint8_t decodeLimit);
    ~CVertexStreams() = default;
    CVertexStreams(const CVertexStreams&) = delete;
    CVertexStreams& operator=(const CVertexStreams&) = delete;

    static boost::intrusive_ptr<CVertexStreams> allocate(uint32_t attributeMask, uint8_t decodeLimit);

    SVertexStream* records() { return reinterpret_cast<SVertexStream*>(this + 1); }
    const SVertexStream* records() const { return reinterpret_cast<const SVertexStream*>(this + 1); }
    void finishStreamChange(bool forceNotSingleBuffer);

    mutable std::atomic<int32_t> referenceCount_{0};
    uint32_t mask_;
    uint32_t vertexCount_ = 0;
    uint8_t decodeLimit_;
    uint8_t streamCount_;
    uint16_t flags_ = EVSF_SINGLE_BUFFER | EVSF_CLIENT_DATA;
    SDecodeRecord* decodes_; // also the end of the stream records
};

void intrusive_ptr_add_ref(const CVertexStreams* streams);
void intrusive_ptr_release(const CVertexStreams* streams);

} // namespace video
} // namespace lumora
