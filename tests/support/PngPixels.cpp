#include "support/PngPixels.h"

#include <png.h>

namespace testsupport {

std::vector<int> PngPixels::rgbAt(int x, int y) const {
    const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (x < 0 || y < 0 || x >= width || y >= height || offset + 3 > rgba.size()) return {};
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2]};
}

bool readPngPixels(const std::string& path, PngPixels& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace testsupport
