#include "lumora/xml/XMLTextLoader.h"

#include "lumora/core/LittleEndian.h"

#include <algorithm>
#include <cstdint>

namespace lumora {
namespace io {
namespace {

constexpr int kPaddingBytes = 4;

ETEXT_FORMAT detectFormat(const std::vector<unsigned char>& bytes) {
    const uint32_t mark = core::readLE32(bytes.data());
    if (mark == 0x0000FEFF) return TEXT_FORMAT_UTF32_LE;
    if (mark == 0xFFFE0000) return TEXT_FORMAT_UTF32_BE;
    if ((mark & 0xFFFF) == 0xFEFF) return TEXT_FORMAT_UTF16_LE;
    if ((mark & 0xFFFF) == 0xFFFE) return TEXT_FORMAT_UTF16_BE;
    return TEXT_FORMAT_ASCII;
}

int unitBytes(ETEXT_FORMAT format) {
    switch (format) {
    case TEXT_FORMAT_UTF16_BE:
    case TEXT_FORMAT_UTF16_LE:
        return 2;
    case TEXT_FORMAT_UTF32_BE:
    case TEXT_FORMAT_UTF32_LE:
        return 4;
    default:
        return 1;
    }
}

uint32_t readUnit(const unsigned char* at, int bytes, bool bigEndian) {
    uint32_t unit = 0;
    for (int i = 0; i < bytes; ++i)
        unit |= static_cast<uint32_t>(at[bigEndian ? bytes - 1 - i : i]) << (8 * i);
    return unit;
}

// One code unit as a character of the reader: narrow keeps the low 8 bits; wide sign-extends a plain
// byte and takes 16- and 32-bit units whole.
template <class char_type> char_type toCharacter(uint32_t unit, int bytes);

template <> char toCharacter<char>(uint32_t unit, int) {
    return static_cast<char>(unit & 0xFF);
}

template <> wchar_t toCharacter<wchar_t>(uint32_t unit, int bytes) {
    if (bytes == 1) return static_cast<wchar_t>(static_cast<signed char>(unit & 0xFF));
    return static_cast<wchar_t>(unit);
}

} // namespace

template <class char_type>
bool loadXMLText(IReadFile& file, std::vector<char_type>& text, ETEXT_FORMAT& sourceFormat) {
    const int32_t size = file.getSize();
    if (size < 0) return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(size) + kPaddingBytes, 0);
    const int32_t read = file.read(bytes.data(), size);
    if (read <= 0) return false;
    // A short read leaves zeros behind what arrived; the mark test may look at them.
    sourceFormat = detectFormat(bytes);
    const int width = unitBytes(sourceFormat);
    const bool bigEndian = sourceFormat == TEXT_FORMAT_UTF16_BE || sourceFormat == TEXT_FORMAT_UTF32_BE;
    // The mark is one unit; the whole units after it make the text. A character cut by the end of the
    // file is dropped, and one whole zero character always ends the text, so that no scan of the
    // reader passes its end.
    const size_t first = width == 1 ? 0 : 1;
    const size_t units = static_cast<size_t>(read) / static_cast<size_t>(width);
    text.clear();
    text.reserve(units - std::min(first, units) + 1);
    for (size_t i = first; i < units; ++i)
        text.push_back(toCharacter<char_type>(readUnit(bytes.data() + i * width, width, bigEndian), width));
    text.push_back(0);
    return true;
}

template bool loadXMLText<char>(IReadFile&, std::vector<char>&, ETEXT_FORMAT&);
template bool loadXMLText<wchar_t>(IReadFile&, std::vector<wchar_t>&, ETEXT_FORMAT&);

} // namespace io
} // namespace lumora
