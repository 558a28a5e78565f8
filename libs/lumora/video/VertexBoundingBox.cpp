/*
 * Turns a component type known only at run time into a call of the matching box template. Integer
 * data is measured in its own type and its corners converted afterwards, while float data is
 * measured straight into the caller's box. The variant with a matrix takes the float path alone.
 */
#include "lumora/video/VertexBoundingBox.h"

#include "lumora/video/VertexAttributes.h"

namespace lumora {
namespace core {
namespace {

// Comparing in T keeps the search exact, so rounding can only enter when the two corners are
// converted: an int32_t edge of 16777217 becomes 16777216.0f. With no vertices the typed box is
// all zero, and that zero box still overwrites the caller's.
template <class T>
void measureAs(const void* data, uint32_t componentCount, uint32_t stride, uint32_t vertexCount,
               aabbox3df& box) {
    aabbox3d<T> typed(0, 0, 0, 0, 0, 0);
    computeBoundingBox(static_cast<const T*>(data), componentCount, stride, vertexCount, typed);
    box.MinEdge.set(static_cast<float>(typed.MinEdge.X), static_cast<float>(typed.MinEdge.Y),
                    static_cast<float>(typed.MinEdge.Z));
    box.MaxEdge.set(static_cast<float>(typed.MaxEdge.X), static_cast<float>(typed.MaxEdge.Y),
                    static_cast<float>(typed.MaxEdge.Z));
}

} // namespace

void computeBoundingBoxByType(const void* data, uint32_t valueType, uint32_t componentCount, uint32_t stride,
                              uint32_t vertexCount, aabbox3df& box) {
    switch (valueType) {
    case video::EVAVT_BYTE:
        return measureAs<int8_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_UBYTE:
        return measureAs<uint8_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_SHORT:
        return measureAs<int16_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_USHORT:
        return measureAs<uint16_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_INT:
        return measureAs<int32_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_UINT:
        return measureAs<uint32_t>(data, componentCount, stride, vertexCount, box);
    case video::EVAVT_FLOAT:
        return computeBoundingBox(static_cast<const float*>(data), componentCount, stride, vertexCount, box);
    default:
        return;
    }
}

void computeBoundingBoxWithTransformationByType(const void* data, uint32_t valueType, uint32_t componentCount,
                                                uint32_t stride, uint32_t vertexCount, aabbox3df& box,
                                                const matrix4& matrix) {
    // Returning here skips the template's reset of the box, so the caller's earlier contents
    // survive and should be valid beforehand.
    if (valueType != video::EVAVT_FLOAT) return;
    computeBoundingBoxWithTransformation(static_cast<const float*>(data), componentCount, stride, vertexCount,
                                         box, matrix);
}

} // namespace core
} // namespace lumora
