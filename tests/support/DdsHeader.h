#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The fields of a DDS file's magic and 124-byte header.
struct DdsHeader {
    std::string magic;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipMapCount = 0;
    uint32_t pixelFormatSize = 0;
    uint32_t pixelFormatFlags = 0;
    std::string fourCC;
    uint32_t bitCount = 0;
    uint32_t masks[4] = {}; // red, green, blue, alpha
    uint32_t caps = 0;
    uint32_t caps2 = 0;
};

// False when the bytes are shorter than the 128 bytes of magic and header.
bool readDdsHeader(const std::string& bytes, DdsHeader& header);

constexpr size_t kDdsDataOffset = 128;

} // namespace testsupport
