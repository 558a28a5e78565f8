#include "support/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace testsupport {
namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

size_t rowBytes(const PngImage& image) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return (static_cast<size_t>(image.width) * channels[image.colorType] * image.bitDepth + 7) / 8;
}

// Writes the file with libpng; false when libpng reported an error. Only plain data lives in this frame,
// which libpng's error handling jumps back to.
bool writeFile(const PngImage& image, png_colorp palette, int paletteSize, png_bytepp rows,
               std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendToString, noFlush);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletteSize > 0) png_set_PLTE(png, info, palette, paletteSize);
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(image.transparentGrey);
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()),
                     nullptr);
    else if (image.transparentGrey >= 0)
        png_set_tRNS(png, info, nullptr, 0, &grey);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct ReadSource {
    const std::string* bytes;
    size_t position;
};

void readFromString(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (source->position + length > source->bytes->size()) png_error(png, "short");
    std::copy_n(source->bytes->data() + source->position, length, data);
    source->position += length;
}

// Reads the header and the rows as stored; false on any libpng error. Only plain data lives in this
// frame.
bool readFile(ReadSource* source, PngImage* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, readFromString);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->colorType = png_get_color_type(png, info);
    out->bitDepth = png_get_bit_depth(png, info);
    out->rows.assign(rowBytes(*out) * out->height, 0);
    for (uint32_t row = 0; row < out->height; ++row)
        png_read_row(png, out->rows.data() + row * rowBytes(*out), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool decodePng(const std::string& bytes, PngImage& out) {
    ReadSource source{&bytes, 0};
    return readFile(&source, &out);
}

std::string encodePng(const PngImage& image) {
    if (image.rows.size() != rowBytes(image) * image.height) throw std::invalid_argument("png rows size");
    std::vector<png_color> palette(image.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = png_color{image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
    std::vector<png_bytep> rows(image.height);
    for (uint32_t row = 0; row < image.height; ++row)
        rows[row] = const_cast<png_bytep>(image.rows.data()) + row * rowBytes(image);
    std::string bytes;
    if (!writeFile(image, palette.data(), static_cast<int>(palette.size()), rows.data(), &bytes))
        throw std::runtime_error("png encoding failed");
    return bytes;
}

namespace {

// A chunk: its length and type, the data and the CRC of type and data, all big-endian.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    const auto bigEndian = [&out](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>(value >> shift));
    };
    bigEndian(static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    bigEndian(static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

} // namespace

std::string encodePngHeaderOnly(uint32_t width, uint32_t height) {
    std::string header;
    for (int shift = 24; shift >= 0; shift -= 8)
        header.push_back(static_cast<char>(width >> shift));
    for (int shift = 24; shift >= 0; shift -= 8)
        header.push_back(static_cast<char>(height >> shift));
    const char rgbaEightBit[] = {8, 6, 0, 0, 0}; // depth, colour type, compression, filter, interlace
    header.append(rgbaEightBit, sizeof(rgbaEightBit));
    std::string bytes("\x89PNG\r\n\x1A\n", 8);
    appendChunk(bytes, "IHDR", header);
    appendChunk(bytes, "IDAT", std::string());
    appendChunk(bytes, "IEND", std::string());
    return bytes;
}

std::string encodeSolidRgbPng(uint32_t width, uint32_t height, uint8_t red, uint8_t green, uint8_t blue) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 2;
    for (size_t pixel = 0; pixel < size_t(width) * height; ++pixel)
        image.rows.insert(image.rows.end(), {red, green, blue});
    return encodePng(image);
}

} // namespace testsupport
