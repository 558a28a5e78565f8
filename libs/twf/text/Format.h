#pragma once

#include <cstdarg>
#include <cstddef>

namespace twf {

// Bounded formatting: at most size - 1 characters are stored and the buffer is always terminated;
// answers the length the whole result has.
int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);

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
