#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Rect.h"

#include <cstdint>

namespace lumora {
namespace video {
namespace detail {
namespace renderpass {

// What one pass of a material decides: blending, depth, stencil and culling, packed into words.
struct SRenderState {
    // Blend ONE/ZERO, stencil mask 0xFF, depth function LEQUAL (bits 27-29), cull BACK.
    uint32_t word0 = 0x18FF0001;
    // Stencil ALWAYS/KEEP, fill; bit 16 blending, bit 19 depth test, bit 20 depth writes.
    uint32_t word1 = 0x00180007;
    SColor blendColor;
    float lineWidth = 1.0f;
    float pointSize = 1.0f;
    float polygonOffsetFactor = 0.0f;
    float polygonOffsetUnits = 1.0f;
    float sampleCoverage = 1.0f;

    static constexpr uint32_t kBlendEnable = 1u << 16;
    static constexpr uint32_t kDepthWrite = 1u << 20;

    bool isBlendEnabled() const { return (word1 & kBlendEnable) != 0; }

    bool operator==(const SRenderState& o) const {
        return word0 == o.word0 && word1 == o.word1 && blendColor == o.blendColor &&
               lineWidth == o.lineWidth && pointSize == o.pointSize &&
               polygonOffsetFactor == o.polygonOffsetFactor && polygonOffsetUnits == o.polygonOffsetUnits &&
               sampleCoverage == o.sampleCoverage;
    }
    bool operator!=(const SRenderState& o) const { return !(*this == o); }
};

} // namespace renderpass

namespace driver {

// What the application decides for a whole frame or target: write masks and clear values.
struct SRenderState {
    // Stencil write mask 0xFF (bits 0-7), clear stencil 0 (bits 8-15), colour writes on (bits 16-19),
    // dithering on (bit 20).
    uint32_t word0 = 0x001F00FF;
    SColor clearColor;
    float depthRangeNear = 0.0f;
    float depthRangeFar = 1.0f;
    float clearDepth = 1.0f;
    core::recti scissor;
};

} // namespace driver
} // namespace detail
} // namespace video
} // namespace lumora
