#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/io/IWriteFile.h"

#include <cstdint>
#include <cstring>

namespace lumora {
namespace video {

// The largest texture side the OpenGL ES drivers take: a header claiming more is refused before any
// pixel memory is set aside for it.
constexpr uint32_t kLargestImageSide = 4096;

// The bytes from the file's position to its end.
inline uint64_t remainingBytes(io::IReadFile& file) {
    const int64_t remaining = int64_t(file.getSize()) - int64_t(file.getPos());
    return remaining > 0 ? uint64_t(remaining) : 0;
}

// Reads exactly count bytes; false on a short read.
inline bool readExactly(io::IReadFile& file, void* buffer, uint64_t count) {
    return count <= INT32_MAX &&
           file.read(buffer, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

// Writes exactly count bytes; false when the file takes fewer.
inline bool writeExactly(io::IWriteFile& file, const void* buffer, uint64_t count) {
    return count <= INT32_MAX &&
           file.write(buffer, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

// Little-endian fields of a file header.
inline uint16_t readLE16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t readLE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline void writeLE32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Whether the name contains any of the given texts (a null-terminated list).
inline bool nameContains(const char* name, const char* const* texts) {
    if (!name) return false;
    for (; *texts; ++texts)
        if (std::strstr(name, *texts)) return true;
    return false;
}

// Whether the text from the name's last "." on is one of the given extensions (a null-terminated
// list).
inline bool nameEndsInExtension(const char* name, const char* const* extensions) {
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    if (!dot) return false;
    for (; *extensions; ++extensions)
        if (std::strcmp(dot, *extensions) == 0) return true;
    return false;
}

} // namespace video
} // namespace lumora
