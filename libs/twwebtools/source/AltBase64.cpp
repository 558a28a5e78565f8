/*
 * Decodes a Base64 variant whose alphabet can be set through the environment and whose groups are
 * little-endian: the first character holds the lowest six bits. The alphabet is settled once, and
 * each character is looked up in it.
 */
#include "twwebtools/AltBase64.h"

#include "twwebtools/Base64.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace twwt {
namespace {

constexpr char kDefaultAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
constexpr size_t kAlphabetSize = 64;
constexpr size_t kGroupChars = 4;
constexpr uint32_t kSextetBits = 6;
constexpr uint32_t kByteBits = 8;

// The same 64 characters, each once.
bool isAlphabet(const std::string& text) {
    if (text.size() != kAlphabetSize) return false;
    std::string sorted = text;
    std::string expected = kDefaultAlphabet;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    // Equal sorted texts mean a reordering of the default, so a repeated or missing character
    // rejects the setting.
    return sorted == expected;
}

uint32_t valueOf(char c) {
    // A character outside the alphabet counts as 0, like the alphabet's first one.
    const size_t at = AltBase64Alphabet().find(c);
    return at == std::string::npos ? 0 : uint32_t(at);
}

} // namespace

const std::string& AltBase64Alphabet() {
    // Evaluated on the first call only: a later change of the variable has no effect.
    static const std::string alphabet = [] {
        const char* configured = std::getenv("FABLEMOOR_ALT_BASE64_ALPHABET");
        return configured && isAlphabet(configured) ? std::string(configured) : std::string(kDefaultAlphabet);
    }();
    return alphabet;
}

size_t AltBase64DecodedSize(const std::string& text) {
    return Base64DecodedSize(text);
}

size_t DecodeAltBase64(const std::string& text, uint8_t* buffer) {
    if (!buffer) return 0;
    size_t written = 0;
    // Two characters give one byte, three give two, and a lone last one is dropped. With the
    // default alphabet "baaa" makes the number 1, hence the bytes 1, 0, 0.
    for (size_t i = 0; i + 1 < text.size(); i += kGroupChars) {
        const size_t chars = std::min(kGroupChars, text.size() - i);
        uint32_t number = 0;
        for (size_t c = 0; c < chars; ++c)
            number |= valueOf(text[i + c]) << (kSextetBits * c);
        for (size_t b = 0; b + 1 < chars; ++b)
            buffer[written++] = uint8_t(number >> (kByteBits * b));
    }
    return written;
}

} // namespace twwt
