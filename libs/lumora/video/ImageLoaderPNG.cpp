/*
 * Decodes a PNG from the file's current position straight into the rows of a new image, after
 * asking libpng to turn its colours into 8-bit RGB or RGBA. loadImage checks the signature,
 * creates the libpng structs and sets the jump point before decodePng makes the calls that can
 * fail. Whatever has to be freed sits in a heap object, and release clears all of it but the
 * image, which is either returned or deleted.
 */
#include "lumora/video/ImageLoaderPNG.h"

#include "lumora/core/Printer.h"
#include "lumora/video/ImageFileReading.h"
#include "lumora/video/PngCallbacks.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <strings.h>

namespace lumora {
namespace video {
namespace {

constexpr int kSignatureSize = 8;

void readFromFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in loadImage, so a short read fails the
    // whole image.
    if (file->read(data, static_cast<int32_t>(length)) != static_cast<int32_t>(length))
        png_error(png, "Read Error");
}

// The steps add up: a 2-bit grey image with a transparent value is expanded to 8 bits (2 becomes
// 170), gains alpha from tRNS and ends as RGBA. The closing png_read_update_info makes the info
// struct describe the converted rows, which decodePng relies on when it asks for the colour type.
void setTransformations(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (bitDepth < 8) {
        if (grey)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (grey) png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
}

// What a failed decoding must free; kept outside the frame that libpng jumps back to.
struct SDecoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    CImage* image = nullptr;
    png_bytep* rows = nullptr;
};

void release(SDecoding& decoding) {
    png_destroy_read_struct(&decoding.png, decoding.info ? &decoding.info : nullptr, nullptr);
    delete[] decoding.rows;
}

boost::intrusive_ptr<CImage> fail(const char* text, const char* hint) {
    os::Printer::logWithHint(text, hint, 3);
    return nullptr;
}

// Decodes into decoding.image; answers the message of a failure that libpng did not report itself.
const char* decodePng(SDecoding& decoding, io::IReadFile* file) {
    png_structp png = decoding.png;
    png_infop info = decoding.info;
    png_set_read_fn(png, file, readFromFile);
    // loadImage has already read the signature; without this libpng would look for it again in the
    // bytes that follow.
    png_set_sig_bytes(png, kSignatureSize);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > kLargestImageSide || height > kLargestImageSide)
        return "LOAD PNG: image larger than the largest texture\n";
    setTransformations(png, info);
    const bool alpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
    // Stored in decoding at once, so that loadImage can delete it after a jump from a later call.
    decoding.image =
        new CImage(alpha ? EPF_R8G8B8A8 : EPF_R8G8B8, core::dimension2d<uint32_t>(width, height));
    if (!decoding.image->getData()) return "LOAD PNG: Internal PNG create image struct failure\n";
    decoding.rows = new (std::nothrow) png_bytep[height];
    if (!decoding.rows) return "LOAD PNG: Internal PNG create row pointers failure\n";
    for (png_uint_32 row = 0; row < height; ++row)
        decoding.rows[row] =
            decoding.image->getData() + static_cast<size_t>(row) * decoding.image->getPitch();
    png_read_image(png, decoding.rows);
    png_read_end(png, nullptr);
    return nullptr;
}

} // namespace

bool CImageLoaderPNG::isALoadableFileExtension(const char* fileName) const {
    const size_t length = fileName ? std::strlen(fileName) : 0;
    return length >= 4 && strcasecmp(fileName + length - 4, ".png") == 0;
}

// Moves the file 8 bytes on; loadImage reads the signature again from the current position, so a
// caller has to go back first.
bool CImageLoaderPNG::isALoadableFileFormat(io::IReadFile* file) const {
    png_byte signature[kSignatureSize];
    return file && file->read(signature, kSignatureSize) == kSignatureSize &&
           png_sig_cmp(signature, 0, kSignatureSize) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderPNG::loadImage(io::IReadFile* file) const {
    if (!file) return nullptr;
    const char* name = file->getFileName();
    png_byte signature[kSignatureSize];
    if (file->read(signature, kSignatureSize) != kSignatureSize)
        return fail("LOAD PNG: can't read file\n", name);
    if (png_sig_cmp(signature, 0, kSignatureSize) != 0) return fail("LOAD PNG: not really a png\n", name);

    // Held through a pointer that never changes, so that it is intact when libpng jumps back.
    const std::unique_ptr<SDecoding> decoding(new SDecoding());
    decoding->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, reportPngError, ignorePngWarning);
    if (!decoding->png) return fail("LOAD PNG: Internal PNG create read struct failure\n", name);
    decoding->info = png_create_info_struct(decoding->png);
    if (!decoding->info) {
        release(*decoding);
        return fail("LOAD PNG: Internal PNG create info struct failure\n", name);
    }
    if (setjmp(png_jmpbuf(decoding->png))) {
        release(*decoding);
        delete decoding->image;
        return nullptr;
    }
    const char* failure = decodePng(*decoding, file);
    // Runs on success too. The jump buffer lives in the struct freed here, so no libpng call on it
    // may follow.
    release(*decoding);
    if (failure) {
        delete decoding->image;
        return fail(failure, name);
    }
    return decoding->image;
}

} // namespace video
} // namespace lumora
