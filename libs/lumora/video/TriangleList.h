#pragma once

#include "lumora/video/PrimitiveStream.h"

#include <cstdint>

namespace lumora {
namespace video {

// Triangles a primitive of the type breaks into: one for triangle types, two for quad types, none
// for points and lines.
uint32_t getTrianglesPerPrimitive(uint32_t primitiveType);
// Triangles that so many indices (or vertices) of the type make.
inline uint32_t getTriangleCount(uint32_t primitiveType, uint32_t indexCount) {
    return getTrianglesPerPrimitive(primitiveType) * getPrimitiveCount(primitiveType, indexCount);
}

// Writes primitives [first, first + count) of the type as separate triangles, base added to every
// index, and answers the triangles written. Strips keep the winding of their first triangle. The
// indexed form reads source indices of the index type (8, 16 or 32 bits; another type writes nothing);
// the generated form numbers the vertices from firstVertex.
uint32_t convertToTriangleList(uint32_t primitiveType, const void* source, uint16_t indexType, uint32_t first,
                               uint32_t count, uint32_t base, uint16_t* out);
uint32_t convertToTriangleList(uint32_t primitiveType, const void* source, uint16_t indexType, uint32_t first,
                               uint32_t count, uint32_t base, uint32_t* out);
uint32_t generateTriangleList(uint32_t primitiveType, uint32_t firstVertex, uint32_t first, uint32_t count,
                              uint32_t base, uint16_t* out);
uint32_t generateTriangleList(uint32_t primitiveType, uint32_t firstVertex, uint32_t first, uint32_t count,
                              uint32_t base, uint32_t* out);

} // namespace video
} // namespace lumora
