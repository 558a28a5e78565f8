#pragma once

#include <string>

namespace testsupport {

// Reads the width and height from a PNG file's header; false when the file is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height);

} // namespace testsupport
