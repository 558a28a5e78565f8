#pragma once

#include <string>

namespace sampledata {

// Writes the pictures a table names ("name width height red green blue" a line, "#" lines are
// comments) into the folder, each a PNG of one colour. False with a message at the first bad line or
// file that cannot be written.
bool WritePortalImages(const std::string& tablePath, const std::string& folder, std::string& error);

} // namespace sampledata
