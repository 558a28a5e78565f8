/*
 * Writes images and textures as DDS files. Both public methods first have their source described
 * in an SWriteLayout and hand it to writeDds, which builds the header in memory from the layout's
 * description and then sends out the magic, the header and the pixel levels, in that order. The
 * pixel format takes one of two forms: a format listed in kFourCCs is named by its four-character
 * code, while others are spelled out by bit count and channel masks. A failed step ends the write
 * with false, and nothing here takes back bytes already sent.
 */
#include "lumora/video/ImageWriterDDS.h"

#include "lumora/video/ImageFileReading.h"
#include "lumora/video/ImageWriting.h"
#include "lumora/video/TextureDataLayout.h"

#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr char kMagic[4] = {'D', 'D', 'S', ' '};
// The magic is not counted, so the levels start at byte 4 + 124 = 128 of the file.
constexpr uint32_t kDdsHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

// Byte offsets into the header, counted from behind the magic: the height, at 8 here, stands at
// byte 12 of the file.
enum E_DDS_FIELD : uint32_t {
    EDF_SIZE = 0,
    EDF_FLAGS = 4,
    EDF_HEIGHT = 8,
    EDF_WIDTH = 12,
    EDF_PITCH_OR_LINEAR_SIZE = 16,
    EDF_DEPTH = 20,
    EDF_MIP_MAP_COUNT = 24,
    EDF_PIXEL_FORMAT_SIZE = 72,
    EDF_PIXEL_FORMAT_FLAGS = 76,
    EDF_FOUR_CC = 80,
    EDF_BIT_COUNT = 84,
    EDF_MASKS = 88, // red, green, blue, alpha
    EDF_CAPS = 104,
    EDF_CAPS_2 = 108,
};

// Four bits in one: caps 0x1, height 0x2, width 0x4 and pixel format 0x1000.
constexpr uint32_t EDSF_CAPS_HEIGHT_WIDTH_PIXEL_FORMAT = 0x1007;
constexpr uint32_t EDSF_PITCH = 0x8;
constexpr uint32_t EDSF_MIP_MAP_COUNT = 0x20000;
constexpr uint32_t EDSF_LINEAR_SIZE = 0x80000;
constexpr uint32_t EDSF_DEPTH = 0x800000;

constexpr uint32_t EDPF_ALPHA = 0x3;
constexpr uint32_t EDPF_FOUR_CC = 0x4;
constexpr uint32_t EDPF_RGB = 0x40;
constexpr uint32_t EDPF_LUMINANCE = 0x20000;

constexpr uint32_t EDC_TEXTURE = 0x1000;
constexpr uint32_t EDC_COMPLEX = 0x8;
constexpr uint32_t EDC_MIP_MAP = 0x400000;
// The cube map bit 0x200 joined with the six face bits 0x400 to 0x8000.
constexpr uint32_t EDC2_CUBE_MAP_ALL_FACES = 0xFE00;
constexpr uint32_t EDC2_VOLUME = 0x200000;

constexpr uint32_t kRgbComponentCount = 3;

struct SFourCC {
    E_PIXEL_FORMAT format;
    char code[4];
};

const SFourCC kFourCCs[] = {
    {EPF_COMPRESSED_RGBA_S3TC_DXT1, {'D', 'X', 'T', '1'}},
    {EPF_COMPRESSED_RGBA_S3TC_DXT3, {'D', 'X', 'T', '3'}},
    {EPF_COMPRESSED_RGBA_S3TC_DXT5, {'D', 'X', 'T', '5'}},
    {EPF_COMPRESSED_RGBA_PVRTC_2BPP, {'P', 'T', 'C', '2'}},
    {EPF_COMPRESSED_RGBA_PVRTC_4BPP, {'P', 'T', 'C', '4'}},
    {EPF_COMPRESSED_RGB8_ETC, {'E', 'T', 'C', '0'}},
    {EPF_COMPRESSED_ATC_RGB, {'A', 'T', 'C', ' '}},
    {EPF_COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA, {'A', 'T', 'C', 'A'}},
    {EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA, {'A', 'T', 'C', 'I'}},
    {EPF_COMPRESSED_3DC_X, {'A', 'T', 'I', '1'}},
    {EPF_COMPRESSED_3DC_XY, {'A', 'T', 'I', '2'}},
};

// Null means that the format has no code; fillPixelFormat then turns to the masks, and writeDds
// flags a pitch instead of a linear size. The result points into the static table.
const SFourCC* findFourCC(E_PIXEL_FORMAT format) {
    for (const SFourCC& entry : kFourCCs)
        if (entry.format == format) return &entry;
    return nullptr;
}

void put(uint8_t* header, uint32_t field, uint32_t value) {
    writeLE32(header + field, value);
}

