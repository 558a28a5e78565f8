#include "lumora/xml/XMLTextLoader.h"

#include "lumora/core/LittleEndian.h"

#include <algorithm>
#include <cstdint>

namespace lumora {
namespace io {
namespace {

constexpr int kMarkBytes = 4;
// Read and converted a piece at a time, so that the bytes are still in the cache when converted. A
// multiple of every unit width: only the end of the file can cut a unit.
constexpr int32_t kChunkBytes = 64 * 1024;

ETEXT_FORMAT detectFormat(const unsigned char* bytes) {
    const uint32_t mark = core::readLE32(bytes);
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

template <int width, bool bigEndian> uint32_t readUnit(const unsigned char* at) {
    uint32_t unit = 0;
    for (int i = 0; i < width; ++i)
        unit |= static_cast<uint32_t>(at[bigEndian ? width - 1 - i : i]) << (8 * i);
    return unit;
}

// One code unit as a character of the reader: narrow keeps the low 8 bits; wide sign-extends a plain
// byte and takes 16- and 32-bit units whole.
template <class char_type, int width> char_type toCharacter(uint32_t unit) {
    if (sizeof(char_type) == 1) return static_cast<char_type>(unit & 0xFF);
    if (width == 1) return static_cast<char_type>(static_cast<signed char>(unit & 0xFF));
    return static_cast<char_type>(unit);
}

// One loop per unit shape, simple enough for the compiler to convert many units at once.
template <class char_type, int width, bool bigEndian>
void convertUnits(const unsigned char* bytes, size_t units, char_type* out) {
    for (size_t i = 0; i < units; ++i)
        out[i] = toCharacter<char_type, width>(readUnit<width, bigEndian>(bytes + i * width));
}

template <class char_type>
void convert(ETEXT_FORMAT format, const unsigned char* bytes, size_t units, char_type* out) {
    switch (format) {
    case TEXT_FORMAT_UTF16_LE:
        return convertUnits<char_type, 2, false>(bytes, units, out);
    case TEXT_FORMAT_UTF16_BE:
        return convertUnits<char_type, 2, true>(bytes, units, out);
    case TEXT_FORMAT_UTF32_LE:
        return convertUnits<char_type, 4, false>(bytes, units, out);
    case TEXT_FORMAT_UTF32_BE:
        return convertUnits<char_type, 4, true>(bytes, units, out);
    default:
        return convertUnits<char_type, 1, false>(bytes, units, out);
    }
}

} // namespace

template <class char_type>
bool loadXMLText(IReadFile& file, XMLText<char_type>& text, ETEXT_FORMAT& sourceFormat) {
    const int32_t size = file.getSize();
    if (size <= 0) return false;
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[std::min(size, kChunkBytes) + kMarkBytes]);
    // Room for every byte as a character and the closing zero; what a wider format leaves over goes.
    text.resize(static_cast<size_t>(size) + 1);
    size_t units = 0;
    for (int32_t left = size; left > 0;) {
        const int32_t wanted = std::min(left, kChunkBytes);
        const int32_t read = file.read(chunk.get(), wanted);
        if (read <= 0 && left == size) return false;
        if (read <= 0) break;
        size_t first = 0; // in units
        if (left == size) {
            // Zeros behind a short first read stand in for the bytes the mark test may look at.
            std::fill(chunk.get() + read, chunk.get() + read + kMarkBytes, 0);
            sourceFormat = detectFormat(chunk.get());
            first = unitBytes(sourceFormat) == 1 ? 0 : 1; // the mark is one unit
        }
        // Only whole units count: a character cut by the end of the file is dropped.
        const auto width = static_cast<size_t>(unitBytes(sourceFormat));
        const size_t whole = static_cast<size_t>(read) / width;
        if (whole > first) {
            convert(sourceFormat, chunk.get() + first * width, whole - first, text.data() + units);
            units += whole - first;
        }
        if (read < wanted) break; // a short read is the end
        left -= read;
    }
    text.resize(units + 1);
    text[units] = 0;
    return true;
}

template bool loadXMLText<char>(IReadFile&, XMLText<char>&, ETEXT_FORMAT&);
template bool loadXMLText<wchar_t>(IReadFile&, XMLText<wchar_t>&, ETEXT_FORMAT&);

} // namespace io
} // namespace lumora
