#include "twf/text/Format.h"

#include <cstdio>

namespace twf {

int vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
    if (buffer && size == 0) return std::vsnprintf(nullptr, 0, format, arguments);
    return std::vsnprintf(buffer, size, format, arguments);
}

} // namespace twf
