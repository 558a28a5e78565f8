/*
 * Decodes JPEG files into RGB images and encodes images back, with the library's input, output and
 * errors routed through callbacks. Loading copies the rest of the file into memory, decodes from
 * that copy and hands the pixel block to the new image. Writing converts one row at a time and
 * sends the result out through a small buffer. A library error is logged and jumps back to the
 * setjmp in loadImage or writeImage, so that point must be set before the first library call that
 * can fail.
 */
#include "lumora/video/ImageLoaderJPG.h"

#include "lumora/core/Printer.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/ImageFileReading.h"
#include "lumora/video/PixelConversion.h"

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which uses FILE and size_t
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

// JFIF follows the start marker, the segment marker and the segment length, two bytes each: 2 + 2
// + 2 = 6.
constexpr int32_t kTagOffset = 6;
constexpr int32_t kTagSize = 4;
constexpr uint32_t kRgbComponents = 3;
constexpr int kDefaultQuality = 75;

// libjpeg's error manager, and where its error exit returns to. Every decoding and encoding keeps
// what it must free outside the frames that the jump leaves, so no destructor is jumped over.
struct SJpegError {
    // Must stay the first member: libjpeg keeps only a pointer to it, which errorExit and
    // emitMessage cast back to the whole SJpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    void (*standardEmit)(j_common_ptr, int) = nullptr;
};

void outputMessage(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    os::Printer::logWithHint("JPEG FATAL ERROR", message, ELL_ERROR);
}

// libjpeg does not expect its error exit to return, so control leaves by the jump; the 1 makes
// setjmp answer non-zero and its caller return failure.
[[noreturn]] void errorExit(j_common_ptr info) {
    info->err->output_message(info);
    std::longjmp(reinterpret_cast<SJpegError*>(info->err)->jump, 1);
}

// Scan data that stops at a marker before the last row fails the image rather than leave its rows
// grey; other warnings pass as libjpeg passes them.
void emitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER) errorExit(info);
    reinterpret_cast<SJpegError*>(info->err)->standardEmit(info, level);
}

jpeg_error_mgr* installErrorManager(SJpegError& error) {
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    // Saved before the field is replaced below; taken afterwards it would be emitMessage itself,
    // which would then call itself without end.
    error.standardEmit = manager->emit_message;
    manager->output_message = outputMessage;
    manager->error_exit = errorExit;
    manager->emit_message = emitMessage;
    return manager;
}

