#pragma once

#include "plume/base/Array.h"
#include "plume/base/Color.h"
#include "plume/base/SmartPtr.h"
#include "plume/render/BitmapInfo.h"

#include <cstdint>

namespace plume {

// One filter of a character's filter list, as the renderer reads it.
struct Filter {
    enum Kind { DROP_SHADOW = 0, BLUR = 1, GLOW = 2, COLOR_MATRIX = 6, DISPLACEMENT_MAP = 8 };
    static constexpr int kColorMatrixFloats = 20; // 16 factors, then 4 offsets

    int kind = BLUR;
    float blurX = 0;
    float blurY = 0;
    int blurPasses = 0;
    // Drop shadow and glow.
    Color color;
    float angle = 0; // radians
    float distance = 0;
    float strength = 0;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = false;
    int passes = 0;
    uint8_t flags = 0; // the byte after a drop shadow
    float colorMatrix[kColorMatrixFloats] = {};
    // Displacement map.
    uint16_t componentX = 0;
    uint16_t componentY = 0;
    smart_ptr<BitmapInfo> mapBitmap;
    float mapPointX = 0;
    float mapPointY = 0;
    float scaleX = 0;
    float scaleY = 0;
    float mapScaleX = 1;
    float mapScaleY = 1;
};

// A character's blend mode and filter list.
struct Effect {
    int32_t blendMode = 0;
    array<Filter> filters;
};

// The effect of every character without one of its own: no blend mode, no filters; never freed.
const Effect& defaultEffect();

} // namespace plume
