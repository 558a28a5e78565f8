#include "lumora/video/ImageLoaderTGA.h"

#include "lumora/core/Printer.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ImageFileReading.h"
#include "lumora/video/PixelConversion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kTgaHeaderSize = 18;
constexpr int32_t kFooterSize = 26;
constexpr int32_t kSignatureOffset = 8;
constexpr const char* kSignature = "TRUEVISION-XFILE.";
constexpr uint8_t kRawTrueColor = 2;
constexpr uint8_t kRawGrey = 3;
constexpr uint8_t kRunLengthTrueColor = 10;
constexpr uint8_t kRunPacket = 0x80;
// A packet covers at most this many pixels.
constexpr uint64_t kMaxPacketPixels = 128;

struct SFormats {
    E_PIXEL_FORMAT file;
    E_PIXEL_FORMAT image;
};

// The formats of the file's data and of the decoded image by pixel depth; false for a depth the
// loader does not read.
bool formatsOf(uint8_t pixelDepth, SFormats& formats) {
    switch (pixelDepth) {
    case 8:
        formats = {EPF_L8, EPF_L8};
        return true;
    case 16:
        formats = {EPF_A1R5G5B5, EPF_A1R5G5B5};
        return true;
    case 24:
        formats = {EPF_B8G8R8, EPF_R8G8B8};
        return true;
    case 32:
        formats = {EPF_B8G8R8A8, EPF_B8G8R8A8};
        return true;
    default:
        return false;
    }
}

void logError(const char* text, io::IReadFile& file) {
    os::Printer::logWithHint(text, file.getFileName(), ELL_ERROR);
}

void logReadError(io::IReadFile& file) {
    os::Printer::logf(ELL_ERROR, "loading %s: read error", file.getFileName());
}

// Reads the header at the start of the file and passes over the image ID; the file then stands at
// the colour map, or at the pixel data when there is none.
bool readTGAHeader(io::IReadFile& file, CImageLoaderTGA::SHeader& header) {
    uint8_t bytes[kTgaHeaderSize];
    if (!file.seek(0) || !readExactly(file, bytes, kTgaHeaderSize)) {
        logReadError(file);
        return false;
    }
    header.idLength = bytes[0];
    header.colorMapType = bytes[1];
    header.imageType = bytes[2];
    header.colorMapLength = readLE16(bytes + 5);
    header.colorMapEntrySize = bytes[7];
    header.width = readLE16(bytes + 12);
    header.height = readLE16(bytes + 14);
    header.pixelDepth = bytes[16];
    header.imageDescriptor = bytes[17];
    if (header.idLength != 0 && !file.seek(header.idLength, true)) {
        logReadError(file);
        return false;
    }
    if (header.imageType != kRawTrueColor && header.imageType != kRawGrey &&
        header.imageType != kRunLengthTrueColor) {
        logError("Unsupported TGA file type", file);
        return false;
    }
    return true;
}

bool skipColorMap(io::IReadFile& file, const CImageLoaderTGA::SHeader& header) {
    if (header.colorMapType == 0 || file.seek(static_cast<int32_t>(header.getColorMapSize()), true))
        return true;
    logReadError(file);
    return false;
}

// Whether what is left of the file, from the pixel data on, can hold the header's pixels; logged
// when it cannot, so that no buffer is sized by a header the file does not back.
bool fileHoldsPixels(io::IReadFile& file, const CImageLoaderTGA::SHeader& header) {
    const uint32_t pixelBytes = header.pixelDepth / 8;
    const uint64_t pixels = uint64_t(header.width) * header.height;
    const uint64_t remaining = remainingBytes(file);
    // Every packet takes a count byte and at least one pixel and gives at most 128 pixels.
    const uint64_t most = header.imageType == kRunLengthTrueColor
                              ? remaining / (1 + pixelBytes) * kMaxPacketPixels + kMaxPacketPixels
                              : remaining / std::max(pixelBytes, 1u);
    if (pixels <= most) return true;
    logReadError(file);
    return false;
}

