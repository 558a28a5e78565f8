/*
 * Encodes an image as a PNG file through libpng. writeImage refuses formats it cannot store,
 * creates the libpng structures and sets the jump target, then encode widens packed pixels if
 * needed and writes header, rows and end. Failures travel two ways: libpng's own errors jump back
 * into writeImage, while encode returns a message for the rest. Whatever needs freeing therefore
 * belongs to an SPngEncoding that writeImage owns, so both ways release it.
 */
#include "lumora/video/ImageWriterPNG.h"

#include "lumora/video/ImageFileReading.h"
#include "lumora/video/PixelConversion.h"
#include "lumora/video/PngCallbacks.h"

#include <csetjmp>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kRefusedFlags = EPFF_FLOAT | EPFF_COMPRESSED | EPFF_DEPTH | EPFF_STENCIL;
constexpr int kSixteenBits = 16;
constexpr int kEightBits = 8;

void writeToFile(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
    // png_error does not return: it leaves libpng and encode by a jump to the setjmp in
    // writeImage, which then answers false.
    if (!writeExactly(*file, data, length)) png_error(png, "Write Error");
}

// What a failed encoding must free; kept outside the frame that libpng jumps back to.
struct SPngEncoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<uint8_t[]> converted;
    std::unique_ptr<png_bytep[]> rows;
    // The info pointer is passed only once it exists, since creating it can fail after the write
    // struct was made. The buffers are freed after this body, so they outlast the libpng
    // structures.
    ~SPngEncoding() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// The rows as they stand in memory, and the transformations that put their bytes in the file's order.
struct SRows {
    E_PIXEL_FORMAT format;
    // Borrowed, either from the image or from SPngEncoding::converted.
    const uint8_t* data;
    uint32_t pitch;
};

int colorTypeOf(E_PIXEL_FORMAT format) {
    const uint32_t flags = pixel_format::getDesc(format).flags;
    if (flags & EPFF_LUMINANCE) return flags & EPFF_ALPHA ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    return flags & EPFF_ALPHA ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
}

void setByteOrder(png_structp png, E_PIXEL_FORMAT format) {
    switch (format) {
    case EPF_B8G8R8:
    case EPF_B8G8R8A8:
        png_set_bgr(png);
        break;
    case EPF_A8R8G8B8:
    case EPF_A8L8:
        png_set_swap_alpha(png);
        break;
    // Needs both steps: bytes A B G R become B G R A with alpha moved last, then R G B A with red
    // and blue exchanged.
    case EPF_A8B8G8R8:
        png_set_swap_alpha(png);
        png_set_bgr(png);
        break;
    // Samples of 16 bits are stored most significant byte first.
    case EPF_L16:
        // A sample 0x1234 held in memory as 34 12 goes out as 12 34.
        png_set_swap(png);
        break;
    default:
        break;
    }
}

// Answers the message of a failure that libpng did not report itself.
const char* encode(SPngEncoding& encoding, io::IWriteFile* file, const CImage& image) {
    png_structp png = encoding.png;
    png_infop info = encoding.info;
    const uint32_t width = image.getSize().Width, height = image.getSize().Height;
    SRows rows{image.getPixelFormat(), image.getData(), image.getPitch()};
    const uint32_t flags = pixel_format::getDesc(rows.format).flags;
    // Packed formats are expanded to whole bytes per channel, with a fourth channel only if there
    // is alpha.
    if (flags & EPFF_PACKED) {
        const E_PIXEL_FORMAT wide = flags & EPFF_ALPHA ? EPF_R8G8B8A8 : EPF_R8G8B8;
        const uint32_t pitch = pixel_format::computePitch(wide, width);
        // The product is taken in 64 bits: a pitch of 160000 with 30000 rows gives 4800000000,
        // more than 32 bits hold.
        encoding.converted.reset(new (std::nothrow) uint8_t[uint64_t(pitch) * height]);
        if (!encoding.converted) return "PNGWriter: Internal PNG create image failure\n";
        if (!pixel_format::convert(rows.format, rows.data, rows.pitch, wide, encoding.converted.get(), pitch,
                                   width, height, false))
            return "PNGWriter: Internal PNG create image failure\n";
        // From here on the colour type, bit depth and byte order follow the widened format, not
        // the image's.
        rows = {wide, encoding.converted.get(), pitch};
    }
    png_set_write_fn(png, file, writeToFile, nullptr);
    png_set_IHDR(png, info, width, height, rows.format == EPF_L16 ? kSixteenBits : kEightBits,
                 colorTypeOf(rows.format), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    encoding.rows.reset(new (std::nothrow) png_bytep[height ? height : 1]);
    if (!encoding.rows) return "PNGWriter: Internal PNG create row pointers failure\n";
    // The cast only satisfies libpng's signature; it copies each row before transforming it, so
    // the image keeps its bytes.
    for (uint32_t row = 0; row < height; ++row)
        encoding.rows[row] = const_cast<uint8_t*>(rows.data) + size_t(row) * rows.pitch;
    png_write_info(png, info);
    // The transformations apply to row data and have to be set after the header is written and
    // before the first row.
    setByteOrder(png, rows.format);
    png_write_image(png, encoding.rows.get());
    png_write_end(png, info);
    return nullptr;
}

} // namespace

bool CImageWriterPNG::isAWriteableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".png", ".PNG", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                                 uint32_t) const {
    if (!file || !image || !image->getData()) return false;
    // An alpha-only image has no PNG colour type that holds it as it is.
    if ((pixel_format::getDesc(image->getPixelFormat()).flags & kRefusedFlags) ||
        image->getPixelFormat() == EPF_A8) {
        os::Printer::log("PGNWriter: can only handle fixed bit width RGB/L+A formats", ELL_ERROR);
        return false;
    }
    const char* name = file->getFileName();
    // Held on the heap by a pointer that does not change after setjmp, so its value is still good
    // after a jump.
    const std::unique_ptr<SPngEncoding> encoding(new SPngEncoding());
    encoding->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportPngError, ignorePngWarning);
    if (!encoding->png) {
        os::Printer::logWithHint("PNGWriter: Internal PNG create write struct failure\n", name, ELL_ERROR);
        return false;
    }
    encoding->info = png_create_info_struct(encoding->png);
    if (!encoding->info) {
        os::Printer::logWithHint("PNGWriter: Internal PNG create info struct failure\n", name, ELL_ERROR);
        return false;
    }
    // Reached a second time, with a nonzero result, when libpng fails inside encode. This frame
    // must still be live then, which is why setjmp is called here and not in a helper.
    if (setjmp(png_jmpbuf(encoding->png))) return false;
    if (const char* failure = encode(*encoding, file, *image)) {
        os::Printer::logWithHint(failure, name, ELL_ERROR);
        return false;
    }
    return true;
}

} // namespace video
} // namespace lumora
