#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Pixel layouts of images and textures. Only the formats that images are made and read in so far are
// named; the values are those every stored format uses.
enum E_PIXEL_FORMAT : uint32_t {
    EPF_L8 = 0,
    EPF_A8 = 2,
    EPF_R5G6B5 = 5,
    EPF_A1R5G5B5 = 8,
    EPF_R8G8B8 = 10,
    EPF_A8R8G8B8 = 12,
    EPF_B8G8R8A8 = 13,
    EPF_R8G8B8A8 = 14,
    EPF_COUNT = 49, // no format
};

} // namespace video
} // namespace lumora
