#pragma once

#include "lumora/video/PixelFormat.h"

#include <cstdint>

namespace lumora {
namespace video {

namespace pixel_format {

// The compressed-source step of convert: ETC1 is decoded to R8G8B8 and PVRTC (2 and 4 bits per pixel,
// sizes that are powers of two) to R8G8B8A8, then converted on to the destination; other compressed
// formats are refused. The destination format is uncompressed and differs from the source's.
bool decompress(E_PIXEL_FORMAT sourceFormat, const uint8_t* source, uint32_t sourcePitch,
                E_PIXEL_FORMAT destinationFormat, uint8_t* destination, uint32_t destinationPitch,
                uint32_t width, uint32_t height, bool flip);

} // namespace pixel_format

// A colour of a PVRTC block, or one interpolated from four: red, green and blue of 5 bits and alpha of
// 4 bits as stored, or 8 bits each once interpolated.
struct SPVRTCColor {
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t alpha;
};

// The colours A and B of the blocks around a pixel: the block up and left of it, its right, lower and
// lower-right neighbours.
struct SPVRTCCorners {
    SPVRTCColor a[4];
    SPVRTCColor b[4];
};

// Colours A and B of the pixel at column and row past the centre of the first corner block, by
// bilinear interpolation between the four blocks' colours, widened to 8 bits.
void interpolatePVRTCColors(const SPVRTCCorners& corners, bool is2bpp, uint32_t column, uint32_t row,
                            SPVRTCColor& a, SPVRTCColor& b);

// Decodes PVRTC blocks (twiddled order, width and height powers of two, at least two blocks each way
// read) into width x height pixels of the bytes R, G, B, A, top row first, rows of width x 4 bytes.
void decompressPVRTC(const void* source, bool is2bpp, uint32_t width, uint32_t height, uint8_t* output);

// Decodes one 8-byte ETC1 block into its 4 x 4 pixels of the bytes R, G, B, rows of 12 bytes.
void decodeETC1Block(const uint8_t* block, uint8_t* pixels);

} // namespace video
} // namespace lumora
