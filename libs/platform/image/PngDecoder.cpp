/*
 * Turns PNG bytes into an RGBA picture with libpng's simplified API: the header is read first, its
 * size checked, and only then is memory taken for the pixels.
 */
#include "platform/image/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace platform {
namespace {

constexpr png_uint_32 kMaxSide = 4096;

} // namespace

Image decodePng(const std::string& bytes, std::string& error) {
    Image image;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return image;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        error = "the picture's size is out of range";
        return image;
    }
    // Set after the header is read, so that libpng converts gray or palette pictures to four bytes
    // a pixel; a 2 x 3 picture then takes 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return image;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba = std::move(pixels);
    return image;
}

} // namespace platform
