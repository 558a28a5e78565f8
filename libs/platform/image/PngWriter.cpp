/*
 * Encodes RGBA pixels with libpng through one shared template; the two public functions differ in
 * where their setup sends the bytes, a file or a string. An encoder error jumps back into encode,
 * which frees libpng's structures and answers false.
 */
#include "platform/image/PngWriter.h"

#include <cstdio>
#include <png.h>

namespace platform {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// Encodes through the output the setup names; false on bad sizes or an encoder error.
template <class Setup> bool encode(int width, int height, const std::vector<uint8_t>& rgba, Setup setup) {
    // The casts come before the multiplication so that large sizes do not overflow int. A 2 x 3
    // picture needs at least 24 bytes; bytes beyond that are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back here with a nonzero value, which skips the block and
    // leaves ok false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        setup(png);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, &rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok;
}

} // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = encode(width, height, rgba, [file](png_structp png) { png_init_io(png, file); });
    // Closed whatever encode answered; buffered bytes may be written only now, so a failed close
    // also makes the result false.
    return std::fclose(file) == 0 && ok;
}

std::optional<std::string> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string bytes;
    const bool ok = encode(width, height, rgba, [&bytes](png_structp png) {
        png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    });
    if (!ok) return std::nullopt;
    return bytes;
}

} // namespace platform
