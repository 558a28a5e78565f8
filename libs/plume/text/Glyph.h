#pragma once

#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/render/BitmapInfo.h"

#include <cstdint>

namespace plume {

// What a font answers for one character: an embedded glyph's index, or a device glyph's texture with
// its bounds as fractions of its cell; the advance is in font units.
struct Glyph {
    static constexpr uint8_t KIND_WHOLE_CELL = 2;

    float advance = 0;
    smart_ptr<BitmapInfo> texture;
    Rect bounds;
    void* fontEntity = nullptr; // the bitmap_font_entity or face_entity of a device glyph
    uint16_t fontSize = 0;
    int16_t glyphIndex = -1;
    uint32_t code = 0;
    uint8_t kind = 0;
};

} // namespace plume
