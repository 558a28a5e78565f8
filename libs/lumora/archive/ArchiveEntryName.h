#pragma once

#include <cstdint>
#include <string>

namespace lumora {
namespace io {

// The names of one archive entry: as stored (lower-cased when case is ignored), the look-up key, and the
// directory part up to and including the last '/'.
struct SArchiveEntryName {
    std::string storedName;
    std::string simpleName;
    std::string path;
};

// Splits a stored name at its last '/' (a '/' in first place does not split). Without ignorePaths the
// look-up key is the whole stored name.
SArchiveEntryName splitArchiveName(std::string storedName, bool ignoreCase, bool ignorePaths);

// The look-up key for a name asked for: case folded when ignored; with ignorePaths everything up to the
// last '/' or '\\' goes, unless that separator is the first character.
std::string normalizeArchiveName(const char* name, bool ignoreCase, bool ignorePaths);

// Little-endian fields of archive headers.
inline uint16_t readLE16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t readLE32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace io
} // namespace lumora
