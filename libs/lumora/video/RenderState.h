#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Rect.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

// Codes of the packed render-state fields. Blend factors (4 bits).
enum E_BLEND_FACTOR : uint8_t {
    EBF_ZERO = 0,
    EBF_ONE = 1,
    EBF_SRC_COLOR = 2,
    EBF_ONE_MINUS_SRC_COLOR = 3,
    EBF_SRC_ALPHA = 4,
    EBF_ONE_MINUS_SRC_ALPHA = 5,
    EBF_DST_COLOR = 6,
    EBF_ONE_MINUS_DST_COLOR = 7,
    EBF_DST_ALPHA = 8,
    EBF_ONE_MINUS_DST_ALPHA = 9,
    EBF_CONSTANT_COLOR = 10,
    EBF_ONE_MINUS_CONSTANT_COLOR = 11,
    EBF_CONSTANT_ALPHA = 12,
    EBF_ONE_MINUS_CONSTANT_ALPHA = 13,
    EBF_SRC_ALPHA_SATURATE = 14,
};

// Blend equations (3 bits; 5 to 7 have no meaning).
enum E_BLEND_EQUATION : uint8_t {
    EBE_ADD = 0,
    EBE_SUBTRACT = 1,
    EBE_REVERSE_SUBTRACT = 2,
    EBE_MIN = 3,
    EBE_MAX = 4
};

// Depth and stencil compare functions (3 bits); their names are getComparisonFunctionNames().
enum E_COMPARISON_FUNCTION : uint8_t {
    ECF_NEVER = 0,
    ECF_LESS = 1,
    ECF_EQUAL = 2,
    ECF_LEQUAL = 3,
    ECF_GREATER = 4,
    ECF_NOTEQUAL = 5,
    ECF_GEQUAL = 6,
    ECF_ALWAYS = 7,
};

// Stencil operations (3 bits).
enum E_STENCIL_OPERATION : uint8_t {
    ESO_KEEP = 0,
    ESO_ZERO = 1,
    ESO_REPLACE = 2,
    ESO_INCR = 3,
    ESO_INCR_WRAP = 4,
    ESO_DECR = 5,
    ESO_DECR_WRAP = 6,
    ESO_INVERT = 7,
};

enum E_CULL_FACE : uint8_t { ECFACE_BACK = 0, ECFACE_FRONT = 1, ECFACE_FRONT_AND_BACK = 2 };

// As seen on the target.
enum E_FRONT_FACE : uint8_t { EFF_COUNTER_CLOCKWISE = 0, EFF_CLOCKWISE = 1 };

enum E_POLYGON_MODE : uint8_t { EPM_FILL = 0, EPM_LINE = 1, EPM_POINT = 2 };

namespace detail {

// A bit field of a packed render-state record: which word, its lowest bit and its width.
struct SStateField {
    uint8_t Word;
    uint8_t Shift;
    uint8_t Width;

