#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumora {
namespace io {

// The text forms shared by the attribute kinds, all in the classic locale.

// "%d".
std::string intToText(int32_t value);
// General notation with six significant digits: 1234567 gives "1.23457e+06".
std::string floatToText(float value);
// As the standard atoi reads: blanks, one sign, digits; no digits give 0.
int32_t textToInt(const char* text);
// The engine's number parser at the start of the text.
float textToFloat(const char* text);

// Truncation toward zero, saturated at the int range; NaN gives 0.
int32_t truncateToInt(double value);

// Two lower-case hexadecimal digits per byte; nothing for a length of 0 or less.
std::string bytesToHex(const void* data, int32_t length);
// Clears maxLength bytes of out, then decodes pairs of digits (upper-case digits read as 0) until the
// text or the buffer ends.
void hexToBytes(const std::string& text, void* out, int32_t maxLength);

// Copies as much of the text as fits, always ending with a NUL; nothing for a size of 0.
void copyBounded(const std::string& text, char* buffer, size_t size);
void copyBounded(const std::wstring& text, wchar_t* buffer, size_t size);

inline const char* orEmpty(const char* text) {
    return text ? text : "";
}

} // namespace io
} // namespace lumora
