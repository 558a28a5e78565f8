#pragma once

#include "lumora/video/Buffer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

// The two quad forms are drawn by the driver itself.
enum E_PRIMITIVE_TYPE : uint16_t {
    EPT_POINTS = 0,
    EPT_LINE_STRIP = 1,
    EPT_LINE_LOOP = 2,
    EPT_LINES = 3,
    EPT_TRIANGLE_STRIP = 4,
    EPT_TRIANGLE_FAN = 5,
    EPT_TRIANGLES = 6,
    EPT_QUAD_STRIP = 7,
    EPT_QUADS = 8,
};

// How many primitives of the type so many indices make; 0 for an unknown type.
uint32_t getPrimitiveCount(uint32_t primitiveType, uint32_t indexCount);

enum E_INDEX_TYPE : uint16_t { EIT_8BIT = 0, EIT_16BIT = 1, EIT_32BIT = 2, EIT_NONE = 255 };

// Bytes per index: 1, 2 or 4; 0 for EIT_NONE and unknown types.
inline uint32_t getIndexTypeSize(uint16_t indexType) {
    return indexType == EIT_8BIT ? 1 : indexType == EIT_16BIT ? 2 : indexType == EIT_32BIT ? 4 : 0;
}

// The primitives of one draw: the index buffer (null for unindexed drawing) and the vertex range the
// indices refer to, from firstVertex up to endVertex - 1.
struct CPrimitiveStream {
    boost::intrusive_ptr<IBuffer> indexBuffer;
    uint32_t indexOffset = 0; // in bytes
    uint32_t indexCount = 0;  // also the vertex count of unindexed drawing
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint16_t indexType = EIT_NONE;
    uint16_t primitiveType = EPT_TRIANGLES;
};

} // namespace video
} // namespace lumora