    constexpr uint32_t mask() const { return (Width >= 32 ? 0xFFFFFFFFu : (1u << Width) - 1) << Shift; }
    constexpr uint32_t get(uint32_t word) const { return (word & mask()) >> Shift; }
    constexpr uint32_t with(uint32_t word, uint32_t value) const {
        return (word & ~mask()) | ((value << Shift) & mask());
    }
};

namespace renderpass {

constexpr SStateField BlendSource{0, 0, 4};
constexpr SStateField BlendDestination{0, 4, 4};
constexpr SStateField StencilReference{0, 8, 8};
constexpr SStateField StencilCompareMask{0, 16, 8};
constexpr SStateField BlendEquation{0, 24, 3};
constexpr SStateField DepthFunction{0, 27, 3};
constexpr SStateField CullFace{0, 30, 2};
constexpr SStateField StencilFunction{1, 0, 3};
constexpr SStateField StencilFail{1, 3, 3};
constexpr SStateField StencilDepthFail{1, 6, 3};
constexpr SStateField StencilDepthPass{1, 9, 3};
constexpr SStateField PolygonMode{1, 12, 2};
constexpr SStateField SecondPolygonMode{1, 14, 2}; // carried, read by no driver
constexpr SStateField BlendEnable{1, 16, 1};
constexpr SStateField CullEnable{1, 17, 1};
constexpr SStateField FrontFace{1, 18, 1};
constexpr SStateField DepthTestEnable{1, 19, 1};
constexpr SStateField DepthWriteEnable{1, 20, 1};
constexpr SStateField PolygonOffsetFill{1, 21, 1};
constexpr SStateField PolygonOffsetLine{1, 22, 1};
constexpr SStateField PolygonOffsetPoint{1, 23, 1};
constexpr SStateField AlphaToCoverage{1, 24, 1};
constexpr SStateField SampleCoverageEnable{1, 25, 1};
constexpr SStateField SampleCoverageInvert{1, 26, 1};
constexpr SStateField StencilTestEnable{1, 27, 1};

// What one pass of a material decides: blending, depth, stencil, culling, polygon offset, coverage,
// line width and point size. Records compare byte for byte, the unused bits 28-31 of word 1 included.
struct SRenderState {
    // Blend ONE/ZERO with ADD, stencil reference 0 and compare mask 0xFF, depth LEQUAL, cull face BACK.
    uint32_t Word0 = 0x18FF0001;
    // Stencil ALWAYS with KEEP on every outcome, polygons filled, depth test and depth writes on.
    uint32_t Word1 = 0x00180007;
    SColor BlendColor{0, 0, 0, 0};
    float LineWidth = 1.0f;
    float PointSize = 1.0f;
    float PolygonOffsetFactor = 0.0f;
    float PolygonOffsetUnits = 1.0f;
    float SampleCoverageValue = 1.0f;

    uint32_t get(SStateField field) const { return field.get(field.Word ? Word1 : Word0); }
    void set(SStateField field, uint32_t value) {
        uint32_t& word = field.Word ? Word1 : Word0;
        word = field.with(word, value);
    }
    bool is(SStateField field) const { return get(field) != 0; }

    bool operator==(const SRenderState& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
    bool operator!=(const SRenderState& other) const { return !(*this == other); }
};

static_assert(sizeof(SRenderState) == 32, "the pass render state is packed into 32 bytes");

} // namespace renderpass

namespace driver {

constexpr SStateField StencilMask{0, 0, 8};
constexpr SStateField ClearStencil{0, 8, 8};
constexpr SStateField RedMask{0, 16, 1};
constexpr SStateField GreenMask{0, 17, 1};
constexpr SStateField BlueMask{0, 18, 1};
constexpr SStateField AlphaMask{0, 19, 1};
constexpr SStateField ColorMask{0, 16, 4}; // the four colour write masks together, red lowest
constexpr SStateField DitherEnable{0, 20, 1};
constexpr SStateField ScissorEnable{0, 21, 1};

// What the application decides for a whole frame or target: write masks, clear values, depth range,
// dithering and the scissor rectangle (logical coordinates of the current target). Records compare
// byte for byte.
struct SRenderState {
    // Stencil write mask 0xFF, clear stencil 0, all colour writes on, dithering on, scissor off.
    uint32_t Word0 = 0x001F00FF;
    SColor ClearColor{0, 0, 0, 0};
    float DepthRangeNear = 0.0f;
    float DepthRangeFar = 1.0f;
    float ClearDepth = 1.0f;
    core::recti Scissor{0, 0, 0, 0};

    uint32_t get(SStateField field) const { return field.get(Word0); }
    void set(SStateField field, uint32_t value) { Word0 = field.with(Word0, value); }
    bool is(SStateField field) const { return get(field) != 0; }

    bool operator==(const SRenderState& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
    bool operator!=(const SRenderState& other) const { return !(*this == other); }

    // The driver's debug dump: "RedMask", "GreenMask", "BlueMask", "AlphaMask", "ClearColor",
    // "DepthRangeNear", "DepthRangeFar", "ClearDepth", "DitherEnable", "ScissorEnable", "Scissor",
    // "StencilMask", "ClearStencil", in this order.
    void serializeAttributes(io::IAttributes* out) const;
};

static_assert(sizeof(SRenderState) == 36, "the driver render state is packed into 36 bytes");

} // namespace driver
} // namespace detail
} // namespace video
} // namespace lumora
