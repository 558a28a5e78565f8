/*
 * Holds two constant tables indexed by pixel format, one of memory layouts and one of names, and
 * hands out their entries. Row order is the link: row n of each table must describe the format
 * whose value is n, so a new format needs a row at the same place in both. The array bound rejects
 * a surplus row, but a forgotten one compiles and leaves zeros or a null name at the end. Both
 * tables close with a row for EPF_COUNT, which makes that value a valid index too.
 */
#include "lumora/video/PixelFormat.h"

namespace lumora {
namespace video {
namespace pixel_format {
namespace {

// These flags steer the mask conversion, so they must agree with the rest of the row. P says that
// the whole pixel is one unit of the component type: R5G6B5 is read as a single 16-bit value, and
// 0xF800 masked and shifted by 11 gives red 31. In packed colour formats the name runs from the
// highest bit down, while in byte formats it runs in memory order, so A8R8G8B8 keeps alpha in byte
// 0 under mask 0x000000FF.
constexpr uint32_t A = EPFF_ALPHA, F = EPFF_FLOAT, L = EPFF_LUMINANCE, C = EPFF_COMPRESSED, D = EPFF_DEPTH,
                   S = EPFF_STENCIL, P = EPFF_PACKED;
// In a packed row the component type gives the size of the whole pixel. Block size and bits per
// pixel must fit each other: an 8-byte block of 4 by 4 pixels holds 64 bits, 4 for each pixel, and
// one of 8 by 4 pixels holds 2 for each. The float types and NONE make storageUnitBytes return 0,
// which keeps such formats out of convertByMasks.
constexpr uint8_t BYTE = EPCT_UNSIGNED_BYTE, SHORT = EPCT_UNSIGNED_SHORT, INT = EPCT_UNSIGNED_INT,
                  HALF = EPCT_HALF_FLOAT, FLOAT = EPCT_FLOAT, NONE = EPCT_NONE;
// Marks a channel without an array element of its own, either because the format lacks it or
// because its bits are packed with others. Zero cannot serve for that, being the index of the
// first element. In the byte formats with three or four channels the shift is 8 times the index:
// red in B8G8R8 is element 2 with shift 16.
constexpr uint8_t N = kNoComponent;

// Per format: flags, channel masks, component type, bytes per block, bits per pixel, component count,
// channel bits, channel shifts, component indices, block width, height and depth, smallest level size.
// clang-format off
constexpr SPixelFormatDesc kDescs[EPF_COUNT + 1] = {
    {L, {0x000000FF, 0x000000FF, 0x000000FF, 0}, BYTE, 1, 8, 1, {8, 8, 8, 0}, {0, 0, 0, 0}, {0, 0, 0, N}, 1, 1, 1, 0}, // 0 EPF_L8
    {L, {0x0000FFFF, 0x0000FFFF, 0x0000FFFF, 0}, SHORT, 2, 16, 1, {16, 16, 16, 0}, {0, 0, 0, 0}, {0, 0, 0, N}, 1, 1, 1, 0}, // 1 EPF_L16
    {A, {0, 0, 0, 0x000000FF}, BYTE, 1, 8, 1, {0, 0, 0, 8}, {0, 0, 0, 0}, {N, N, N, 0}, 1, 1, 1, 0}, // 2 EPF_A8
    {A | L, {0x0000FF00, 0x0000FF00, 0x0000FF00, 0x000000FF}, BYTE, 2, 16, 2, {8, 0, 0, 8}, {8, 0, 0, 0}, {1, 1, 1, 0}, 1, 1, 1, 0}, // 3 EPF_A8L8
    {A | L, {0x000000FF, 0x000000FF, 0x000000FF, 0x0000FF00}, BYTE, 2, 16, 2, {8, 0, 0, 8}, {0, 0, 0, 8}, {0, 0, 0, 1}, 1, 1, 1, 0}, // 4 EPF_L8A8
    {P, {0x0000F800, 0x000007E0, 0x0000001F, 0}, SHORT, 2, 16, 3, {5, 6, 5, 0}, {11, 5, 0, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 5 EPF_R5G6B5
    {A | P, {0x00000F00, 0x000000F0, 0x0000000F, 0x0000F000}, SHORT, 2, 16, 4, {4, 4, 4, 4}, {8, 4, 0, 12}, {N, N, N, N}, 1, 1, 1, 0}, // 6 EPF_A4R4G4B4
    {A | P, {0x0000F000, 0x00000F00, 0x000000F0, 0x0000000F}, SHORT, 2, 16, 4, {4, 4, 4, 4}, {12, 8, 4, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 7 EPF_R4G4B4A4
    {A | P, {0x00007C00, 0x000003E0, 0x0000001F, 0x00008000}, SHORT, 2, 16, 4, {5, 5, 5, 1}, {10, 5, 0, 15}, {N, N, N, N}, 1, 1, 1, 0}, // 8 EPF_A1R5G5B5
    {A | P, {0x0000F800, 0x000007C0, 0x0000003E, 0x00000001}, SHORT, 2, 16, 4, {5, 5, 5, 1}, {11, 6, 1, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 9 EPF_R5G5B5A1
    {0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}, BYTE, 3, 24, 3, {8, 8, 8, 0}, {0, 8, 16, 0}, {0, 1, 2, N}, 1, 1, 1, 0}, // 10 EPF_R8G8B8
    {0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, BYTE, 3, 24, 3, {8, 8, 8, 0}, {16, 8, 0, 0}, {2, 1, 0, N}, 1, 1, 1, 0}, // 11 EPF_B8G8R8
    {A, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, BYTE, 4, 32, 4, {8, 8, 8, 8}, {8, 16, 24, 0}, {1, 2, 3, 0}, 1, 1, 1, 0}, // 12 EPF_A8R8G8B8
    {A, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, BYTE, 4, 32, 4, {8, 8, 8, 8}, {16, 8, 0, 24}, {2, 1, 0, 3}, 1, 1, 1, 0}, // 13 EPF_B8G8R8A8
    {A, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, BYTE, 4, 32, 4, {8, 8, 8, 8}, {0, 8, 16, 24}, {0, 1, 2, 3}, 1, 1, 1, 0}, // 14 EPF_R8G8B8A8
    {A, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, BYTE, 4, 32, 4, {8, 8, 8, 8}, {24, 16, 8, 0}, {3, 2, 1, 0}, 1, 1, 1, 0}, // 15 EPF_A8B8G8R8
    {A | P, {0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000}, INT, 4, 32, 4, {10, 10, 10, 2}, {0, 10, 20, 30}, {N, N, N, N}, 1, 1, 1, 0}, // 16 EPF_A2B10G10R10
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0}, // 17 EPF_COMPRESSED_RGB_S3TC_DXT1
    {A | C, {0, 0, 0, 0}, BYTE, 8, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0}, // 18 EPF_COMPRESSED_RGBA_S3TC_DXT1
    {A | C, {0, 0, 0, 0}, BYTE, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0}, // 19 EPF_COMPRESSED_RGBA_S3TC_DXT3
    {A | C, {0, 0, 0, 0}, BYTE, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0}, // 20 EPF_COMPRESSED_RGBA_S3TC_DXT5
    {C, {0, 0, 0, 0}, BYTE, 8, 2, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32}, // 21 EPF_COMPRESSED_RGB_PVRTC_2BPP
    {A | C, {0, 0, 0, 0}, BYTE, 8, 2, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32}, // 22 EPF_COMPRESSED_RGBA_PVRTC_2BPP
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32}, // 23 EPF_COMPRESSED_RGB_PVRTC_4BPP
    {A | C, {0, 0, 0, 0}, BYTE, 8, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32}, // 24 EPF_COMPRESSED_RGBA_PVRTC_4BPP
    {C, {0, 0, 0, 0}, BYTE, 8, 2, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32}, // 25 EPF_COMPRESSED_RGB_PVRTCII_2BPP
    {A | C, {0, 0, 0, 0}, BYTE, 8, 2, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32}, // 26 EPF_COMPRESSED_RGBA_PVRTCII_2BPP
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32}, // 27 EPF_COMPRESSED_RGB_PVRTCII_4BPP
    {A | C, {0, 0, 0, 0}, BYTE, 8, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32}, // 28 EPF_COMPRESSED_RGBA_PVRTCII_4BPP
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 8}, // 29 EPF_COMPRESSED_RGB8_ETC
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 8}, // 30 EPF_COMPRESSED_RGB8_A0_ETC
    {A | C, {0, 0, 0, 0}, BYTE, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 16}, // 31 EPF_COMPRESSED_RGB8_A4_ETC
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 8}, // 32 EPF_COMPRESSED_ATC_RGB
    {A | C, {0, 0, 0, 0}, BYTE, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 16}, // 33 EPF_COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA
    {A | C, {0, 0, 0, 0}, BYTE, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 16}, // 34 EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA
    {C, {0, 0, 0, 0}, BYTE, 8, 4, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 8}, // 35 EPF_COMPRESSED_3DC_X
    {C, {0, 0, 0, 0}, BYTE, 16, 8, 2, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 16}, // 36 EPF_COMPRESSED_3DC_XY
    {F, {0, 0, 0, 0}, HALF, 6, 48, 3, {16, 16, 16, 0}, {0, 0, 0, 0}, {0, 1, 2, N}, 1, 1, 1, 0}, // 37 EPF_RGB16F
    {A | F, {0, 0, 0, 0}, HALF, 8, 64, 4, {16, 16, 16, 16}, {0, 0, 0, 0}, {0, 1, 2, 3}, 1, 1, 1, 0}, // 38 EPF_RGBA16F
    {F, {0, 0, 0, 0}, FLOAT, 12, 96, 3, {32, 32, 32, 0}, {0, 0, 0, 0}, {0, 1, 2, N}, 1, 1, 1, 0}, // 39 EPF_RGB32F
    {A | F, {0, 0, 0, 0}, FLOAT, 16, 128, 4, {32, 32, 32, 32}, {0, 0, 0, 0}, {0, 1, 2, 3}, 1, 1, 1, 0}, // 40 EPF_RGBA32F
    {F | L, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}, FLOAT, 4, 32, 1, {32, 32, 32, 0}, {0, 0, 0, 0}, {0, 0, 0, N}, 1, 1, 1, 0}, // 41 EPF_LF
    {D, {0x0000FFFF, 0, 0, 0}, SHORT, 2, 16, 1, {16, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0}, // 42 EPF_DEPTH16
    {D | P, {0xFFFFFF00, 0, 0, 0}, INT, 4, 32, 1, {24, 0, 0, 0}, {8, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0}, // 43 EPF_DEPTH24
    {D, {0xFFFFFFFF, 0, 0, 0}, INT, 4, 32, 1, {32, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0}, // 44 EPF_DEPTH32
    {D | S | P, {0xFFFFFF00, 0x000000FF, 0, 0}, INT, 4, 32, 2, {24, 8, 0, 0}, {8, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 45 EPF_DEPTH24_STENCIL8
    {S | P, {0xFFFFFFFE, 0, 0, 0}, NONE, 1, 1, 1, {1, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 46 EPF_STENCIL1
    {S | P, {0xFFFFFFF8, 0, 0, 0}, NONE, 1, 4, 1, {4, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0}, // 47 EPF_STENCIL4
    {S, {0xFFFFFFF0, 0, 0, 0}, BYTE, 1, 8, 1, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0}, // 48 EPF_STENCIL8
    {0, {0, 0, 0, 0}, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 0, 0, 0, 0}, // EPF_COUNT
};
// clang-format on

// The names under which formats are printed and stored as attributes. Value 34 has lost its first
// letter and value 30 repeats the name of 29: stored files carry them that way.
constexpr const char* kNames[EPF_COUNT + 1] = {
    "L8",
    "L16",
    "A8",
    "A8L8",
    "L8A8",
    "R5G6B5",
    "A4R4G4B4",
    "R4G4B4A4",
    "A1R5G5B5",
    "R5G5B5A1",
    "R8G8B8",
    "B8G8R8",
    "A8R8G8B8",
    "B8G8R8A8",
    "R8G8B8A8",
    "A8B8G8R8",
    "A2B10G10R10",
    "COMPRESSED_RGB_S3TC_DXT1",
    "COMPRESSED_RGBA_S3TC_DXT1",
    "COMPRESSED_RGBA_S3TC_DXT3",
    "COMPRESSED_RGBA_S3TC_DXT5",
    "COMPRESSED_RGB_PVRTC_2BPP",
    "COMPRESSED_RGBA_PVRTC_2BPP",
    "COMPRESSED_RGB_PVRTC_4BPP",
    "COMPRESSED_RGBA_PVRTC_4BPP",
    "COMPRESSED_RGB_PVRTCII_2BPP",
    "COMPRESSED_RGBA_PVRTCII_2BPP",
    "COMPRESSED_RGB_PVRTCII_4BPP",
    "COMPRESSED_RGBA_PVRTCII_4BPP",
    "COMPRESSED_RGB8_ETC",
    "COMPRESSED_RGB8_ETC",
    "COMPRESSED_RGB8_A4_ETC",
    "COMPRESSED_ATC_RGB",
    "COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA",
    "OMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA",
    "COMPRESSED_3DC_X",
    "COMPRESSED_3DC_XY",
    "RGB16F",
    "RGBA16F",
    "RGB32F",
    "RGBA32F",
    "EPF_LF",
    "DEPTH16",
    "DEPTH24",
    "DEPTH32",
    "DEPTH24_STENCIL8",
    "STENCIL1",
    "STENCIL4",
    "STENCIL8",
    nullptr,
};

} // namespace

// Indexes the table without a range check, so the caller must pass a value no greater than
// EPF_COUNT. EPF_COUNT itself gives a row whose sizes are all 0, and code that divides by a block
// width has to rule it out first. The reference stays valid for the whole run.
const SPixelFormatDesc& getDesc(E_PIXEL_FORMAT format) {
    return kDescs[format];
}

// The array ends with a null pointer, so a reader can walk it without knowing the count, and a
// name's position is its format value. Because 29 and 30 share a name, a search from the front
// finds 29 for both.
const char* const* getNameTable() {
    return kNames;
}

// Unlike getDesc, this takes EPF_COUNT and larger values, for which it gives a fixed text in place
// of the table's closing null. The result points to a string literal, which the caller must not
// free.
const char* getName(E_PIXEL_FORMAT format) {
    return format < EPF_COUNT ? kNames[format] : "unknown";
}

} // namespace pixel_format
} // namespace video
} // namespace lumora