// The source over the memory copy of the file.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// Past the copy the decoder gets an end-of-image marker, never bytes beyond the copy. A file that ends
// before its last row fails rather than decode into a grey image.
boolean fillInputBuffer(j_decompress_ptr info) {
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    // output_height is 0 until decompression starts, so a copy that ends within the header gets
    // the marker and fails in libjpeg's own header checks. From the start to the last row the test
    // holds and the image fails; after the last row jpeg_finish_decompress can still be given the
    // marker.
    if (info->output_scanline < info->output_height) ERREXIT(info, JERR_INPUT_EOF);
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    // A skip past the copy is not carried on: with 120 bytes left and 500 to skip, the buffer is
    // emptied and fillInputBuffer decides between failure and the end marker. A skip of exactly
    // 120 just leaves 0 bytes, and the next read asks for more.
    if (static_cast<size_t>(count) > source->bytes_in_buffer) {
        source->bytes_in_buffer = 0;
        fillInputBuffer(info);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

struct SJpegDecoding {
    jpeg_decompress_struct info;
    SJpegError error;
    jpeg_source_mgr source;
    std::unique_ptr<uint8_t[]> fileCopy;
    std::unique_ptr<uint8_t[]> pixels;
    std::unique_ptr<JSAMPROW[]> rows;
    // Set once jpeg_create_decompress has returned; if that call jumps out, the destructor leaves
    // the struct alone.
    bool created = false;
    ~SJpegDecoding() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Decodes the copy into decoding.pixels; false, logged, when the image is larger than the largest
// texture or too large for memory.
bool decodeJpeg(SJpegDecoding& decoding, uint32_t size, const char* name) {
    jpeg_decompress_struct& info = decoding.info;
    decoding.source = {};
    decoding.source.next_input_byte = decoding.fileCopy.get();
    decoding.source.bytes_in_buffer = size;
    decoding.source.init_source = initSource;
    decoding.source.fill_input_buffer = fillInputBuffer;
    decoding.source.skip_input_data = skipInputData;
    decoding.source.resync_to_restart = jpeg_resync_to_restart;
    decoding.source.term_source = termSource;
    info.src = &decoding.source;
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kLargestImageSide || info.image_height > kLargestImageSide) {
        os::Printer::logf(ELL_ERROR, "loading %s: image larger than the largest texture (%ux%u)", name,
                          info.image_width, info.image_height);
        return false;
    }
    // Set after the header, because reading it fills in default output settings, and before
    // jpeg_start_decompress, which acts on them.
    info.out_color_space = JCS_RGB;
    info.out_color_components = kRgbComponents;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const uint64_t pitch = uint64_t(info.image_width) * kRgbComponents;
    const uint64_t bytes = pitch * info.output_height;
    if (bytes > UINT32_MAX) {
        os::Printer::logf(ELL_ERROR, "loading %s: image too large", name);
        return false;
    }
    decoding.pixels.reset(new (std::nothrow) uint8_t[bytes]);
    decoding.rows.reset(new (std::nothrow) JSAMPROW[info.output_height]);
    if (!decoding.pixels || !decoding.rows) {
        os::Printer::logf(ELL_ERROR, "loading %s: out of memory", name);
        return false;
    }
    for (uint32_t row = 0; row < info.output_height; ++row)
        decoding.rows[row] = decoding.pixels.get() + row * pitch;
    // One call may deliver fewer rows than asked for, so the loop goes on from output_scanline
    // until all are there.
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, decoding.rows.get() + info.output_scanline,
                            info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    return true;
}

// The destination over the file, with its buffer in the compressor's permanent pool.
constexpr size_t kOutputBufferSize = 4096;

struct SDestination {
    // Must stay the first member, as info->dest points at it and the callbacks cast that pointer
    // back to SDestination.
    jpeg_destination_mgr manager;
    io::IWriteFile* file;
    JOCTET* buffer;
};

void initDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<SDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kOutputBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    auto* destination = reinterpret_cast<SDestination*>(info->dest);
    if (!writeExactly(*destination->file, destination->buffer, kOutputBufferSize))
        ERREXIT(info, JERR_FILE_WRITE);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<SDestination*>(info->dest);
    // Only the filled part goes out: with 1000 bytes free, 4096 - 1000 = 3096 are written.
    const size_t used = kOutputBufferSize - destination->manager.free_in_buffer;
    if (!writeExactly(*destination->file, destination->buffer, used)) ERREXIT(info, JERR_FILE_WRITE);
}

// Needs a created compressor, whose memory manager it uses. Allocation failures take the error
// exit, so the pointers are not tested, and jpeg_destroy_compress frees both blocks, also after a
// jump.
void setDestination(jpeg_compress_struct& info, io::IWriteFile* file) {
    auto* destination = static_cast<SDestination*>(
        info.mem->alloc_small(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(SDestination)));
    destination->file = file;
    destination->buffer = static_cast<JOCTET*>(
        info.mem->alloc_small(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, kOutputBufferSize));
    destination->manager.init_destination = initDestination;
    destination->manager.empty_output_buffer = emptyOutputBuffer;
    destination->manager.term_destination = termDestination;
    info.dest = &destination->manager;
}

struct SJpegEncoding {
    jpeg_compress_struct info;
    SJpegError error;
    bool created = false;
    ~SJpegEncoding() {
        if (created) jpeg_destroy_compress(&info);
    }
};

void encode(SJpegEncoding& encoding, io::IWriteFile* file, const CImage& image, int quality, uint8_t* row) {
    jpeg_compress_struct& info = encoding.info;
    setDestination(info, file);
    info.image_width = image.getSize().Width;
    info.image_height = image.getSize().Height;
    info.input_components = kRgbComponents;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and include a quality, so the
    // caller's quality has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {row};
    // jpeg_write_scanlines advances next_scanline, which picks the next source row; the single row
    // buffer can be reused because libjpeg has taken its samples when the call returns.
    while (info.next_scanline < info.image_height) {
        pixel_format::convert(
            image.getPixelFormat(), image.getData() + size_t(info.next_scanline) * image.getPitch(),
            image.getPitch(), EPF_R8G8B8, row, info.image_width * kRgbComponents, info.image_width, 1, false);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
}

} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".jpg", ".JPG", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const {
    char tag[kTagSize];
    // Leaves the file behind the tag, at byte 10, while loadImage reads from the current position;
    // a caller must go back to the start in between.
    if (!file || file->getSize() < kTagOffset || !file->seek(kTagOffset) ||
        !readExactly(*file, tag, kTagSize))
        return false;
    return std::memcmp(tag, "JFIF", kTagSize) == 0 || std::memcmp(tag, "FIFJ", kTagSize) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderJPG::loadImage(io::IReadFile* file) const {
    if (!file) return nullptr;
    const char* name = file->getFileName();
    const int32_t size = file->getSize() - file->getPos();
    // Held through a pointer that never changes, so that it is intact when libjpeg jumps back.
    const std::unique_ptr<SJpegDecoding> decoding(new SJpegDecoding());
    // An empty rest still gets one byte and goes on with size 0; libjpeg then finds no start
    // marker and fails.
    decoding->fileCopy.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!decoding->fileCopy || !readExactly(*file, decoding->fileCopy.get(), size > 0 ? size : 0)) {
        os::Printer::logf(ELL_ERROR, "loading %s: read error", name);
        return nullptr;
    }
    decoding->info.err = installErrorManager(decoding->error);
    // Errors in the libjpeg calls below land here; the decoding object then frees the copy, the
    // pixels and the decompressor.
    if (setjmp(decoding->error.jump)) return nullptr;
    jpeg_create_decompress(&decoding->info);
    decoding->created = true;
    if (!decodeJpeg(*decoding, static_cast<uint32_t>(size > 0 ? size : 0), name)) return nullptr;
    // The image takes over the new[] block without copying, so its pitch for EPF_R8G8B8 has to
    // equal the width x 3 used in decoding.
    return new CImage(EPF_R8G8B8,
                      core::dimension2d<uint32_t>(decoding->info.output_width, decoding->info.output_height),
                      decoding->pixels.release(), true, true);
}

bool CImageWriterJPG::isAWriteableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".jpg", ".jpeg", ".JPG", ".JPEG", nullptr};
    return nameEndsInExtension(fileName, kExtensions);
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                                 uint32_t quality) const {
    if (!file || !image || !image->getData() || pixel_format::isCompressed(image->getPixelFormat()))
        return false;
    const uint32_t width = image->getSize().Width;
    const std::unique_ptr<SJpegEncoding> encoding(new SJpegEncoding());
    const core::CScopedProcessBuffer row(size_t(width) * kRgbComponents);
    if (width == 0 || !row.get()) return false;
    encoding->info.err = installErrorManager(encoding->error);
    if (setjmp(encoding->error.jump)) return false;
    jpeg_create_compress(&encoding->info);
    encoding->created = true;
    encode(*encoding, file, *image, quality ? static_cast<int>(quality) : kDefaultQuality,
           static_cast<uint8_t*>(row.get()));
    return true;
}

} // namespace video
} // namespace lumora