void fillPixelFormat(uint8_t* header, E_PIXEL_FORMAT pixelFormat) {
    put(header, EDF_PIXEL_FORMAT_SIZE, kPixelFormatSize);
    if (const SFourCC* fourCC = findFourCC(pixelFormat)) {
        put(header, EDF_PIXEL_FORMAT_FLAGS, EDPF_FOUR_CC);
        // The code is four plain characters without a terminator. Returning here leaves the bit
        // count and masks at the zeros writeDds put there.
        std::memcpy(header + EDF_FOUR_CC, fourCC->code, sizeof(fourCC->code));
        return;
    }
    const SPixelFormatDesc& format = pixel_format::getDesc(pixelFormat);
    uint32_t flags = 0;
    if (format.flags & EPFF_LUMINANCE) flags |= EDPF_LUMINANCE;
    if (format.componentCount >= kRgbComponentCount) {
        flags |= EDPF_RGB;
        // Masks lie four bytes apart, so channel index 1 goes to offset 88 + 4 = 92.
        for (uint32_t channel = EPC_RED; channel <= EPC_BLUE; ++channel)
            put(header, EDF_MASKS + 4 * channel, format.masks[channel]);
    }
    if (format.flags & EPFF_ALPHA) {
        flags |= EDPF_ALPHA;
        put(header, EDF_MASKS + 4 * EPC_ALPHA, format.masks[EPC_ALPHA]);
    }
    put(header, EDF_PIXEL_FORMAT_FLAGS, flags);
    put(header, EDF_BIT_COUNT, format.bitsPerPixel);
}

bool writeDds(io::IWriteFile& file, const SWriteLayout& layout) {
    const STextureDesc& desc = layout.desc;
    const bool fourCC = findFourCC(desc.PixelFormat) != nullptr;
    const bool cubeMap = desc.Type == ETT_CUBE_MAP;
    // Depths 0 and 1 both become 1, so below this line a depth of at least 2 marks a volume.
    const uint32_t depth = desc.Depth >= 2 ? desc.Depth : 1;
    // Must start zeroed: reserved fields, and those that do not apply to the format, are not set
    // later.
    uint8_t header[kDdsHeaderSize] = {};
    put(header, EDF_SIZE, kDdsHeaderSize);
    put(header, EDF_FLAGS,
        EDSF_CAPS_HEIGHT_WIDTH_PIXEL_FORMAT | (depth >= 2 ? EDSF_DEPTH : 0) |
            (desc.HasMipmaps ? EDSF_MIP_MAP_COUNT : 0) | (fourCC ? EDSF_LINEAR_SIZE : EDSF_PITCH));
    put(header, EDF_HEIGHT, desc.Height);
    put(header, EDF_WIDTH, desc.Width);
    // Compressed formats give the byte size of the whole top level here, the others the bytes of
    // one row.
    put(header, EDF_PITCH_OR_LINEAR_SIZE,
        pixel_format::isCompressed(desc.PixelFormat)
            ? pixel_format::computeImageSize(desc.PixelFormat, desc.Width, desc.Height, desc.Depth)
            : pixel_format::computePitch(desc.PixelFormat, desc.Width));
    put(header, EDF_DEPTH, depth);
    put(header, EDF_MIP_MAP_COUNT,
        desc.HasMipmaps ? detail::texturedata::fullChainLength(desc.Width, desc.Height, desc.Depth) : 0);
    fillPixelFormat(header, desc.PixelFormat);
    put(header, EDF_CAPS, EDC_TEXTURE | (cubeMap ? EDC_COMPLEX : 0) | (desc.HasMipmaps ? EDC_MIP_MAP : 0));
    put(header, EDF_CAPS_2, cubeMap ? EDC2_CUBE_MAP_ALL_FACES : depth >= 2 ? EDC2_VOLUME : 0);
    return writeExactly(file, kMagic, sizeof(kMagic)) && writeExactly(file, header, sizeof(header)) &&
           writeLevels(file, layout);
}

} // namespace

bool CImageWriterDDS::isAWriteableFileExtension(const char* fileName) const {
    static const char* const kExtensions[] = {".dds", ".DDS", nullptr};
    return nameContains(fileName, kExtensions);
}

bool CImageWriterDDS::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                                 uint32_t) const {
    SWriteLayout layout;
    // The null checks must stand first, as the image is dereferenced right after them; writeDds
    // runs only on a layout that was filled successfully.
    return file && image && describeImageForWriting(*image, "DDS writer", layout) && writeDds(*file, layout);
}

bool CImageWriterDDS::writeTexture(io::IWriteFile* file, ITexture* texture) const {
    SWriteLayout layout;
    return file && texture && describeTextureForWriting(*texture, layout) && writeDds(*file, layout);
}

} // namespace video
} // namespace lumora
