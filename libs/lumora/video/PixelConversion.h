#pragma once

#include "lumora/video/PixelFormat.h"

#include <cstdint>

namespace lumora {
namespace video {
namespace pixel_format {

// Copies width x height pixels from the source to the destination, changing the pixel format, the row
// pitch (in bytes; 0 for the format's natural pitch) and, with flip, turning the rows upside down; the
// source may be the destination. Compressed sources are decompressed; compressed destinations are
// refused. Answers true when the destination holds the converted pixels; a refusal is logged (unless
// the combination is simply not one of the conversions) and leaves the destination untouched.
bool convert(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch,
             E_PIXEL_FORMAT destinationFormat, void* destination, uint32_t destinationPitch, uint32_t width,
             uint32_t height, bool flip);

// The conversion through the channel masks, for formats stored in units of 1 to 4 bytes; false, with
// nothing logged, for other formats.
bool convertByMasks(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch,
                    E_PIXEL_FORMAT destinationFormat, void* destination, uint32_t destinationPitch,
                    uint32_t width, uint32_t height, bool flip);

// How each channel (red, green, blue, alpha) of a source pixel p reaches the destination pixel:
//   shift part:    ((p & srcMask) >> srcShift << dstShift) & dstMask
//   replication:   (p & extraMask) >> extraShift << rawDstShift, filling the low bits of a widened channel
//   table:         table[(p & extraMask) >> extraShift] >> tableShift << rawDstShift, for 1-, 2- and
//                  4-bit channels
// A part whose mask is 0 gives 0. alphaFill is ORed into every pixel.
struct SChannelConversion {
    uint32_t srcMask[EPC_COUNT];
    uint32_t dstMask[EPC_COUNT];
    uint8_t srcShift[EPC_COUNT];
    uint8_t dstShift[EPC_COUNT];
    uint8_t netShift[EPC_COUNT]; // 32 + srcShift - dstShift
    uint32_t extraMask[EPC_COUNT];
    uint8_t extraShift[EPC_COUNT];
    uint8_t rawDstShift[EPC_COUNT];
    const uint16_t* table[EPC_COUNT];
    uint8_t tableShift[EPC_COUNT];
    uint32_t alphaFill;
};

// Every channel by the shift rule (truncating, or widening without filling the low bits).
void initShiftConversion(SChannelConversion& plan, E_PIXEL_FORMAT sourceFormat,
                         E_PIXEL_FORMAT destinationFormat);
// The shift rule, with widened colour channels filled by replication and a widened alpha from its
// table.
void initReplicatingConversion(SChannelConversion& plan, E_PIXEL_FORMAT sourceFormat,
                               E_PIXEL_FORMAT destinationFormat);

} // namespace pixel_format
} // namespace video
} // namespace lumora
