/*
 * Builds the texture and decode matrices that let fixed-function matrix stages do work a vertex
 * shader would do. Each function is pure and starts from an identity matrix4, setting only the
 * elements it needs.
 */
#include "lumora/video/opengles/FixedGLMatrices.h"

#include "lumora/video/VertexAttributes.h"
#include "lumora/video/VertexStreams.h"

namespace lumora {
namespace video {
namespace fixedgl {
namespace {

constexpr float kHalf = 0.5f;
constexpr float kByteRange = 255.0f;
constexpr float kShortRange = 65535.0f;

core::matrix4 scaleAndOffset(const core::vector3df& scale, const core::vector3df& offset) {
    core::matrix4 m;
    m(0, 0) = scale.X;
    m(1, 1) = scale.Y;
    m(2, 2) = scale.Z;
    m.setTranslation(offset);
    return m;
}

} // namespace

// Takes a normal to u = 0.5x + 0.5 and v = 0.5 - 0.5y in eye space, so (0, 1, 0) lands on (0.5,
// 0).
core::matrix4 makeSphereMapTextureMatrix(const core::matrix4& modelview) {
    core::matrix4 m;
    for (int column = 0; column < 3; ++column) {
        m(0, column) = kHalf * modelview(0, column);
        m(1, column) = -kHalf * modelview(1, column);
        m(2, column) = modelview(2, column);
    }
    m.setTranslation(kHalf, kHalf, 0.0f);
    return m;
}

// Maps a signed integer c to (2c + 1) / range: bytes 127 and -128 give 1 and -1. Any type other
// than float or byte is taken as a short.
core::matrix4 makeNormalDecodeMatrix(uint32_t valueType) {
    if (valueType == EVAVT_FLOAT) return core::matrix4();
    const float range = valueType == EVAVT_BYTE ? kByteRange : kShortRange;
    const float scale = 2.0f / range;
    const float offset = 1.0f / range;
    return scaleAndOffset(core::vector3df(scale, scale, scale), core::vector3df(offset, offset, offset));
}

core::matrix4 makeDecodeMatrix(const SDecodeRecord& record) {
    return scaleAndOffset(record.scale, record.offset);
}

// The stored matrix keeps its 2D translation in elements 8 and 9; GL needs it in 12 and 13, where
// w = 1 applies it. Null gives identity.
core::matrix4 makeTextureCoordinateMatrix(const core::matrix4* stored) {
    core::matrix4 m;
    if (!stored) return m;
    const core::matrix4& s = *stored;
    m[0] = s[0];
    m[1] = s[1];
    m[4] = s[4];
    m[5] = s[5];
    m[12] = s[8];
    m[13] = s[9];
    return m;
}

} // namespace fixedgl
} // namespace video
} // namespace lumora
