/*
 * Reads the header fields of a DDS file at fixed offsets, as little-endian 32-bit words or
 * four-character strings. The length check in readDdsHeader covers every read, and input that is
 * too short leaves the header untouched.
 */
#include "support/DdsHeader.h"

namespace testsupport {
namespace {

uint32_t u32At(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // The uint8_t cast stops a signed char from spreading its sign: 0x80 would otherwise widen to
    // 0xFFFFFF80.
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

} // namespace

bool readDdsHeader(const std::string& bytes, DdsHeader& header) {
    if (bytes.size() < kDdsDataOffset) return false;
    header.magic = bytes.substr(0, 4);
    header.size = u32At(bytes, 4);
    header.flags = u32At(bytes, 8);
    header.height = u32At(bytes, 12);
    header.width = u32At(bytes, 16);
    header.pitchOrLinearSize = u32At(bytes, 20);
    header.depth = u32At(bytes, 24);
    header.mipMapCount = u32At(bytes, 28);
    header.pixelFormatSize = u32At(bytes, 76);
    header.pixelFormatFlags = u32At(bytes, 80);
    header.fourCC = bytes.substr(84, 4);
    header.bitCount = u32At(bytes, 88);
    for (size_t i = 0; i < 4; ++i)
        header.masks[i] = u32At(bytes, 92 + 4 * i);
    header.caps = u32At(bytes, 108);
    header.caps2 = u32At(bytes, 112);
    return true;
}

} // namespace testsupport
