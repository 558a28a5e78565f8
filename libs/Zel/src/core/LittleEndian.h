#pragma once

#include <cstdint>

namespace zel {

// Little-endian fields of the file formats the engine reads, byte by byte.
inline uint16_t ReadLE16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t ReadLE32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void WriteLE32(uint8_t* bytes, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
        bytes[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

} // namespace zel
