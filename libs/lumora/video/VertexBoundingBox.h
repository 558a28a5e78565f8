#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Matrix4.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace core {

// The box of a strided array of vertices, each with up to three components taken (missing axes 0).
// No vertices give the all-zero box.
template <class T>
void computeBoundingBox(const T* data, uint32_t componentCount, uint32_t stride, uint32_t vertexCount,
                        aabbox3d<T>& box) {
    box = aabbox3d<T>(0, 0, 0, 0, 0, 0);
    if (vertexCount == 0) return;
    const uint32_t axes = componentCount < 3 ? componentCount : 3;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    T* minimum[3] = {&box.MinEdge.X, &box.MinEdge.Y, &box.MinEdge.Z};
    T* maximum[3] = {&box.MaxEdge.X, &box.MaxEdge.Y, &box.MaxEdge.Z};
    for (uint32_t v = 0; v < vertexCount; ++v, bytes += stride) {
        for (uint32_t axis = 0; axis < axes; ++axis) {
            T value;
            std::memcpy(&value, bytes + axis * sizeof(T), sizeof(T));
            if (v == 0 || value < *minimum[axis]) *minimum[axis] = value;
            if (v == 0 || value > *maximum[axis]) *maximum[axis] = value;
        }
    }
}

// The box of the vertices moved by the matrix. Missing components read as 0; the first vertex sets all
// three axes, later ones merge only their first min(component count, 3) transformed components.
template <class T>
void computeBoundingBoxWithTransformation(const T* data, uint32_t componentCount, uint32_t stride,
                                          uint32_t vertexCount, aabbox3d<T>& box, const CMatrix4<T>& matrix) {
    box = aabbox3d<T>(0, 0, 0, 0, 0, 0);
    if (vertexCount == 0) return;
    const uint32_t axes = componentCount < 3 ? componentCount : 3;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    for (uint32_t v = 0; v < vertexCount; ++v, bytes += stride) {
        T point[3] = {0, 0, 0};
        std::memcpy(point, bytes, axes * sizeof(T));
        const vector3d<T> moved = matrix.transformedVect(vector3d<T>(point[0], point[1], point[2]));
        if (v == 0) {
            box.reset(moved);
            continue;
        }
        const T values[3] = {moved.X, moved.Y, moved.Z};
        T* minimum[3] = {&box.MinEdge.X, &box.MinEdge.Y, &box.MinEdge.Z};
        T* maximum[3] = {&box.MaxEdge.X, &box.MaxEdge.Y, &box.MaxEdge.Z};
        for (uint32_t axis = 0; axis < axes; ++axis) {
            if (values[axis] < *minimum[axis]) *minimum[axis] = values[axis];
            if (values[axis] > *maximum[axis]) *maximum[axis] = values[axis];
        }
    }
}

// The float box of vertices of a component type (E_VERTEX_ATTRIBUTE_VALUE_TYPE): the integer types are
// measured in their own type and the corners converted; any other type leaves the box as it was.
void computeBoundingBoxByType(const void* data, uint32_t valueType, uint32_t componentCount, uint32_t stride,
                              uint32_t vertexCount, aabbox3df& box);

// The box of the vertices moved by the matrix, for float components only; any other component type
// leaves the box as it was.
void computeBoundingBoxWithTransformationByType(const void* data, uint32_t valueType, uint32_t componentCount,
                                                uint32_t stride, uint32_t vertexCount, aabbox3df& box,
                                                const matrix4& matrix);

} // namespace core
} // namespace lumora
