#include "support/String2BlobText.h"

#include <cstdint>
#include <stdexcept>

namespace testsupport {
namespace {

uint32_t sextet(char c) {
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a');
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A' + 26);
    if (c >= '0' && c <= '9') return uint32_t(c - '0' + 52);
    if (c == '_') return 62;
    if (c == '-') return 63;
    throw std::invalid_argument(std::string("not a String2Blob character: ") + c);
}

} // namespace

std::string DecodeString2Blob(const std::string& text) {
    std::string bytes;
    uint32_t bits = 0;
    unsigned held = 0;
    for (char c : text) {
        bits |= sextet(c) << held;
        held += 6;
        if (held >= 8) {
            bytes += char(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    }
    return bytes;
}

} // namespace testsupport
