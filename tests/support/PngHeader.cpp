#include "support/PngHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace testsupport {

bool readPngSize(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[24];
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof(header))) return false;
    if (std::memcmp(header, kSignature, sizeof(kSignature)) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [&](int offset) {
        return static_cast<int>((uint32_t(header[offset]) << 24) | (uint32_t(header[offset + 1]) << 16) |
                                (uint32_t(header[offset + 2]) << 8) | uint32_t(header[offset + 3]));
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

} // namespace testsupport
