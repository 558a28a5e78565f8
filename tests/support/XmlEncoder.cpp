/*
 * Encodes code points as the bytes of an XML file, mark first. The byte-string overload widens its
 * input and hands it to the code-point one, which picks the encoding; UTF-16 and UTF-32 units all
 * go through appendUnit(), where the byte order is settled.
 */
#include "support/XmlEncoder.h"

namespace testsupport {
namespace {

// Big-endian takes the highest byte first: 0xFEFF in 2 bytes gives FE FF, little-endian FF FE.
void appendUnit(std::string& out, uint32_t unit, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(static_cast<char>((unit >> shift) & 0xFF));
    }
}

// Chooses one to four bytes by the size of the code point; U+20AC becomes E2 82 AC. Surrogate
// values are not filtered out but written as three bytes.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(std::string& out, char32_t c, bool bigEndian) {
    if (c < 0x10000) {
        appendUnit(out, c, 2, bigEndian);
        return;
    }
    // The 20 bits left are split in halves: U+1F600 leaves 0xF600, which gives D83D and DE00.
    const char32_t value = c - 0x10000;
    appendUnit(out, 0xD800 | (value >> 10), 2, bigEndian);
    appendUnit(out, 0xDC00 | (value & 0x3FF), 2, bigEndian);
}

} // namespace

std::string encodeXmlText(const std::u32string& text, XmlEncoding encoding) {
    std::string out;
    const bool bigEndian = encoding == XmlEncoding::Utf16BE || encoding == XmlEncoding::Utf32BE;
    switch (encoding) {
    case XmlEncoding::Plain:
        for (char32_t c : text)
            out.push_back(static_cast<char>(c & 0xFF));
        break;
    case XmlEncoding::Utf8WithMark:
        out = "\xEF\xBB\xBF";
        for (char32_t c : text)
            appendUtf8(out, c);
        break;
    case XmlEncoding::Utf16LE:
    case XmlEncoding::Utf16BE:
        appendUnit(out, 0xFEFF, 2, bigEndian);
        for (char32_t c : text)
            appendUtf16(out, c, bigEndian);
        break;
    case XmlEncoding::Utf32LE:
    case XmlEncoding::Utf32BE:
        appendUnit(out, 0xFEFF, 4, bigEndian);
        for (char32_t c : text)
            appendUnit(out, c, 4, bigEndian);
        break;
    }
    return out;
}

std::string encodeXmlText(const std::string& text, XmlEncoding encoding) {
    std::u32string codePoints;
    // Without the cast a signed char such as 0xE9 would widen to 0xFFFFFFE9.
    for (char c : text)
        codePoints.push_back(static_cast<unsigned char>(c));
    return encodeXmlText(codePoints, encoding);
}

std::string lowBytesOfUtf32(const std::string& bytes) {
    std::string text;
    // Starts behind the 4-byte mark and drops an incomplete last unit: 13 bytes give two
    // characters, fewer than 8 none. Adding to i, not subtracting from the size, avoids a wrap on
    // short input.
    for (size_t i = 4; i + 3 < bytes.size(); i += 4)
        text += bytes[i];
    return text;
}

} // namespace testsupport
