/*
 * Encodes raw samples to a JPEG in memory with libjpeg and can then overwrite the size in the
 * frame header. makeFlatJpeg prepares a one-colour image, and encodeJpeg compresses it row by row
 * and passes the finished bytes to claimSize.
 */
#include "support/JpegWriter.h"

#include <cstdio>
#include <jpeglib.h>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kBaselineFrame = 0xC0;
// From the frame marker: marker (2), length (2), precision (1), then height and width, big-endian.
constexpr size_t kFrameHeightOffset = 5;
constexpr size_t kFrameWidthOffset = 7;

void putBE16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// Overwrites only the dimensions that are not 0. With the frame marker at byte 158, the height
// lands in bytes 163 and 164 and the width in 165 and 166.
void claimSize(std::string& bytes, const JpegImage& image) {
    if (!image.claimedWidth && !image.claimedHeight) return;
    const size_t frame =
        bytes.find(std::string{static_cast<char>(kMarker), static_cast<char>(kBaselineFrame)});
    if (frame == std::string::npos) throw std::logic_error("jpeg without a baseline frame");
    if (image.claimedHeight) putBE16(bytes, frame + kFrameHeightOffset, image.claimedHeight);
    if (image.claimedWidth) putBE16(bytes, frame + kFrameWidthOffset, image.claimedWidth);
}

} // namespace

// The length of the colour sets the component count: one value makes a grey image, three an RGB
// one.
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
    // The rows below are read by pointer without a bounds check, so the count must match exactly:
    // 4 x 2 RGB needs 24 samples.
    if (image.samples.size() != size_t(image.width) * image.height * image.components)
        throw std::invalid_argument("jpeg samples size");
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error); // the fixtures are well-formed: libjpeg's own exit suffices
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the output itself and leaves it to the caller to
    // free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = image.components;
    info.in_color_space = image.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation values to the 8 bits that baseline allows, and claimSize relies
    // on a baseline frame marker.
    jpeg_set_quality(&info, image.quality, TRUE);
    info.write_JFIF_header = image.exif ? FALSE : TRUE;
    jpeg_start_compress(&info, TRUE);
    if (image.exif) {
        static const JOCTET kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        // An extra marker has to be written after the start of compression and before the first
        // row; with the JFIF header off it comes right after the start of image.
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
    // The size is changed only after encoding, so the compressed data still describes the real
    // image.
    claimSize(bytes, image);
    return bytes;
}

} // namespace testsupport
