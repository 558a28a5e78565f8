/*
 * Opens one FreeType face for the whole process and lays out text with it. Text passes through
 * codePoints() to become code points, and layOutLine() turns those into glyphs and pen positions
 * at the size last set by at(). That size is state of the shared face, so the lock must cover both
 * calls.
 */
#include "platform/ui/SystemFont.h"

#include "platform/ui/Utf16.h"

namespace platform {
namespace {

constexpr char kSystemFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

SystemFont::SystemFont() {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, kSystemFontPath, 0, &face_) != 0) face_ = nullptr;
}

SystemFont::~SystemFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

FT_Face SystemFont::at(float fontSize) {
    // Zero width and resolutions make FreeType use the height for both and 72 dpi, so size 12
    // becomes 768 units, or 12 pixels.
    if (!face_ || FT_Set_Char_Size(face_, 0, FT_F26Dot6(fontSize * kUnitsPerPoint), 0, 0) != 0)
        return nullptr;
    return face_;
}

SystemFont& systemFont() {
    static SystemFont font;
    return font;
}

GlyphLine layOutLine(FT_Face face, const std::vector<char32_t>& points) {
    GlyphLine line;
    FT_UInt previous = 0;
    for (char32_t point : points) {
        const FT_UInt glyph = FT_Get_Char_Index(face, point);
        // Glyph 0 means the face lacks the character; such a glyph takes part in no kerning pair.
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0)
                line.width += kerning.x;
        }
        // The pen is taken after kerning and before the advance: with a first advance of 640 and
        // kerning of -64, the second pen is 576.
        line.pens.push_back(line.width);
        line.glyphs.push_back(glyph);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0) line.width += face->glyph->advance.x;
        previous = glyph;
    }
    return line;
}

std::vector<char32_t> codePoints(const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    std::vector<char32_t> points;
    for (size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size()) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            points.push_back(0x10000 + ((char32_t(units[i]) - 0xD800) << 10) +
                             (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            points.push_back(units[i]);
        }
    }
    return points;
}

} // namespace platform
