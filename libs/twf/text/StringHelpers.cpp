/*
 * Compares and copies null-terminated text one byte at a time, with case folding limited to ASCII.
 */
#include "twf/text/StringHelpers.h"

namespace twf {
namespace {

unsigned char upper(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

} // namespace

int stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned char left = upper(*a);
        const unsigned char right = upper(*b);
        // Bytes compare as unsigned after folding to upper case, so '_' (95) sorts after 'b' (66).
        if (left != right) return left < right ? -1 : 1;
        if (left == 0) return 0;
    }
}

void copyStringN(char* destination, size_t size, const char* source, size_t count) {
    if (size == 0) return;
    size_t i = 0;
    // Testing i + 1 keeps a byte for the terminator: size 3 stores "ab" of "abc".
    for (; i + 1 < size && i < count && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
}

void copyString(char* destination, size_t size, const char* source) {
    copyStringN(destination, size, source, size);
}

} // namespace twf
