/*
 * Measures and wraps text, with the fixed character width if one is set, otherwise with the font,
 * otherwise with an estimate from the font size. Wrapping splits at line feeds, then fills lines
 * greedily, measuring the whole candidate line at each step. The measuring functions take the
 * font's lock themselves, so their callers must not hold it.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/SystemFont.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr float kAverageCharacterShare = 0.55f; // of the font size, without the font
constexpr float kLineShare = 1.2f;              // leading as a share of the size, without the font

std::optional<float> fixedWidth;

// The text cut into its characters, each with its UTF-8 bytes.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> cut;
    for (char byte : utf8) {
        // Bytes of the form 10xxxxxx continue a character. One at the very start has nothing to
        // join and gets an entry of its own.
        const bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        if (continues && !cut.empty())
            cut.back() += byte;
        else
            cut.emplace_back(1, byte);
    }
    return cut;
}

// The caller must hold the font's lock while the face is in use.
float fontWidth(FT_Face face, const std::vector<char32_t>& points) {
    return float(layOutLine(face, points).width) / kUnitsPerPoint;
}

// The lines of one paragraph (no line feeds), words moving whole to the next line and a word wider
// than a line broken between characters.
std::vector<std::string> wrappedParagraph(const std::string& paragraph, float fontSize, float width) {
    std::vector<std::string> lines(1);
    size_t start = 0;
    // The <= gives a paragraph ending in a space one last empty word, which keeps that space on
    // the line if it fits.
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        const std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
        if (textWidth(joined, fontSize) <= width) {
            lines.back() = joined;
        } else {
            if (!lines.back().empty()) lines.emplace_back();
            for (const std::string& character : characters(word)) {
                // An empty line takes its first character however wide it is, so a tiny width
                // still makes progress. At 10 points a character and a width of 30, "ab cdefg"
                // becomes "ab", "cde" and "fg".
                if (!lines.back().empty() && textWidth(lines.back() + character, fontSize) > width)
                    lines.emplace_back();
                lines.back() += character;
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
    // With neither a fixed width nor the font, size 20 counts 11 points a character, so "abc"
    // measures 33.
    const float perCharacter = fixedWidth ? *fixedWidth : fontSize * kAverageCharacterShare;
    return perCharacter * float(points.size());
}

float lineHeight(float fontSize) {
    SystemFont& font = systemFont();
    std::lock_guard<std::mutex> hold(font.lock());
    if (FT_Face face = font.at(fontSize)) return float(face->size->metrics.height) / kUnitsPerPoint;
    return fontSize * kLineShare;
}

std::vector<std::string> wrapText(const std::string& utf8, float fontSize, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty text gives no lines and so no height, while "a\n\nb" gives three, the middle one
    // empty.
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        for (std::string& line : wrappedParagraph(utf8.substr(start, end - start), fontSize, width))
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

float wrappedTextHeight(const std::string& utf8, float fontSize, float width) {
    return float(wrapText(utf8, fontSize, width).size()) * lineHeight(fontSize);
}

void setFixedCharacterWidth(std::optional<float> width) {
    fixedWidth = width;
}

} // namespace platform
