#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"

#include <cstdint>

namespace plume {

class BitmapInfo;

// One filter of a character's filter list, as the renderer reads it.
struct Filter {
    enum Kind { BLUR = 1, COLOR_MATRIX = 6, DISPLACEMENT_MAP = 8 };
    static constexpr int kColorMatrixFloats = 20; // 16 factors, then 4 offsets

    int kind = BLUR;
    float blurX = 0;
    float blurY = 0;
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

// A character's filter list.
struct Effect {
    array<Filter> filters;
};

} // namespace plume
