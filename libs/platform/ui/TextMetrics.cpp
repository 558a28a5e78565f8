#include "platform/ui/TextMetrics.h"

#include "platform/ui/Utf16.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The system font: the sans face of the font package the setup installs.
constexpr char kSystemFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kAverageCharacterShare = 0.55f; // of the font size, without the font
constexpr float kLineShare = 1.2f;              // leading as a share of the size, without the font
constexpr float kUnitsPerPoint = 64;            // FreeType's 26.6 fixed point

std::optional<float> fixedWidth;

class SystemFont {
public:
    SystemFont() {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, kSystemFontPath, 0, &face_) != 0) face_ = nullptr;
    }
    ~SystemFont() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // The face at the size (1 point a pixel), or null without the font; hold lock() while using it.
    FT_Face at(float fontSize) {
        if (!face_ || FT_Set_Char_Size(face_, 0, FT_F26Dot6(fontSize * kUnitsPerPoint), 0, 0) != 0)
            return nullptr;
        return face_;
    }
    std::mutex& lock() { return lock_; }

private:
    std::mutex lock_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

SystemFont& systemFont() {
    static SystemFont font;
    return font;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

std::vector<char32_t> codePoints(const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    std::vector<char32_t> points;
    for (size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size()) {
            points.push_back(0x10000 + ((char32_t(units[i]) - 0xD800) << 10) +
                             (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            points.push_back(units[i]);
        }
    }
    return points;
}

// The text cut into its characters, each with its UTF-8 bytes.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> cut;
    for (char byte : utf8) {
        const bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        if (continues && !cut.empty())
            cut.back() += byte;
        else
            cut.emplace_back(1, byte);
    }
    return cut;
}

float fontWidth(FT_Face face, const std::vector<char32_t>& points) {
    FT_Pos width = 0;
    FT_UInt previous = 0;
    for (char32_t point : points) {
        const FT_UInt glyph = FT_Get_Char_Index(face, point);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0) width += kerning.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0) width += face->glyph->advance.x;
        previous = glyph;
    }
    return float(width) / kUnitsPerPoint;
}

// How many lines one paragraph (no line feeds) takes, words moving whole to the next line and a
// word wider than a line broken between characters.
int wrappedLines(const std::string& paragraph, float fontSize, float width) {
    int lines = 1;
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (textWidth(joined, fontSize) <= width) {
            line = joined;
        } else {
            if (!line.empty()) ++lines;
            line.clear();
            for (const std::string& character : characters(word)) {
                if (!line.empty() && textWidth(line + character, fontSize) > width) {
                    ++lines;
                    line.clear();
                }
                line += character;
            }
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

float textWidth(const std::string& utf8, float fontSize) {
    const std::vector<char32_t> points = codePoints(utf8);
    if (!fixedWidth) {
        SystemFont& font = systemFont();
        std::lock_guard<std::mutex> hold(font.lock());
        if (FT_Face face = font.at(fontSize)) return fontWidth(face, points);
    }
    const float perCharacter = fixedWidth ? *fixedWidth : fontSize * kAverageCharacterShare;
    return perCharacter * float(points.size());
}

float lineHeight(float fontSize) {
    SystemFont& font = systemFont();
    std::lock_guard<std::mutex> hold(font.lock());
    if (FT_Face face = font.at(fontSize)) return float(face->size->metrics.height) / kUnitsPerPoint;
    return fontSize * kLineShare;
}

float wrappedTextHeight(const std::string& utf8, float fontSize, float width) {
    int lines = 0;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        lines += wrappedLines(utf8.substr(start, end - start), fontSize, width);
        start = end + 1;
    }
    return float(lines) * lineHeight(fontSize);
}

void setFixedCharacterWidth(std::optional<float> width) {
    fixedWidth = width;
}

} // namespace platform
