#include "online/twlive/native/TextFold.h"

#include <cctype>
#include <cstdint>

namespace twlive {
namespace {

constexpr char32_t kLatin1Start = 0xC0, kExtendedStart = 0x100, kExtendedEnd = 0x180;
constexpr char kKeep = '*';
// U+00C0 to U+00FF, then U+0100 to U+017F: the base letter of each, or kKeep.
constexpr char kLatin1Bases[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY*saaaaaaaceeeeiiiidnooooo*ouuuuy*y";
constexpr char kExtendedBases[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOo"
    "OoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyyZzZzZzs";

constexpr char32_t kBroken = 0xFFFFFFFF; // a byte that begins no whole character: kept as it is

// The code point at `at` and its byte count; a broken sequence gives kBroken for its first byte.
std::pair<char32_t, size_t> decode(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 1) return {lead, 1};
    if (length == 0 || at + length > text.size()) return {kBroken, 1};
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {kBroken, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

char baseLetter(char32_t code) {
    if (code >= kLatin1Start && code < kExtendedStart) return kLatin1Bases[code - kLatin1Start];
    if (code >= kExtendedStart && code < kExtendedEnd) return kExtendedBases[code - kExtendedStart];
    return kKeep;
}

} // namespace

std::string foldCaseAndDiacritics(const std::string& utf8) {
    static_assert(sizeof kLatin1Bases - 1 == kExtendedStart - kLatin1Start, "one base per Latin-1 letter");
    static_assert(sizeof kExtendedBases - 1 == kExtendedEnd - kExtendedStart,
                  "one base per Latin Extended-A letter");
    std::string folded;
    folded.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const auto [code, length] = decode(utf8, at);
        const char base = code < 0x80 ? char(code) : baseLetter(code);
        if (base != kKeep)
            folded += char(std::tolower(static_cast<unsigned char>(base)));
        else
            folded.append(utf8, at, length);
        at += length;
    }
    return folded;
}

} // namespace twlive
