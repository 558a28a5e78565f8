/*
 * Turns bytes into standard Base64 text and back, with the first byte of a group in its highest
 * bits. Encoding appends to the text it is given. Decoding drops the trailing '=' and derives its
 * byte count from the characters left, by the same rule as the size function, so a buffer of that
 * size is filled exactly.
 */
#include "twwebtools/Base64.h"

#include <cstring>

namespace twwt {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters are not validated: anything outside the alphabet counts as 0.
uint32_t sextet(char c) {
    // strchr also finds the terminator, so a zero byte is caught first; it would otherwise yield
    // 64.
    const char* found = c ? std::strchr(kAlphabet, c) : nullptr;
    return found ? uint32_t(found - kAlphabet) : 0;
}

size_t lengthWithoutPadding(const char* text, size_t length) {
    while (length > 0 && text[length - 1] == '=')
        --length;
    return length;
}

size_t decodedSize(size_t length) {
    static const size_t kRemainderBytes[4] = {0, 0, 1, 2};
    // Seven characters give 3 * 1 + 2 = 5 bytes; a single left-over character carries too few bits
    // for a byte.
    return 3 * (length / 4) + kRemainderBytes[length % 4];
}

} // namespace

bool EncodeBase64(const void* bytes, size_t count, std::string& text) {
    if (!bytes || count == 0) return false;
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; i += 3) {
        const size_t left = count - i;
        // Absent bytes count as zero: the lone byte 0x4D makes the group 0x4D0000 and the text
        // "TQ==".
        const uint32_t group = uint32_t(in[i]) << 16 | (left > 1 ? uint32_t(in[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(in[i + 2]) : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return true;
}

size_t Base64DecodedSize(const std::string& text) {
    return decodedSize(lengthWithoutPadding(text.data(), text.size()));
}

size_t DecodeBase64(const char* text, size_t length, uint8_t* buffer) {
    if (!buffer || !text) return 0;
    length = lengthWithoutPadding(text, length);
    size_t written = 0;
    for (size_t i = 0; i + 1 < length; i += 4) {
        const size_t chars = length - i < 4 ? length - i : 4;
        uint32_t group = 0;
        // Absent characters shift in as zero, which keeps the group 24 bits wide, so the first
        // byte is at bit 16 in a short group too.
        for (size_t c = 0; c < 4; ++c)
            group = group << 6 | (c < chars ? sextet(text[i + c]) : 0);
        for (size_t b = 0; b + 1 < chars; ++b)
            buffer[written++] = uint8_t(group >> (16 - 8 * b));
    }
    return written;
}

} // namespace twwt
