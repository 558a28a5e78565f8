/*
 * Decodes Base64 text in one pass with a small bit buffer. Characters become six-bit values
 * through sextet, and a byte is taken out whenever eight bits have gathered. Empty text gives an
 * empty vector, not nullopt.
 */
#include "online/tw_social_lib/src/TWLive/TWLiveBase64.h"

namespace {

constexpr int kNotInAlphabet = -1;
constexpr int kGroupCharacters = 4;
constexpr unsigned kSextetBits = 6;
constexpr unsigned kOctetBits = 8;
constexpr unsigned kOctetMask = 0xFF;
constexpr int kLettersInAlphabet = 26;
constexpr int kDigitsStart = 52;
constexpr int kPlus = 62;
constexpr int kSlash = 63;

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + kLettersInAlphabet;
    if (c >= '0' && c <= '9') return c - '0' + kDigitsStart;
    if (c == '+') return kPlus;
    if (c == '/') return kSlash;
    return kNotInAlphabet;
}

} // namespace

std::optional<std::vector<unsigned char>> decodeBase64(const std::string& text) {
    std::vector<unsigned char> bytes;
    unsigned bits = 0;
    unsigned held = 0;
    int inGroup = 0;
    for (char c : text) {
        if (c == '=') break;
        const int value = sextet(c);
        if (value == kNotInAlphabet) return std::nullopt;
        // Bits already taken out stay above the held ones until the shift or the mask drops them.
        // For "TQ", 19 and 16 make 1232 with 12 bits held; shifting right by 4 gives 77, "M", and
        // the last four bits are dropped.
        bits = (bits << kSextetBits) | static_cast<unsigned>(value);
        held += kSextetBits;
        if (held >= kOctetBits) {
            held -= kOctetBits;
            bytes.push_back(static_cast<unsigned char>((bits >> held) & kOctetMask));
        }
        inGroup = (inGroup + 1) % kGroupCharacters;
    }
    if (inGroup == 1) return std::nullopt; // six bits make no byte
    return bytes;
}
