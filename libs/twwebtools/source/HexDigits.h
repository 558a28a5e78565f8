#pragma once

#include <cstdint>

namespace twwt {
namespace hex {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int kNibbleBits = 4;
constexpr uint8_t kLowNibble = 0x0F;

// The two upper-case hexadecimal digits of a byte, as the digests and the URL escapes write them.
inline char High(uint8_t byte) {
    return kDigits[byte >> kNibbleBits];
}

inline char Low(uint8_t byte) {
    return kDigits[byte & kLowNibble];
}

} // namespace hex
} // namespace twwt
