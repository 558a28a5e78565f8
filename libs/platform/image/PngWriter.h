#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes tightly packed RGBA rows, top row first, as an 8-bit RGBA PNG.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// The same PNG in memory; none on bad sizes or an encoder error.
std::optional<std::string> encodePng(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace platform
