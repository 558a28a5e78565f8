/*
 * Turns a number of indices into a number of primitives, dropping leftovers that complete no
 * primitive.
 */
#include "lumora/video/PrimitiveStream.h"

namespace lumora {
namespace video {
namespace {

// Keeps a strip that is too short from wrapping round to a huge unsigned count.
uint32_t lessClampedToZero(uint32_t count, uint32_t taken) {
    return count > taken ? count - taken : 0;
}

} // namespace

uint32_t getPrimitiveCount(uint32_t primitiveType, uint32_t indexCount) {
    switch (primitiveType) {
    case EPT_POINTS:
    case EPT_LINE_LOOP:
        return indexCount;
    case EPT_LINE_STRIP:
        return lessClampedToZero(indexCount, 1);
    case EPT_LINES:
        return indexCount / 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        return lessClampedToZero(indexCount, 2);
    case EPT_TRIANGLES:
        return indexCount / 3;
    case EPT_QUAD_STRIP:
        // The first quad takes 4 indices and each further one 2, so 7 give 5 / 2 = 2.
        return lessClampedToZero(indexCount, 2) / 2;
    case EPT_QUADS:
        return indexCount / 4;
    default:
        return 0;
    }
}

} // namespace video
} // namespace lumora
