/*
 * Writes bytes as text, six bits to a character, lowest bits first. The alphabet is chosen once,
 * at the first character written, and then kept, so a later change of the setting has no effect.
 */
#include "TWXPlayer/src/Online/String2Blob.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr char kDefaultAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr size_t kAlphabetSize = 64;
constexpr unsigned kSextetBits = 6;
constexpr unsigned kSextetMask = 0x3F;

const std::string& alphabet() {
    static const std::string chosen = [] {
        const char* setting = std::getenv("FABLEMOOR_STRING2BLOB_ALPHABET");
        const std::string text = setting ? setting : "";
        // A setting of the wrong length or with a repeated character is ignored, since two values
        // would then share a character.
        const bool usable =
            text.size() == kAlphabetSize && std::set<char>(text.begin(), text.end()).size() == kAlphabetSize;
        return usable ? text : std::string(kDefaultAlphabet);
    }();
    return chosen;
}

} // namespace

char SixBitChar(unsigned value) {
    return alphabet()[value & kSextetMask];
}

std::string String2Blob(const char* text) {
    return text ? String2Blob(text, std::strlen(text)) : std::string();
}

// The byte 97 gives 97 & 63 = 33, 'H' in the default alphabet, and leaves 97 >> 6 = 1, 'b'. Any
// non-empty input yields count * 8 / 6 + 1 characters, so 3 bytes give 5.
std::string String2Blob(const void* bytes, size_t count) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    uint32_t bits = 0;
    unsigned held = 0;
    for (size_t i = 0; i < count; ++i) {
        bits |= uint32_t(in[i]) << held;
        held += 8;
        while (held >= kSextetBits) {
            out.push_back(SixBitChar(bits & kSextetMask));
            bits >>= kSextetBits;
            held -= kSextetBits;
        }
    }
    if (held > 0) out.push_back(SixBitChar(bits & kSextetMask));
    if (count > 0 && count % 3 == 0) out.push_back(SixBitChar(0));
    return out;
}
