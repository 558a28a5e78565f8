#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// A shader pack: a zip archive whose entries are stored uncompressed under their names.
std::string FormatShaderPack(const std::vector<std::pair<std::string, std::string>>& entries);

// Reads each named file of the folder (names relative to it, "/" separated) into a pack at the path;
// a name "ENTRY=FILE" stores the file (a path of its own) under the entry name. False with a message
// when a file cannot be read or the pack cannot be written.
bool WriteShaderPack(const std::string& folder, const std::vector<std::string>& names,
                     const std::string& path, std::string& error);

} // namespace sampledata
