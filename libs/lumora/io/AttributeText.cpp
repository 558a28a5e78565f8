/*
 * Converts attribute values to and from text and copies text into fixed buffers. Malformed input
 * raises no error: the parsers fall back to zeros and the copies cut the text short.
 */
#include "lumora/io/AttributeText.h"

#include "lumora/core/FastAtof.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace lumora {
namespace io {

std::string intToText(int32_t value) {
    // The longest value, -2147483648, takes 11 characters and the NUL.
    char buffer[17];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

std::string floatToText(float value) {
    std::ostringstream out;
    // Keeps the decimal point a '.' whatever the global locale is, so the text reads back the same
    // everywhere.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

int32_t textToInt(const char* text) {
    // strtol saturates at the long range; the narrowing keeps the low 32 bits as atoi does.
    return static_cast<int32_t>(std::strtol(orEmpty(text), nullptr, 10));
}

float textToFloat(const char* text) {
    float value = 0.0f;
    core::fast_atof_move(orEmpty(text), value);
    return value;
}

int32_t truncateToInt(double value) {
    // Casting NaN or an out-of-range double to int is undefined, so these cases are settled before
    // the cast: 3e9 gives 2147483647, -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

std::string bytesToHex(const void* data, int32_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int32_t i = 0; i < length; ++i) {
        // High half first, the order hexToBytes expects: 0xAB gives "ab".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xF]);
    }
    return text;
}

namespace {

unsigned char hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
    return 0;
}

} // namespace

void hexToBytes(const std::string& text, void* out, int32_t maxLength) {
    // A negative length would turn into a huge size_t in the memset below.
    if (maxLength < 1) return;
    auto* bytes = static_cast<unsigned char*>(out);
    std::memset(bytes, 0, static_cast<size_t>(maxLength));
    for (size_t i = 0; i < text.size() && static_cast<int32_t>(i / 2) < maxLength; i += 2) {
        const unsigned char high = hexDigitValue(text[i]);
        // An odd last digit is taken as the high half: "abc" gives the bytes ab and c0.
        const unsigned char low = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : 0;
        bytes[i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
}

namespace {

template <class Char> void copyBoundedText(const std::basic_string<Char>& text, Char* buffer, size_t size) {
    // The zero test also protects size - 1 below from wrapping. Size counts characters, not bytes,
    // and includes the NUL: "hello" into a size of 4 gives "hel".
    if (!buffer || size == 0) return;
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::char_traits<Char>::copy(buffer, text.data(), length);
    buffer[length] = Char(0);
}

} // namespace

void copyBounded(const std::string& text, char* buffer, size_t size) {
    copyBoundedText(text, buffer, size);
}

void copyBounded(const std::wstring& text, wchar_t* buffer, size_t size) {
    copyBoundedText(text, buffer, size);
}

} // namespace io
} // namespace lumora
