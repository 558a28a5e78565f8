/*
 * Rewrites strips, fans, quads and triangles as plain triangle lists, either from an index buffer
 * or for vertices numbered in sequence. Every public function ends in trianglesOf, which alone
 * knows the corner order of each primitive type; convert loops over the primitives and turns
 * stream positions into output indices through a function it is given. The output must have room
 * for three indices per triangle, since nothing here checks its size.
 */
#include "lumora/video/TriangleList.h"

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kVerticesPerTriangle = 3;

// Vertex positions, within the primitive stream, of the triangles of one primitive; answers how many.
uint32_t trianglesOf(uint32_t primitiveType, uint32_t primitive,
                     uint32_t (&corners)[2][kVerticesPerTriangle]) {
    const uint32_t p = primitive;
    switch (primitiveType) {
    // Parity comes from the primitive's number in the whole stream, not in the converted range, so
    // a range may start at an odd triangle. Primitive 3 gives 3, 5, 4.
    case EPT_TRIANGLE_STRIP:
        // Odd triangles swap their last two corners, so every triangle keeps the strip's winding.
        corners[0][0] = p;
        corners[0][1] = p % 2 == 0 ? p + 1 : p + 2;
        corners[0][2] = p % 2 == 0 ? p + 2 : p + 1;
        return 1;
    // Corner 0 is the first vertex of the stream, even when the range starts later. Primitive 2
    // gives 0, 3, 4.
    case EPT_TRIANGLE_FAN:
        corners[0][0] = 0, corners[0][1] = p + 1, corners[0][2] = p + 2;
        return 1;
    case EPT_TRIANGLES:
        corners[0][0] = 3 * p, corners[0][1] = 3 * p + 1, corners[0][2] = 3 * p + 2;
        return 1;
    // Each quad starts two vertices after the last, so quad 1 gives 2, 3, 4 and 3, 5, 4.
    case EPT_QUAD_STRIP:
        // Strip triangles 2p and 2p + 1.
        corners[0][0] = 2 * p, corners[0][1] = 2 * p + 1, corners[0][2] = 2 * p + 2;
        corners[1][0] = 2 * p + 1, corners[1][1] = 2 * p + 3, corners[1][2] = 2 * p + 2;
        return 2;
    // The two triangles share the diagonal from 4p to 4p + 2. Quad 1 gives 5, 4, 6 and 6, 4, 7.
    case EPT_QUADS:
        corners[0][0] = 4 * p + 1, corners[0][1] = 4 * p, corners[0][2] = 4 * p + 2;
        corners[1][0] = 4 * p + 2, corners[1][1] = 4 * p, corners[1][2] = 4 * p + 3;
        return 2;
    default:
        return 0;
    }
}

template <class Source, class Out>
uint32_t convert(uint32_t primitiveType, Source&& indexAt, uint32_t first, uint32_t count, uint32_t base,
                 Out* out) {
    uint32_t written = 0;
    uint32_t corners[2][kVerticesPerTriangle];
    for (uint32_t p = first; p < first + count; ++p) {
        const uint32_t triangles = trianglesOf(primitiveType, p, corners);
        for (uint32_t t = 0; t < triangles; ++t)
            for (uint32_t c = 0; c < kVerticesPerTriangle; ++c)
                *out++ = static_cast<Out>(indexAt(corners[t][c]) + base);
        written += triangles;
    }
    return written;
}

} // namespace

// Runs the conversion for primitive 0 and keeps only the count, so sizes computed from it match
// what convert writes.
uint32_t getTrianglesPerPrimitive(uint32_t primitiveType) {
    uint32_t corners[2][kVerticesPerTriangle];
    return trianglesOf(primitiveType, 0, corners);
}

// Picks the index width once, outside the loop. The source must point to the start of the stream,
// because first counts primitives: with triangles and first = 2, reading starts at index 6.
template <class Out>
static uint32_t convertIndexed(uint32_t primitiveType, const void* source, uint16_t indexType, uint32_t first,
                               uint32_t count, uint32_t base, Out* out) {
    switch (indexType) {
    case EIT_8BIT: {
        const auto* indices = static_cast<const uint8_t*>(source);
        return convert(
            primitiveType, [indices](uint32_t at) { return uint32_t(indices[at]); }, first, count, base, out);
    }
    case EIT_16BIT: {
        const auto* indices = static_cast<const uint16_t*>(source);
        return convert(
            primitiveType, [indices](uint32_t at) { return uint32_t(indices[at]); }, first, count, base, out);
    }
    case EIT_32BIT: {
        const auto* indices = static_cast<const uint32_t*>(source);
        return convert(
            primitiveType, [indices](uint32_t at) { return indices[at]; }, first, count, base, out);
    }
    default:
        return 0;
    }
}

uint32_t convertToTriangleList(uint32_t primitiveType, const void* source, uint16_t indexType, uint32_t first,
                               uint32_t count, uint32_t base, uint16_t* out) {
    return convertIndexed(primitiveType, source, indexType, first, count, base, out);
}

uint32_t convertToTriangleList(uint32_t primitiveType, const void* source, uint16_t indexType, uint32_t first,
                               uint32_t count, uint32_t base, uint32_t* out) {
    return convertIndexed(primitiveType, source, indexType, first, count, base, out);
}

// No index buffer is read. A strip with firstVertex 10, first 1, count 1 and base 100 has
// positions 1, 3, 2 and writes 111, 113, 112.
uint32_t generateTriangleList(uint32_t primitiveType, uint32_t firstVertex, uint32_t first, uint32_t count,
                              uint32_t base, uint16_t* out) {
    return convert(
        primitiveType, [firstVertex](uint32_t at) { return firstVertex + at; }, first, count, base, out);
}

uint32_t generateTriangleList(uint32_t primitiveType, uint32_t firstVertex, uint32_t first, uint32_t count,
                              uint32_t base, uint32_t* out) {
    return convert(
        primitiveType, [firstVertex](uint32_t at) { return firstVertex + at; }, first, count, base, out);
}

} // namespace video
} // namespace lumora
