/*
 * Draws one line of text into a byte-per-pixel coverage map. The layout fixes the glyphs and their
 * pen positions, the face's metrics fix the height and baseline, and each rendered glyph is then
 * merged in, with anything outside the map cut off.
 */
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
            // Taking the larger value keeps overlapping glyphs from wrapping past 255 or erasing
            // each other.
            pixel = std::max(pixel, glyph.buffer[int(row) * glyph.pitch + int(column)]);
        }
    }
}

} // namespace

TextCoverage rasterizeLine(const std::string& utf8, float pixelSize) {
    TextCoverage line;
    const std::vector<char32_t> points = codePoints(utf8);
    SystemFont& font = systemFont();
    // Held to the end, because every glyph load overwrites the face's one glyph slot.
    std::lock_guard<std::mutex> hold(font.lock());
    FT_Face face = font.at(pixelSize);
    if (!face || points.empty()) return line;
    const GlyphLine glyphs = layOutLine(face, points);
    line.width = wholePixels(glyphs.width);
    line.ascent = wholePixels(face->size->metrics.ascender);
    // FreeType gives the descender as a negative distance below the baseline, hence the sign
    // change.
    line.height = line.ascent + wholePixels(-face->size->metrics.descender);
    if (line.width <= 0 || line.height <= 0) return TextCoverage{};
    line.alpha.assign(size_t(line.width) * size_t(line.height), 0);
    for (size_t i = 0; i < glyphs.glyphs.size(); ++i) {
        // A glyph that fails to load leaves a gap; the others keep their pen positions.
        if (FT_Load_Glyph(face, glyphs.glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        blend(line, slot->bitmap,
              int(std::lround(float(glyphs.pens[i]) / kUnitsPerPoint)) + slot->bitmap_left,
              line.ascent - slot->bitmap_top);
    }
    return line;
}

} // namespace platform
