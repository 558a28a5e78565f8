/*
 * Reads PVR files as images or textures and writes them from either. Loading starts in
 * readPVRHeader, which rewinds, checks the header and leaves the file at the pixel data; the
 * callers then compare the header's sizes with the file. Two tables tie the file's pixel type
 * codes to pixel formats, one for each direction. A texture takes two calls: readTextureHeader
 * fills a description, and loadTexture takes that, or one for a smaller level, and skips the bytes
 * before it. Writing first describes the image or texture as a layout, then sends the header and
 * the levels.
 */
#include "lumora/video/ImageLoaderPVR.h"

#include "lumora/core/Printer.h"
#include "lumora/video/ImageFileReading.h"
#include "lumora/video/ImageWriting.h"
#include "lumora/video/TextureDataLayout.h"

#include <cstring>
#include <memory>
#include <new>

namespace lumora {
namespace video {
namespace {

using pvr::SHeader;

constexpr char kTag[4] = {'P', 'V', 'R', '!'};
// Eleven 4-byte fields come first, 11 x 4 = 44; the tag takes bytes 44 to 47 and the surface count
// 48 to 51.
constexpr uint32_t kPVRTagOffset = 44;

struct SPixelType {
    uint8_t type;
    E_PIXEL_FORMAT opaque;
    E_PIXEL_FORMAT withAlpha;
    // Tested by loadImage only: readTextureHeader accepts each type in the table, loadImage just
    // those marked true.
    bool imageLoadable;
};

// The pixel types read; where two formats are given the alpha flag chooses.
const SPixelType kPixelTypes[] = {
    {0x00, EPF_A4R4G4B4, EPF_A4R4G4B4, false},
    {0x01, EPF_A1R5G5B5, EPF_A1R5G5B5, true},
    {0x02, EPF_R5G6B5, EPF_R5G6B5, false},
    {0x13, EPF_R5G6B5, EPF_R5G6B5, true},
    {0x04, EPF_R8G8B8, EPF_R8G8B8, false},
    {0x15, EPF_R8G8B8, EPF_R8G8B8, true},
    {0x05, EPF_B8G8R8A8, EPF_B8G8R8A8, false},
    {0x1A, EPF_B8G8R8A8, EPF_B8G8R8A8, false},
    {0x07, EPF_L8, EPF_L8, false},
    {0x16, EPF_L8, EPF_L8, true},
    {0x08, EPF_L8A8, EPF_L8A8, false},
    {0x17, EPF_L8A8, EPF_L8A8, true},
    {0x0C, EPF_COMPRESSED_RGB_PVRTC_2BPP, EPF_COMPRESSED_RGBA_PVRTC_2BPP, false},
    {0x18, EPF_COMPRESSED_RGB_PVRTC_2BPP, EPF_COMPRESSED_RGBA_PVRTC_2BPP, true},
    {0x0D, EPF_COMPRESSED_RGB_PVRTC_4BPP, EPF_COMPRESSED_RGBA_PVRTC_4BPP, false},
    {0x19, EPF_COMPRESSED_RGB_PVRTC_4BPP, EPF_COMPRESSED_RGBA_PVRTC_4BPP, true},
    {0x10, EPF_R4G4B4A4, EPF_R4G4B4A4, true},
    {0x11, EPF_R5G5B5A1, EPF_R5G5B5A1, true},
    {0x12, EPF_R8G8B8A8, EPF_R8G8B8A8, true},
    {0x1C, EPF_COMPRESSED_RGB_PVRTCII_2BPP, EPF_COMPRESSED_RGBA_PVRTCII_2BPP, true},
    {0x1D, EPF_COMPRESSED_RGB_PVRTCII_4BPP, EPF_COMPRESSED_RGBA_PVRTCII_4BPP, true},
    {0x20, EPF_COMPRESSED_RGB_S3TC_DXT1, EPF_COMPRESSED_RGBA_S3TC_DXT1, false},
    {0x21, EPF_COMPRESSED_RGBA_S3TC_DXT3, EPF_COMPRESSED_RGBA_S3TC_DXT3, false},
    {0x22, EPF_COMPRESSED_RGBA_S3TC_DXT3, EPF_COMPRESSED_RGBA_S3TC_DXT3, false},
    {0x23, EPF_COMPRESSED_RGBA_S3TC_DXT5, EPF_COMPRESSED_RGBA_S3TC_DXT5, false},
    {0x24, EPF_COMPRESSED_RGBA_S3TC_DXT5, EPF_COMPRESSED_RGBA_S3TC_DXT5, false},
    {0x2A, EPF_A2B10G10R10, EPF_A2B10G10R10, false},
    {0x36, EPF_COMPRESSED_RGB8_ETC, EPF_COMPRESSED_RGB8_ETC, true},
    {0x39, EPF_A8, EPF_A8, false},
    {0x3B, EPF_L16, EPF_L16, false},
    {0x50, EPF_RGBA32F, EPF_RGBA32F, false},
    {0x53, EPF_RGB32F, EPF_RGB32F, false},
    {0x56, EPF_RGBA16F, EPF_RGBA16F, false},
    {0x60, EPF_COMPRESSED_RGB8_A0_ETC, EPF_COMPRESSED_RGB8_A4_ETC, true},
};

// Reading maps several codes to one format, while writing needs a single one: EPF_R5G6B5 is read
// from 0x02 and 0x13 but written as 0x0002.
struct SPixelTypeCode {
    E_PIXEL_FORMAT format;
    uint32_t code;
};

// The pixel type codes written, alpha and twiddle flags included; none is 0.
const SPixelTypeCode kPixelTypeCodes[] = {
    {EPF_L8, 0x0007},
    {EPF_L16, 0x003B},
    {EPF_A8, 0x8039},
    {EPF_L8A8, 0x8008},
    {EPF_R5G6B5, 0x0002},
    {EPF_A4R4G4B4, 0x8000},
    {EPF_R4G4B4A4, 0x8010},
    {EPF_A1R5G5B5, 0x8001},
    {EPF_R5G5B5A1, 0x8011},
    {EPF_R8G8B8, 0x0004},
    {EPF_B8G8R8A8, 0x8005},
    {EPF_R8G8B8A8, 0x8012},
    {EPF_RGBA16F, 0x8056},
    {EPF_RGBA32F, 0x8050},
    {EPF_A2B10G10R10, 0x802A},
    {EPF_COMPRESSED_RGB_S3TC_DXT1, 0x0020},
    {EPF_COMPRESSED_RGBA_S3TC_DXT1, 0x8020},
    {EPF_COMPRESSED_RGBA_S3TC_DXT3, 0x8021},
    {EPF_COMPRESSED_RGBA_S3TC_DXT5, 0x8023},
    {EPF_COMPRESSED_RGB_PVRTC_2BPP, 0x020C},
    {EPF_COMPRESSED_RGBA_PVRTC_2BPP, 0x820C},
    {EPF_COMPRESSED_RGB_PVRTC_4BPP, 0x020D},
    {EPF_COMPRESSED_RGBA_PVRTC_4BPP, 0x820D},
    {EPF_COMPRESSED_RGB8_ETC, 0x0036},
    {EPF_COMPRESSED_RGB8_A0_ETC, 0x0060},
    {EPF_COMPRESSED_RGB8_A4_ETC, 0x8060},
    {EPF_RGB32F, 0x8053},
};

const SPixelType* findPixelType(uint32_t flags) {
    // Only the bits under the mask are compared; the codes in the table all differ, so at most one
    // entry fits.
    for (const SPixelType& type : kPixelTypes)
        if (type.type == (flags & pvr::kPixelTypeMask)) return &type;
    return nullptr;
}

// Type 0x19 is the RGB form of PVRTC at 4 bits per pixel without the alpha flag and the RGBA form
// with it.
E_PIXEL_FORMAT formatOf(const SPixelType& type, uint32_t flags) {
    return flags & pvr::kFlagAlpha ? type.withAlpha : type.opaque;
}

void decodeHeader(const uint8_t* bytes, SHeader& header) {
    // In file order, height before width: entry i is read from byte 4 * i, so flags, entry 4, come
    // from byte 16. Reordering this list changes what is read; reordering SHeader does not.
    uint32_t* const fields[] = {&header.headerSize,    &header.height,   &header.width,
                                &header.mipLevelCount, &header.flags,    &header.dataSize,
                                &header.bitsPerPixel,  &header.masks[0], &header.masks[1],
                                &header.masks[2],      &header.masks[3]};
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        *fields[i] = readLE32(bytes + 4 * i);
    std::memcpy(header.tag, bytes + kPVRTagOffset, sizeof(header.tag));
    header.surfaceCount = readLE32(bytes + kPVRTagOffset + sizeof(header.tag));
}

// Only with the volume flag is the surface count a depth; otherwise the depth is 1, and a cube map
// uses the count for its faces.
uint32_t depthOf(const SHeader& header) {
    return header.flags & pvr::kFlagVolume ? header.surfaceCount : 1;
}

// Reads and checks the header at the start of the file, which then stands at its first surface.
bool readPVRHeader(io::IReadFile& file, SHeader& header) {
    uint8_t bytes[pvr::kHeaderSize];
    if (!file.seek(0) || !readExactly(file, bytes, pvr::kHeaderSize)) return false;
    decodeHeader(bytes, header);
    if (std::memcmp(header.tag, kTag, sizeof(kTag)) != 0 || header.headerSize != pvr::kHeaderSize ||
        header.width == 0 || header.height == 0 || depthOf(header) == 0)
        return false;
    const bool mipmaps = (header.flags & pvr::kFlagMipmaps) != 0;
    if ((mipmaps && header.mipLevelCount == 0) ||
        ((header.flags & pvr::kFlagCubeMap) && header.surfaceCount != pvr::kCubeFaces))
        return false;
    // The header counts the levels below the base, hence the + 1: a chain of 8, 4, 2 and 1 pixels
    // has four levels and needs a count of 3. A count of 0xFFFFFFFF wraps to 0 and is refused like
    // any other mismatch.
    if (mipmaps && header.mipLevelCount + 1 !=
                       detail::texturedata::fullChainLength(header.width, header.height, depthOf(header))) {
        os::Printer::logf(ELL_ERROR, "loading %s: incomplete mipmap chain not supported", file.getFileName());
        return false;
    }
    return true;
}

uint32_t surfacesInFile(const SHeader& header) {
    // The header's data size is per surface. A cube map has one for each face, while a volume
    // counts as one surface whose data size takes in all slices.
    return header.flags & pvr::kFlagCubeMap ? pvr::kCubeFaces : 1;
}

// The bytes before the file's level of the description's size in each surface; false when no level
// of at least 2 x 2 has that size.
bool findSkipSize(const SHeader& header, const STextureDesc& desc, uint64_t& skip) {
    skip = 0;
    if (header.mipLevelCount == 0) return desc.Width == header.width && desc.Height == header.height;
    uint32_t width = header.width, height = header.height;
    for (uint32_t level = 0; level <= header.mipLevelCount && width >= 2 && height >= 2; ++level) {
        if (width == desc.Width && height == desc.Height) return true;
        // Walking from the base, each level that does not match adds its bytes: for 16 x 16 at 4
        // bits per pixel and a description of 4 x 4, skip becomes 128 + 32 = 160.
        skip += uint64_t(width) * height * header.bitsPerPixel / 8;
        width = detail::texturedata::levelDimension(width, 1);
        height = detail::texturedata::levelDimension(height, 1);
    }
    return false;
}

// 0 for a format the file cannot hold.
uint32_t pixelTypeCode(E_PIXEL_FORMAT format) {
    for (const SPixelTypeCode& entry : kPixelTypeCodes)
        if (entry.format == format) return entry.code;
    return 0;
}

bool writePvr(io::IWriteFile& file, const SWriteLayout& layout) {
    const STextureDesc& desc = layout.desc;
    uint32_t flags = desc.PixelFormat <= EPF_RGBA32F ? pixelTypeCode(desc.PixelFormat) : 0;
    if (flags == 0) {
        os::Printer::logf(ELL_ERROR, "Pixel format %0x04u not supported by PVR", desc.PixelFormat);
        return false;
    }
    // levelCount includes the base and must be at least 1, or the subtraction wraps. With four
    // levels the header says 3; with one it says 0 and the mipmap flag stays off, the pairing that
    // readPVRHeader expects.
    const uint32_t levelsWritten = layout.levelCount;
    const uint32_t mipLevelCount = levelsWritten - 1;
    if (mipLevelCount) flags |= pvr::kFlagMipmaps;
    if (layout.faceCount == pvr::kCubeFaces) flags |= pvr::kFlagCubeMap;
    const SPixelFormatDesc& format = pixel_format::getDesc(desc.PixelFormat);
    // The same eleven fields and order as in decodeHeader. The data size is that of one surface,
    // so for a cube map it covers a single face.
    const uint32_t fields[] = {
        pvr::kHeaderSize,
        desc.Height,
        desc.Width,
        mipLevelCount,
        flags,
        pixel_format::computeMipChainSize2D(desc.PixelFormat, desc.Width, desc.Height, levelsWritten, false),
        format.bitsPerPixel,
        format.masks[EPC_RED],
        format.masks[EPC_GREEN],
        format.masks[EPC_BLUE],
        format.masks[EPC_ALPHA]};
    uint8_t header[pvr::kHeaderSize];
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        writeLE32(header + 4 * i, fields[i]);
    std::memcpy(header + kPVRTagOffset, kTag, sizeof(kTag));
    writeLE32(header + kPVRTagOffset + sizeof(kTag), layout.faceCount);
    return writeExactly(file, header, sizeof(header)) && writeLevels(file, layout);
}

} // namespace

bool CImageLoaderPVR::isALoadableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".pvr", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageLoaderPVR::isALoadableFileFormat(io::IReadFile* file) const {
    // Reads from the current position and moves it, whereas loadImage seeks to the start itself
    // and so needs no rewinding afterwards.
    uint8_t bytes[pvr::kHeaderSize];
    if (!file || !readExactly(*file, bytes, pvr::kHeaderSize)) return false;
    return readLE32(bytes) == pvr::kHeaderSize && std::memcmp(bytes + kPVRTagOffset, kTag, sizeof(kTag)) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderPVR::loadImage(io::IReadFile* file) const {
    SHeader header;
    if (!file || !readPVRHeader(*file, header)) return nullptr;
    const char* name = file->getFileName();
    // Compared before allocating, so that a header cannot ask for more memory than the file holds.
    if (header.dataSize > uint64_t(file->getSize()) - pvr::kHeaderSize) {
        os::Printer::logWithHint("corrupt PVR file", name, ELL_ERROR);
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[header.dataSize]);
    if (!data || !readExactly(*file, data.get(), header.dataSize)) {
        os::Printer::logWithHint("corrupt PVR file", name, ELL_ERROR);
        return nullptr;
    }
    const SPixelType* type = findPixelType(header.flags);
    if (!type || !type->imageLoadable) {
        os::Printer::logWithHint("PVR loader", "unsupported format", ELL_ERROR);
        return nullptr;
    }
    const E_PIXEL_FORMAT format = formatOf(*type, header.flags);
    const uint32_t mipLevelCount = header.flags & pvr::kFlagMipmaps ? header.mipLevelCount : 0;
    // CImage computes its level pointers without comparing them to the data size, so the chain has
    // to fit here: 8 x 8 pixels of 4 bytes with three smaller levels need 256 + 64 + 16 + 4 = 340
    // bytes. More data than needed is accepted.
    if (pixel_format::computeMipChainSize2D(format, header.width, header.height, mipLevelCount + 1, false) >
        header.dataSize) {
        os::Printer::logWithHint("corrupt PVR file", name, ELL_ERROR);
        return nullptr;
    }
    // The image takes over the new[] block. If it cannot allocate its table of levels it drops the
    // data, and the test below turns that into null.
    boost::intrusive_ptr<CImage> image =
        new CImage(format, core::dimension2d<uint32_t>(header.width, header.height), data.release(),
                   header.dataSize, mipLevelCount, true, true);
    return image->getData() ? image : nullptr;
}

bool CImageLoaderPVR::readTextureHeader(io::IReadFile* file, STextureDesc& desc) const {
    SHeader header;
    if (!file || !readPVRHeader(*file, header)) return false;
    const char* name = file->getFileName();
    // The cube flag is looked at first and wins over the volume flag. The description is filled
    // before the remaining checks, so after a false result its contents must not be used.
    desc.Type = header.flags & pvr::kFlagCubeMap  ? ETT_CUBE_MAP
                : header.flags & pvr::kFlagVolume ? ETT_3D
                                                  : ETT_2D;
    desc.Layout = header.flags & pvr::kFlagTwiddled ? ETL_SWIZZLED : ETL_LINEAR;
    desc.Width = header.width;
    desc.Height = header.height;
    desc.Depth = depthOf(header);
    desc.HasMipmaps = (header.flags & pvr::kFlagMipmaps) != 0;
    // Must match exactly, so extra bytes at the end are refused too, which loadImage lets pass.
    // The product is taken in 64 bits, as the faces together could exceed 32.
    if (uint64_t(file->getSize()) - pvr::kHeaderSize != uint64_t(header.dataSize) * surfacesInFile(header)) {
        os::Printer::logf(ELL_ERROR, "loading %s: file size mismatches header info", name);
        return false;
    }
    const SPixelType* type = findPixelType(header.flags);
    if (!type) {
        os::Printer::logf(ELL_ERROR, "loading %s: pixel format %0x02u not supported", name,
                          header.flags & pvr::kPixelTypeMask);
        return false;
    }
    desc.PixelFormat = formatOf(*type, header.flags);
    // Compared before a texture of the header's size is made: its first level lies in the bytes of a
    // surface, so that a header cannot ask for more memory than the file holds.
    if (pixel_format::computeImageSize(desc.PixelFormat, header.width, header.height, desc.Depth) >
        header.dataSize) {
        os::Printer::logf(ELL_ERROR, "loading %s: %u x %u pixels exceed the data size in the header", name,
                          header.width, header.height);
        return false;
    }
    // A twiddled layout passes only for compressed formats; in the others the pixels would not lie
    // in row order.
    if ((header.flags & pvr::kFlagTwiddled) && !pixel_format::isCompressed(desc.PixelFormat)) {
        os::Printer::logf(ELL_ERROR, "loading %s: twiddled format not supported", name);
        return false;
    }
    return true;
}

bool CImageLoaderPVR::loadTexture(io::IReadFile* file, ITexture* texture, const STextureDesc& desc) const {
    SHeader header;
    uint64_t skip = 0;
    if (!file || !texture || !readPVRHeader(*file, header) || !findSkipSize(header, desc, skip)) return false;
    const uint64_t available = uint64_t(file->getSize()) - pvr::kHeaderSize;
    if (skip > available) return false;
    // For a level below the base, the size passed leaves out the skipped bytes; skip fits 32 bits
    // because it is at most available.
    const CDataInfo info(static_cast<uint32_t>(available - skip), static_cast<uint32_t>(skip));
    return readTextureData(file, info, desc, texture);
}

bool CImageWriterPVR::isAWriteableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".pvr", ".PVR", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageWriterPVR::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                                 uint32_t) const {
    SWriteLayout layout;
    // The order matters: writePvr works from the layout that describeImageForWriting fills, and is
    // reached only when that succeeds. The third parameter is not used.
    return file && image && describeImageForWriting(*image, "PVR writer", layout) && writePvr(*file, layout);
}

bool CImageWriterPVR::writeTexture(io::IWriteFile* file, ITexture* texture) const {
    SWriteLayout layout;
    return file && texture && describeTextureForWriting(*texture, layout) && writePvr(*file, layout);
}

} // namespace video
} // namespace lumora
