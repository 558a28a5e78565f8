/*
 * Walks separate position, normal and output arrays in step and writes one pair of map coordinates
 * per vertex. The arrays are addressed by byte strides, so they may be interleaved with other
 * vertex data. Vertices do not depend on one another, and a count of 0 writes nothing.
 */
#include "lumora/video/SphereMapTexCoords.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr float kHalf = 0.5f;

// Copying the bytes instead of casting the pointer lets a stride place the floats at an unaligned
// address.
core::vector3df readVector(const uint8_t* at) {
    float values[3];
    std::memcpy(values, at, sizeof(values));
    return core::vector3df(values[0], values[1], values[2]);
}

} // namespace

void generateSphereMapTexCoords(const core::matrix4& modelview, uint32_t count, const void* positions,
                                uint32_t positionStride, const void* normals, uint32_t normalStride,
                                void* output, uint32_t outputStride) {
    const uint8_t* position = static_cast<const uint8_t*>(positions);
    const uint8_t* normal = static_cast<const uint8_t*>(normals);
    uint8_t* out = static_cast<uint8_t*>(output);
    for (uint32_t i = 0; i < count; ++i) {
        core::vector3df eye = modelview.transformedVect(readVector(position));
        const float lengthSquared = eye.dotProduct(eye);
        // A vertex exactly at the eye stays the zero vector; its reflection is then zero too, k is
        // 0.5 and both coordinates become 0.5.
        if (lengthSquared != 0.0f) eye /= std::sqrt(lengthSquared);
        core::vector3df eyeNormal = readVector(normal);
        modelview.rotateVect(eyeNormal);
        const core::vector3df reflected = eye - eyeNormal * (2.0f * eye.dotProduct(eyeNormal));
        // A reflection of (1, 0, 0) gives k = 0.5 / sqrt(2), about 0.354, hence s = 0.854 and t =
        // 0.5.
        const float k = kHalf / std::sqrt(reflected.X * reflected.X + reflected.Y * reflected.Y +
                                          (reflected.Z + 1.0f) * (reflected.Z + 1.0f));
        const float st[2] = {kHalf + reflected.X * k, kHalf - reflected.Y * k};
        std::memcpy(out, st, sizeof(st));
        position += positionStride;
        normal += normalStride;
        out += outputStride;
    }
}

} // namespace video
} // namespace lumora
