#pragma once

#include <cstdarg>
#include <cstddef>

namespace twf {

// The framework's own bounded printf-style formatter. At most size - 1 characters are stored and a
// non-null buffer is always terminated; answers the length the whole result has, or -1 when that
// passes the largest int. With a null buffer it only counts. Widths and precisions written in the
// format saturate at the largest int. Its quirks: "e", "E", "f", "g" and "G" all print fixed-point decimals
// with at most 9 fraction digits, "p" prints lower-case hexadecimal without a prefix, a null "s" prints
// "<NULL>", "n" stores the count of characters stored so far, and an unknown conversion prints nothing and
// takes no argument.
int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);

// Formats like vsnprintf, then cuts the text at `limit` characters; answers the stored length.
int vsnprintfLimited(char* buffer, size_t size, size_t limit, const char* format, va_list arguments);

template <size_t N>
int Sprintf_s(char (&buffer)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));

template <size_t N> int Sprintf_s(char (&buffer)[N], const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = twf::vsnprintf(buffer, N, format, arguments);
    va_end(arguments);
    return length;
}

} // namespace twf
