#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes tightly packed RGBA rows, top row first, as an 8-bit RGBA PNG.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace platform
