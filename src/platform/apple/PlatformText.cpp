/*
 * Turns bytes into hexadecimal and Base64 text and back from Base64. Both Base64 directions work
 * on 24-bit groups, four six-bit values to three bytes, with the first character in the highest
 * bits.
 */
#include "platform/apple/PlatformText.h"

#include "platform/device/Uuid.h"

#include <openssl/evp.h>

#include <cstdio>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of the position in kAlphabet; -1 for anything else, "=" included.
int alphabetValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The bytes of a group of `count` values (one to four).
void emitGroup(const int (&values)[4], int count, std::vector<uint8_t>& out) {
    // "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
    const uint32_t bits = uint32_t(values[0]) << 18 | uint32_t(values[1]) << 12 | uint32_t(values[2]) << 6 |
                          uint32_t(values[3]);
    const int bytes = count == 4 ? 3 : count == 3 ? 2 : 1;
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(bits >> (16 - 8 * i)));
}

} // namespace

std::string Md5Text(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::vector<uint8_t> DecodeBase64Text(const std::string& text) {
    std::vector<uint8_t> out;
    int values[4] = {};
    int count = 0;
    for (char c : text) {
        // One byte outside ASCII discards everything, including what was already decoded.
        if (static_cast<unsigned char>(c) > 0x7F) return {};
        if (c == '=') {
            if (count > 0) emitGroup(values, count, out);
            return out;
        }
        const int value = alphabetValue(c);
        // Skipping line breaks here lets the output of EncodeBase64Lines be decoded again.
        if (value < 0) continue;
        values[count++] = value;
        if (count == 4) {
            emitGroup(values, 4, out);
            count = 0;
            // A lone character before "=" still yields a byte whose low two bits come from
            // values[1], so an old value there would leak into it.
            values[0] = values[1] = values[2] = values[3] = 0;
        }
    }
    return out;
}

std::string EncodeBase64Lines(const uint8_t* bytes, size_t count, size_t lineLength) {
    std::string text;
    size_t onLine = 0;
    for (size_t i = 0; i < count; i += 3) {
        const size_t inGroup = count - i < 3 ? count - i : 3;
        uint32_t bits = uint32_t(bytes[i]) << 16;
        if (inGroup > 1) bits |= uint32_t(bytes[i + 1]) << 8;
        if (inGroup > 2) bits |= bytes[i + 2];
        // A group of n bytes gives n + 1 characters and is padded to four: "Ma" becomes "TWE=".
        for (size_t k = 0; k < 4; ++k)
            text += k <= inGroup ? kAlphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=';
        onLine += 4;
        // Checked after whole groups only, so a limit of 10 breaks after 12 characters; a full
        // last line also gets its break.
        if (lineLength != 0 && onLine >= lineLength) {
            text += '\n';
            onLine = 0;
        }
    }
    return text;
}

std::string NewUniqueIdText() {
    return platform::newUuidText();
}