// Run-length decodes the pixel data at the file's position into a new buffer of width x height
// pixels; null, logged, when the data is short or a packet runs past the image. The caller has
// checked that the file can hold the pixels.
std::unique_ptr<char[]> decodeRunLength(io::IReadFile& file, const CImageLoaderTGA::SHeader& header,
                                        uint32_t& decodedSize) {
    const uint32_t pixelBytes = header.pixelDepth / 8;
    const uint64_t size = uint64_t(header.width) * header.height * pixelBytes;
    if (size > INT32_MAX) {
        os::Printer::logf(ELL_ERROR, "loading %s: image too large", file.getFileName());
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) {
        os::Printer::logf(ELL_ERROR, "loading %s: out of memory", file.getFileName());
        return nullptr;
    }
    uint64_t done = 0;
    while (done < size) {
        uint8_t count = 0;
        if (!readExactly(file, &count, 1)) break;
        const uint64_t packetPixels = count < kRunPacket ? count + 1u : count - (kRunPacket - 1u);
        if (done + packetPixels * pixelBytes > size) {
            os::Printer::logf(ELL_ERROR, "loading %s: run-length packet past the image", file.getFileName());
            return nullptr;
        }
        char* out = buffer.get() + done;
        if (count < kRunPacket) {
            if (!readExactly(file, out, packetPixels * pixelBytes)) break;
        } else {
            if (!readExactly(file, out, pixelBytes)) break;
            for (uint64_t i = 1; i < packetPixels; ++i)
                std::memcpy(out + i * pixelBytes, out, pixelBytes);
        }
        done += packetPixels * pixelBytes;
    }
    if (done < size) {
        logReadError(file);
        return nullptr;
    }
    decodedSize = static_cast<uint32_t>(size);
    return buffer;
}

} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".tga", ".TGA", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const {
    if (!file || file->getSize() < kFooterSize) return false;
    char footer[kFooterSize + 1] = {};
    if (!file->seek(file->getSize() - kFooterSize) || !readExactly(*file, footer, kFooterSize)) return false;
    return std::strcmp(footer + kSignatureOffset, kSignature) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderTGA::loadImage(io::IReadFile* file) const {
    SHeader header;
    if (!file || !readTGAHeader(*file, header) || !skipColorMap(*file, header)) return nullptr;
    SFormats formats;
    if (!formatsOf(header.pixelDepth, formats)) {
        logError("Unsupported TGA format", *file);
        return nullptr;
    }
    if (!fileHoldsPixels(*file, header)) return nullptr;
    boost::intrusive_ptr<CImage> image =
        new CImage(formats.image, core::dimension2d<uint32_t>(header.width, header.height));
    if (!image->getData()) {
        os::Printer::logf(ELL_ERROR, "loading %s: out of memory", file->getFileName());
        return nullptr;
    }
    std::unique_ptr<char[]> decoded;
    const void* pixels = image->getData();
    if (header.imageType == kRunLengthTrueColor) {
        uint32_t decodedSize = 0;
        decoded = decodeRunLength(*file, header, decodedSize);
        if (!decoded) return nullptr;
        pixels = decoded.get();
    } else if (!readExactly(*file, image->getData(),
                            uint64_t(header.width) * header.height * (header.pixelDepth / 8))) {
        logReadError(*file);
        return nullptr;
    }
    if (!pixel_format::convert(formats.file, pixels, 0, formats.image, image->getData(), 0, header.width,
                               header.height, !header.isTopDown()))
        return nullptr;
    return image;
}

bool CImageLoaderTGA::readTextureHeader(io::IReadFile* file, STextureDesc& desc) const {
    SHeader header;
    if (!file || !readTGAHeader(*file, header)) return false;
    SFormats formats;
    if (!formatsOf(header.pixelDepth, formats)) {
        logError("Unsupported TGA format", *file);
        return false;
    }
    desc.PixelFormat = formats.file;
    desc.Width = header.width;
    desc.Height = header.height;
    return true;
}

bool CImageLoaderTGA::loadTexture(io::IReadFile* file, ITexture* texture, const STextureDesc& desc) const {
    SHeader header;
    if (!file || !texture || !readTGAHeader(*file, header)) return false;
    if (header.width != desc.Width || header.height != desc.Height) {
        logError("TGA Format does not support loading of low res mipmap", *file);
        return false;
    }
    if (!skipColorMap(*file, header) || !fileHoldsPixels(*file, header)) return false;
    boost::intrusive_ptr<io::IReadFile> data = file;
    if (header.imageType == kRunLengthTrueColor) {
        uint32_t decodedSize = 0;
        std::unique_ptr<char[]> decoded = decodeRunLength(*file, header, decodedSize);
        if (!decoded) return false;
        data = new io::CMemoryReadFile(decoded.release(), static_cast<int32_t>(decodedSize),
                                       file->getFileName(), true);
    }
    const CDataInfo info(header, static_cast<uint32_t>(data->getSize() - data->getPos()));
    return readTextureData(data.get(), info, desc, texture);
}

} // namespace video
} // namespace lumora
