// Row loops of their own for the pairs the texture loaders and writers convert between. Every channel
// place is a constant here, so the compiler vectorises them; the values are the mask route's exactly:
// narrowing truncates, widening replicates the top bits, a missing alpha is full.
#include "lumora/video/PixelConversionDetail.h"

namespace lumora {
namespace video {
namespace pixel_format {
namespace detail {
namespace {

constexpr uint32_t kFull = 0xFF;
constexpr int kNoChannel = -1;

struct SChannels8 {
    uint32_t r, g, b, a;
};

// An 8-bit channel from a field of Bits bits, as the mask route widens it: the top bits fill the low ones.
template <uint32_t Bits> constexpr uint32_t widenChannel(uint32_t value) {
    if constexpr (Bits == 1)
        return value * kFull;
    else
        return (value << (8 - Bits) | value >> (2 * Bits - 8)) & kFull;
}

// Formats of one byte per channel: the byte of each channel, kNoChannel for a missing alpha.
template <uint32_t Bytes, int Red, int Green, int Blue, int Alpha> struct SByteLayout {
    static constexpr uint32_t kBytes = Bytes;
    static SChannels8 read(const uint8_t* pixel) {
        return {pixel[Red], pixel[Green], pixel[Blue], Alpha == kNoChannel ? kFull : pixel[Alpha]};
    }
    static void write(uint8_t* pixel, const SChannels8& c) {
        pixel[Red] = static_cast<uint8_t>(c.r);
        pixel[Green] = static_cast<uint8_t>(c.g);
        pixel[Blue] = static_cast<uint8_t>(c.b);
        if (Alpha != kNoChannel) pixel[Alpha] = static_cast<uint8_t>(c.a);
    }
};

// One field of a packed 16-bit pixel.
template <uint32_t Bits, uint32_t Shift> struct SField {
    static uint32_t read(uint32_t packed) {
        if constexpr (Bits == 0)
            return kFull;
        else
            return widenChannel<Bits>(packed >> Shift & ((1u << Bits) - 1));
    }
    static uint32_t write(uint32_t value) { return Bits ? (value >> (8 - Bits)) << Shift : 0; }
};

// Packed little-endian 16-bit formats: each channel's field; an alpha of no bits is missing.
template <class Red, class Green, class Blue, class Alpha> struct SPackedLayout {
    static constexpr uint32_t kBytes = 2;
    static SChannels8 read(const uint8_t* pixel) {
        const uint32_t packed = pixel[0] | static_cast<uint32_t>(pixel[1]) << 8;
        return {Red::read(packed), Green::read(packed), Blue::read(packed), Alpha::read(packed)};
    }
    static void write(uint8_t* pixel, const SChannels8& c) {
        const uint32_t packed = Red::write(c.r) | Green::write(c.g) | Blue::write(c.b) | Alpha::write(c.a);
        pixel[0] = static_cast<uint8_t>(packed);
        pixel[1] = static_cast<uint8_t>(packed >> 8);
    }
};

using RGB8 = SByteLayout<3, 0, 1, 2, kNoChannel>;
using BGR8 = SByteLayout<3, 2, 1, 0, kNoChannel>;
using RGBA8 = SByteLayout<4, 0, 1, 2, 3>;
using BGRA8 = SByteLayout<4, 2, 1, 0, 3>;
using RGB565 = SPackedLayout<SField<5, 11>, SField<6, 5>, SField<5, 0>, SField<0, 0>>;
using ARGB1555 = SPackedLayout<SField<5, 10>, SField<5, 5>, SField<5, 0>, SField<1, 15>>;
using RGBA5551 = SPackedLayout<SField<5, 11>, SField<5, 6>, SField<5, 1>, SField<1, 0>>;
using ARGB4444 = SPackedLayout<SField<4, 8>, SField<4, 4>, SField<4, 0>, SField<4, 12>>;
using RGBA4444 = SPackedLayout<SField<4, 12>, SField<4, 8>, SField<4, 4>, SField<4, 0>>;

// Each pixel is read whole before it is written, so a row may be converted in place.
template <class From, class To>
void convertPixels(const uint8_t* source, uint8_t* destination, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x)
        To::write(destination + static_cast<size_t>(x) * To::kBytes,
                  From::read(source + static_cast<size_t>(x) * From::kBytes));
}

struct SCommonPair {
    E_PIXEL_FORMAT from;
    E_PIXEL_FORMAT to;
    CommonRowFunction convert;
};

template <class From, class To> constexpr SCommonPair pair(E_PIXEL_FORMAT from, E_PIXEL_FORMAT to) {
    return {from, to, convertPixels<From, To>};
}

template <class Packed> constexpr SCommonPair toBytes(E_PIXEL_FORMAT packed, E_PIXEL_FORMAT bytes) {
    return bytes == EPF_R8G8B8 ? pair<Packed, RGB8>(packed, bytes) : pair<Packed, RGBA8>(packed, bytes);
}

constexpr SCommonPair kCommonPairs[] = {
    pair<RGB8, BGR8>(EPF_R8G8B8, EPF_B8G8R8),       pair<BGR8, RGB8>(EPF_B8G8R8, EPF_R8G8B8),
    pair<RGB8, RGBA8>(EPF_R8G8B8, EPF_R8G8B8A8),    pair<RGB8, BGRA8>(EPF_R8G8B8, EPF_B8G8R8A8),
    pair<BGR8, RGBA8>(EPF_B8G8R8, EPF_R8G8B8A8),    pair<BGR8, BGRA8>(EPF_B8G8R8, EPF_B8G8R8A8),
    pair<RGBA8, RGB8>(EPF_R8G8B8A8, EPF_R8G8B8),    pair<RGBA8, BGR8>(EPF_R8G8B8A8, EPF_B8G8R8),
    pair<RGBA8, BGRA8>(EPF_R8G8B8A8, EPF_B8G8R8A8), pair<BGRA8, RGB8>(EPF_B8G8R8A8, EPF_R8G8B8),
    pair<BGRA8, BGR8>(EPF_B8G8R8A8, EPF_B8G8R8),    pair<BGRA8, RGBA8>(EPF_B8G8R8A8, EPF_R8G8B8A8),
    pair<RGB8, RGB565>(EPF_R8G8B8, EPF_R5G6B5),     pair<RGBA8, RGB565>(EPF_R8G8B8A8, EPF_R5G6B5),
    pair<RGB8, ARGB1555>(EPF_R8G8B8, EPF_A1R5G5B5), pair<RGBA8, ARGB1555>(EPF_R8G8B8A8, EPF_A1R5G5B5),
    pair<RGB8, RGBA5551>(EPF_R8G8B8, EPF_R5G5B5A1), pair<RGBA8, RGBA5551>(EPF_R8G8B8A8, EPF_R5G5B5A1),
    pair<RGB8, ARGB4444>(EPF_R8G8B8, EPF_A4R4G4B4), pair<RGBA8, ARGB4444>(EPF_R8G8B8A8, EPF_A4R4G4B4),
    pair<RGB8, RGBA4444>(EPF_R8G8B8, EPF_R4G4B4A4), pair<RGBA8, RGBA4444>(EPF_R8G8B8A8, EPF_R4G4B4A4),
    toBytes<RGB565>(EPF_R5G6B5, EPF_R8G8B8),        toBytes<RGB565>(EPF_R5G6B5, EPF_R8G8B8A8),
    toBytes<ARGB1555>(EPF_A1R5G5B5, EPF_R8G8B8),    toBytes<ARGB1555>(EPF_A1R5G5B5, EPF_R8G8B8A8),
    toBytes<RGBA5551>(EPF_R5G5B5A1, EPF_R8G8B8),    toBytes<RGBA5551>(EPF_R5G5B5A1, EPF_R8G8B8A8),
    toBytes<ARGB4444>(EPF_A4R4G4B4, EPF_R8G8B8),    toBytes<ARGB4444>(EPF_A4R4G4B4, EPF_R8G8B8A8),
    toBytes<RGBA4444>(EPF_R4G4B4A4, EPF_R8G8B8),    toBytes<RGBA4444>(EPF_R4G4B4A4, EPF_R8G8B8A8),
};

} // namespace

CommonRowFunction commonPairRow(E_PIXEL_FORMAT from, E_PIXEL_FORMAT to) {
    for (const SCommonPair& pair : kCommonPairs)
        if (pair.from == from && pair.to == to) return pair.convert;
    return nullptr;
}

} // namespace detail
} // namespace pixel_format
} // namespace video
} // namespace lumora
