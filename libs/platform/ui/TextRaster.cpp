#include "platform/ui/TextRaster.h"

#include "platform/ui/SystemFont.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int wholePixels(FT_Pos units) {
    return int(std::ceil(float(units) / kUnitsPerPoint));
}

// Adds the rendered glyph's coverage at (left, top) of the line, clipped to it.
void blend(TextCoverage& line, const FT_Bitmap& glyph, int left, int top) {
    for (unsigned row = 0; row < glyph.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= line.height) continue;
        for (unsigned column = 0; column < glyph.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= line.width) continue;
            uint8_t& pixel = line.alpha[size_t(y) * size_t(line.width) + size_t(x)];
            pixel = std::max(pixel, glyph.buffer[int(row) * glyph.pitch + int(column)]);
        }
    }
}

} // namespace

TextCoverage rasterizeLine(const std::string& utf8, float pixelSize) {
    TextCoverage line;
    const std::vector<char32_t> points = codePoints(utf8);
    SystemFont& font = systemFont();
    std::lock_guard<std::mutex> hold(font.lock());
    FT_Face face = font.at(pixelSize);
    if (!face || points.empty()) return line;
    // The pen's places first, for the line's width.
    std::vector<FT_Pos> pens;
    std::vector<FT_UInt> glyphs;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (char32_t point : points) {
        const FT_UInt glyph = FT_Get_Char_Index(face, point);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0) pen += kerning.x;
        }
        pens.push_back(pen);
        glyphs.push_back(glyph);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0) pen += face->glyph->advance.x;
        previous = glyph;
    }
    line.width = wholePixels(pen);
    line.ascent = wholePixels(face->size->metrics.ascender);
    line.height = line.ascent + wholePixels(-face->size->metrics.descender);
    if (line.width <= 0 || line.height <= 0) return TextCoverage{};
    line.alpha.assign(size_t(line.width) * size_t(line.height), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (FT_Load_Glyph(face, glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        blend(line, slot->bitmap, int(std::lround(float(pens[i]) / kUnitsPerPoint)) + slot->bitmap_left,
              line.ascent - slot->bitmap_top);
    }
    return line;
}

} // namespace platform
