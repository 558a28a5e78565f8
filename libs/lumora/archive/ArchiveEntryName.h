#pragma once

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

} // namespace io
} // namespace lumora
