#include "support/JpegWriter.h"

#include <cstdio>
#include <jpeglib.h>

#include <stdexcept>

namespace testsupport {

JpegImage makeFlatJpeg(uint32_t width, uint32_t height, std::vector<uint8_t> colour) {
    JpegImage image;
    image.width = width;
    image.height = height;
    image.components = static_cast<int>(colour.size());
    for (uint32_t i = 0; i < width * height; ++i)
        image.samples.insert(image.samples.end(), colour.begin(), colour.end());
    return image;
}

std::string encodeJpeg(const JpegImage& image) {
    if (image.samples.size() != size_t(image.width) * image.height * image.components)
        throw std::invalid_argument("jpeg samples size");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error); // the fixtures are well-formed: libjpeg's own exit suffices
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = image.components;
    info.in_color_space = image.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, image.quality, TRUE);
    info.write_JFIF_header = image.exif ? FALSE : TRUE;
    jpeg_start_compress(&info, TRUE);
    if (image.exif) {
        static const JOCTET kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        jpeg_write_marker(&info, JPEG_APP0 + 1, kExif, sizeof(kExif));
    }
    const size_t pitch = size_t(image.width) * image.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.samples.data() + info.next_scanline * pitch);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return bytes;
}

} // namespace testsupport
