#pragma once

#include <string>

namespace testsupport {

// A .bdae archive: a zip holding the image under the entry the quantized flag prefers (or the other).
std::string bdaeArchive(const std::string& image, bool quantizedEntry);
// A .bdae archive holding both entries.
std::string bdaeArchive(const std::string& quantizedImage, const std::string& notQuantizedImage);

} // namespace testsupport
