#pragma once

#include <cstdint>

namespace lumora {
namespace video {

// Pixel layouts of images, textures and render buffers. Every value fits in 6 bits.
enum E_PIXEL_FORMAT : uint32_t {
    EPF_L8 = 0,
    EPF_L16,
    EPF_A8,
    EPF_A8L8,
    EPF_L8A8,
    EPF_R5G6B5,
    EPF_A4R4G4B4,
    EPF_R4G4B4A4,
    EPF_A1R5G5B5,
    EPF_R5G5B5A1,
    EPF_R8G8B8,
    EPF_B8G8R8,
    EPF_A8R8G8B8,
    EPF_B8G8R8A8,
    EPF_R8G8B8A8,
    EPF_A8B8G8R8,
    EPF_A2B10G10R10,
    EPF_COMPRESSED_RGB_S3TC_DXT1,
    EPF_COMPRESSED_RGBA_S3TC_DXT1,
    EPF_COMPRESSED_RGBA_S3TC_DXT3,
    EPF_COMPRESSED_RGBA_S3TC_DXT5,
    EPF_COMPRESSED_RGB_PVRTC_2BPP,
    EPF_COMPRESSED_RGBA_PVRTC_2BPP,
    EPF_COMPRESSED_RGB_PVRTC_4BPP,
    EPF_COMPRESSED_RGBA_PVRTC_4BPP,
    EPF_COMPRESSED_RGB_PVRTCII_2BPP,
    EPF_COMPRESSED_RGBA_PVRTCII_2BPP,
    EPF_COMPRESSED_RGB_PVRTCII_4BPP,
    EPF_COMPRESSED_RGBA_PVRTCII_4BPP,
    EPF_COMPRESSED_RGB8_ETC,
    EPF_COMPRESSED_RGB8_A0_ETC,
    EPF_COMPRESSED_RGB8_A4_ETC,
    EPF_COMPRESSED_ATC_RGB,
    EPF_COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA,
    EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA,
    EPF_COMPRESSED_3DC_X,
    EPF_COMPRESSED_3DC_XY,
    EPF_RGB16F,
    EPF_RGBA16F,
    EPF_RGB32F,
    EPF_RGBA32F,
    EPF_LF, // one 32-bit float luminance component
    EPF_DEPTH16,
    EPF_DEPTH24,
    EPF_DEPTH32,
    EPF_DEPTH24_STENCIL8,
    EPF_STENCIL1,
    EPF_STENCIL4,
    EPF_STENCIL8,
    EPF_COUNT, // no format, or an unknown one
};

enum E_PIXEL_FORMAT_FLAG : uint32_t {
    EPFF_ALPHA = 1,
    EPFF_FLOAT = 2,
    EPFF_LUMINANCE = 4, // one value feeds red, green and blue
    EPFF_COMPRESSED = 8,
    EPFF_DEPTH = 16,
    EPFF_STENCIL = 32,
    EPFF_PACKED = 64, // the channels are bit fields of one storage unit
};

enum E_PIXEL_COMPONENT_TYPE : uint8_t {
    EPCT_UNSIGNED_BYTE = 0,
    EPCT_UNSIGNED_SHORT = 1,
    EPCT_UNSIGNED_INT = 2,
    EPCT_HALF_FLOAT = 3,
    EPCT_FLOAT = 4,
    EPCT_NONE = 255,
};

// Channel arrays are indexed red, green, blue, alpha.
enum E_PIXEL_CHANNEL : uint32_t { EPC_RED = 0, EPC_GREEN, EPC_BLUE, EPC_ALPHA, EPC_COUNT };

constexpr uint8_t kNoComponent = 255;

struct SPixelFormatDesc {
    uint32_t flags;
    // Channel masks of the pixel read as a little-endian integer of bytesPerBlock bytes; luminance
    // formats repeat their mask in red, green and blue, depth formats keep depth in red and stencil in
    // green.
    uint32_t masks[EPC_COUNT];
    uint8_t componentType;
    uint8_t bytesPerBlock; // per pixel, or per block of a compressed format
    uint8_t bitsPerPixel;  // the average for compressed formats
    uint8_t componentCount;
    uint8_t channelBits[EPC_COUNT];
    uint8_t channelShifts[EPC_COUNT];
    // Component (of componentType size) holding each channel; kNoComponent when absent or packed.
    uint8_t componentIndex[EPC_COUNT];
    uint8_t blockWidth;
    uint8_t blockHeight;
    uint8_t blockDepth;
    uint8_t minDataSize; // smallest size of one 2D level; 0 for none
};

// Properties and sizes of the pixel formats. Sizes are in bytes; levels count from 0, the full size.
// With uniformPitch every level keeps the row length of level 0 (the "Linear Uniform Pitch" layout).
namespace pixel_format {

// Indexed directly: the format must be at most EPF_COUNT.
const SPixelFormatDesc& getDesc(E_PIXEL_FORMAT format);
// The names of the formats by value, then a null entry.
const char* const* getNameTable();
// "unknown" for EPF_COUNT and above.
const char* getName(E_PIXEL_FORMAT format);
bool isCompressed(E_PIXEL_FORMAT format);
bool isFloat(E_PIXEL_FORMAT format);

// The 32-bit sizes saturate at UINT32_MAX rather than wrap, so a size too large for them never looks
// small; the 64-bit forms are exact.
uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width);
uint64_t computePitch64(E_PIXEL_FORMAT format, uint32_t width);
uint32_t computeMipLevelSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t level,
                             bool uniformPitch);
uint64_t computeMipLevelSize64(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t level,
                               bool uniformPitch);
uint32_t computeImageSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth);
uint32_t computeMipLevelVolumeSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                                   uint32_t level, bool uniformPitch);
uint32_t computeMipChainSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                             uint32_t levelCount, bool uniformPitch);
uint64_t computeMipChainSize64(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                               uint32_t levelCount, bool uniformPitch);
uint32_t computeMipChainSize2D(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t levelCount,
                               bool uniformPitch);

// Exchanges the bytes of each 16-bit (short and half components) or 32-bit (other components) unit of
// the first byteCount bytes into the destination, which may be the source. Answers false, touching
// nothing, for compressed and byte formats and when skip is set.
bool swapComponentBytes(E_PIXEL_FORMAT format, const void* source, uint32_t byteCount, bool skip,
                        void* destination);

} // namespace pixel_format

} // namespace video
} // namespace lumora
