#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <vector>

namespace platform {

constexpr float kUnitsPerPoint = 64; // FreeType's 26.6 fixed point

// The system font: the sans face of the font package the setup installs, which text is measured and
// drawn with.
class SystemFont {
public:
    SystemFont();
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // The face at the size (1 point a pixel), or null without the font; hold lock() while using it.
    FT_Face at(float fontSize);
    std::mutex& lock() { return lock_; }

private:
    std::mutex lock_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

SystemFont& systemFont();

// A line of glyphs laid out with the face's advances and kerning: each glyph's pen position, and the
// line's width (26.6 units).
struct GlyphLine {
    std::vector<FT_UInt> glyphs;
    std::vector<FT_Pos> pens;
    FT_Pos width = 0;
};
GlyphLine layOutLine(FT_Face face, const std::vector<char32_t>& points);

// The characters of UTF-8 text as code points.
std::vector<char32_t> codePoints(const std::string& utf8);

} // namespace platform
