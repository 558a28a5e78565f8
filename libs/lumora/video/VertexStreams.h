#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/video/Buffer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

// Vertex attributes; bit n of an attribute mask stands for attribute n.
enum E_VERTEX_ATTRIBUTE : uint32_t {
    EVA_POSITION = 0,
    EVA_TEXCOORD0 = 1, // up to EVA_TEXCOORD0 + 14
    EVA_NORMAL = 16,
    EVA_COLOR0 = 17,
    EVA_COLOR1 = 18,
    EVA_TANGENT0 = 19,  // up to EVA_TANGENT0 + 3
    EVA_BINORMAL0 = 23, // up to EVA_BINORMAL0 + 3
    EVA_SKIN_WEIGHTS = 27,
    EVA_SKIN_INDICES = 28,
    EVA_INSTANCE_ID = 29,
};

enum E_VERTEX_ATTRIBUTE_VALUE_TYPE : uint16_t {
    EVAVT_BYTE = 0,
    EVAVT_UBYTE = 1,
    EVAVT_SHORT = 2,
    EVAVT_USHORT = 3,
    EVAVT_INT = 4,
    EVAVT_UINT = 5,
    EVAVT_FLOAT = 6,
    EVAVT_UNSET = 255,
};

// Bytes of one component of the type; 0 for EVAVT_UNSET and unknown types.
uint32_t getVertexValueTypeSize(uint16_t valueType);

// Where one attribute's values are: buffer, byte offset of the first value, component type and
// count, bytes from one vertex to the next.
struct SVertexStream {
    boost::intrusive_ptr<IBuffer> buffer;
    uint32_t offset = 0;
    uint16_t attribute = 0;
    uint16_t valueType = EVAVT_UNSET;
    uint16_t componentCount = 0;
    uint16_t stride = 0;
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
// order, with decode records for the position and the texture coordinates.
class CVertexStreams : public IReferenceCounted {
public:
    enum EFlags : uint16_t { EVSF_SINGLE_BUFFER = 1, EVSF_CLIENT_DATA = 2 };

    // A set whose streams are all empty; the position is always part of it.
    static boost::intrusive_ptr<CVertexStreams> create(uint32_t attributeMask);
    // The position, the first texCoordCount texture coordinates and the extra attributes.
    static boost::intrusive_ptr<CVertexStreams> createWithTexCoords(uint32_t texCoordCount,
                                                                    uint32_t extraAttributes);

    uint32_t getAttributeMask() const { return mask_; }
    uint32_t getVertexCount() const { return vertexCount_; }
    void setVertexCount(uint32_t count) { vertexCount_ = count; }
    uint16_t getFlags() const { return flags_; }
    const std::vector<SVertexStream>& getStreams() const { return streams_; }

    // The record of the attribute, or null when the set has none.
    SVertexStream* findStream(uint32_t attribute);
    const SVertexStream* findStream(uint32_t attribute) const;

    // Record i takes entry i of data when its attribute is in the mask and is cleared otherwise.
    // Answers the mask narrowed to the set's.
    uint32_t setStreamData(const SVertexStreamData* data, uint32_t mask);

    // Lays the attributes of the mask out interleaved in the buffer with their default component types
    // and counts, every stride the vertex size; the other records are cleared unless kept. Answers the
    // vertex size in bytes.
    uint16_t setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask, bool keepOthers);

    // Marks the attribute (position or a texture coordinate) quantized with the record.
    void setDecode(uint32_t attribute, const SDecodeRecord& record);
    bool isDecoded(uint32_t attribute) const;
    const SDecodeRecord& getDecode(uint32_t attribute) const { return decodes_[attribute]; }

    // The box of the positions of vertices first to end - 1; the box is left as it was when the
    // position buffer cannot be mapped or its component type is unknown.
    void computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3df& box) const;

private:
    explicit CVertexStreams(uint32_t attributeMask);
    void updateSingleBufferFlag();

    uint32_t mask_;
    uint32_t vertexCount_ = 0;
    uint8_t decodeLimit_;
    uint16_t flags_ = EVSF_SINGLE_BUFFER | EVSF_CLIENT_DATA;
    std::vector<SVertexStream> streams_;
    std::vector<SDecodeRecord> decodes_;
};

} // namespace video
} // namespace lumora
