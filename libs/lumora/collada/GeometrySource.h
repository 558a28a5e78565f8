#pragma once

#include "lumora/video/Buffer.h"
#include "lumora/video/VertexStreams.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace collada {

// The attribute slots of a geometry segment, in the order mesh buffers take them.
enum EGeometrySlot : uint32_t {
    EGS_POSITION = 0,
    EGS_TEXCOORD0 = 1, // up to four
    EGS_NORMAL = 5,
    EGS_COLOR0 = 6,
    EGS_COLOR1 = 7,
    EGS_TANGENT0 = 8,   // up to four
    EGS_BINORMAL0 = 12, // up to four
    EGS_SKIN_WEIGHTS = 16,
    EGS_SKIN_INDICES = 17,
    EGS_COUNT = 18,
};

// Primitive kinds of the source: 0 triangles, 1 triangle strip, 2 lines, 3 line strip, 4 line loop.
enum EGeometryPrimitive : uint32_t {
    EGP_TRIANGLES = 0,
    EGP_TRIANGLE_STRIP = 1,
    EGP_LINES = 2,
    EGP_LINE_STRIP = 3,
    EGP_LINE_LOOP = 4,
};

struct SGeometryStream {
    uint32_t stride = 0;
    uint32_t baseOffset = 0;
    uint16_t valueType = video::EVAVT_FLOAT;
    uint16_t componentCount = 3;
    const video::SDecodeRecord* decode = nullptr; // quantized values only
};

// One indexed piece of a geometry; its index buffer is made once and shared by every mesh buffer
// built from the segment.
struct SGeometrySegment {
    uint32_t primitiveKind = EGP_TRIANGLES;
    int32_t streamIndex[EGS_COUNT]; // per slot; negative when the segment has no such attribute
    uint32_t lowestIndex = 0;
    uint32_t highestIndex = 0;
    uint32_t indexCount = 0;
    void* indexData = nullptr; // 32-bit indices when the range spans 65,536 vertices or more, else 16-bit
    boost::intrusive_ptr<video::IBuffer> sharedIndexBuffer;

    SGeometrySegment() {
        for (int32_t& index : streamIndex)
            index = -1;
    }
};

// The vertex data of a scene-database geometry: its streams over one block, interleaved or one after
// the other, with the vertex buffer made once and shared by every mesh buffer of the geometry.
struct SGeometrySource {
    bool interleaved = true;
    uint32_t vertexCount = 0;
    std::vector<SGeometryStream> streams;
    void* vertexData = nullptr;
    boost::intrusive_ptr<video::IBuffer> sharedVertexBuffer;
    std::vector<SGeometrySegment> segments;
};

} // namespace collada
} // namespace lumora
