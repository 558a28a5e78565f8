#include "platform/apple/Utf8CharCount.h"

#include <cstring>

size_t Utf8CharCount(const char* text) {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    size_t count = 0;
    for (size_t position = 0; position < length; ++count) {
        const auto lead = static_cast<unsigned char>(text[position]);
        if (lead >= 0xC2 && lead <= 0xDF)
            position += 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            position += 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            position += 4;
        else
            position += 1; // ASCII, a stray continuation byte or a byte that starts no sequence
    }
    return count;
}
