#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A decoded picture: tightly packed RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
};

// Decodes PNG bytes; an empty image, with the reason, for bytes that are not a whole PNG or whose
// picture is larger than 4096 x 4096.
Image decodePng(const std::string& bytes, std::string& error);

} // namespace platform
