#pragma once
// TrueType font files for the device-font tests and seeds: the tables FreeType needs to open a face,
// map characters and render their outlines (head, hhea, maxp, hmtx, cmap, loca, glyf, name, post).
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A point of an outline in font units, on the curve or a quadratic control point.
struct TrueTypePoint {
    int16_t x = 0, y = 0;
    bool onCurve = true;
};

struct TrueTypeGlyph {
    uint16_t code = 0; // the character it draws
    uint16_t advance = 0;
    std::vector<std::vector<TrueTypePoint>> contours;
};

struct TrueTypeFont {
    std::string family = "Face";
    uint16_t unitsPerEm = 1024;
    int16_t ascender = 800, descender = -200;
    std::vector<TrueTypeGlyph> glyphs; // glyph 0, the empty .notdef, comes first on its own
};

// The font file; the glyphs keep their order after .notdef, the character map lists them by code.
std::string trueTypeFile(const TrueTypeFont& font);

// A font whose "A" is a square, "B" a triangle with a curved side, "C" a ring and "I" a line of no
// width.
TrueTypeFont sampleTrueTypeFont();
// A font of 16 units per em whose "A" is a square 5,300 units a side: at 20 pixels, 6,625 pixels.
TrueTypeFont hugeGlyphTrueTypeFont();

} // namespace testsupport
