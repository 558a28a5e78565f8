/*
 * Moves a rectangle of pixels from one format to another by picking the first route that fits the
 * pair. The public entry settles pitches and refusals, then tries in turn a plain copy,
 * decompression, weighted luminance, a dedicated row loop, a component shuffle and finally the
 * channel masks. The routes written out here hand a per-row function to detail::forEachRow, which
 * deals with flipping and in-place work, so a row function handles one row at a time. The order of
 * the tests matters, because later routes rely on what earlier ones have already taken or refused.
 */
#include "lumora/video/PixelConversion.h"

#include "lumora/core/Printer.h"
#include "lumora/video/PixelConversionDetail.h"
#include "lumora/video/TextureDecompression.h"

#include <cstring>

namespace lumora {
namespace video {
namespace pixel_format {
namespace {

// Luminance weights of red, green and blue.
constexpr float kRedWeight = 0.30f;
// The three weights add up to 1, so a full white pixel lands at the top of the destination's
// range.
constexpr float kGreenWeight = 0.59f;
constexpr float kBlueWeight = 0.11f;
constexpr float kByteScale = 255.0f;
constexpr float kShortScale = 65535.0f;
// Alpha written when the source format has no alpha bits.
constexpr uint32_t kOpaqueByte = 0xFF;

bool hasFlag(E_PIXEL_FORMAT format, uint32_t flag) {
    return (getDesc(format).flags & flag) != 0;
}

// Gives 0 for a type without a component size, such as EPCT_NONE; swizzle turns that into a source
// count of 0 and refuses the pair.
uint32_t componentBytes(uint8_t componentType) {
    switch (componentType) {
    case EPCT_UNSIGNED_BYTE:
        return 1;
    case EPCT_UNSIGNED_SHORT:
    case EPCT_HALF_FLOAT:
        return 2;
    case EPCT_UNSIGNED_INT:
    case EPCT_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Same format: rows are copied (or exchanged, for a flip in place) unchanged.
bool copyRows(E_PIXEL_FORMAT format, const uint8_t* source, uint32_t sourcePitch, uint8_t* destination,
              uint32_t destinationPitch, uint32_t width, uint32_t height, bool flip) {
    // A row here is a row of blocks, so exchanging rows would leave the pixel lines inside each
    // block in their old order. Unflipped compressed data passes and is copied as it is.
    if (isCompressed(format) && flip) {
        os::Printer::log("flipping compressed pixel format not supported", ELL_ERROR);
        return false;
    }
    const size_t rowBytes = computePitch(format, width);
    const uint32_t blockHeight = getDesc(format).blockHeight;
    // Partial blocks count as whole rows: height 10 with blocks 4 high gives 2 + 1 = 3 rows. The
    // remainder is tested separately, so nothing is added to height that could wrap.
    const uint32_t rows = height / blockHeight + (height % blockHeight ? 1 : 0);
    if (source == destination) {
        // With two pitches over one buffer, a row's new place could cover rows that have not been
        // read yet.
        if (sourcePitch != destinationPitch) {
            os::Printer::logWithHint("Bad conversion parameters", "in-place conversion with different pitch",
                                     ELL_ERROR);
            return false;
        }
        // In place, unflipped and with one pitch, each row is already where it belongs.
        if (!flip) return true;
    } else if (!flip && sourcePitch == rowBytes && destinationPitch == rowBytes) {
        // Without padding on either side the rows are contiguous and go in one block. With padding
        // they go one by one below, which leaves the destination's padding bytes alone.
        std::memcpy(destination, source, rowBytes * rows);
        return true;
    }
    // memmove rather than memcpy, because an in-place flip of an odd number of rows copies the
    // middle row onto itself.
    return detail::forEachRow(
        source, sourcePitch, destination, destinationPitch, rows, rowBytes, flip,
        [rowBytes](const uint8_t* from, uint8_t* to) { std::memmove(to, from, rowBytes); });
}

// Which source component each destination component takes; kZeroSlot stands for 0.
struct SSwizzlePlan {
    // One past the last real component index. swizzleRow keeps an extra element at this place that
    // is never loaded, so it stays 0.
    static constexpr uint8_t kZeroSlot = EPC_COUNT;
    // Indexed by destination component; the value is the source component to take, or kZeroSlot.
    uint8_t sourceOf[EPC_COUNT];
    uint32_t sourceCount;
    uint32_t destinationCount;
};

using SwizzleRowFunction = void (*)(const SSwizzlePlan&, const uint8_t*, uint8_t*, uint32_t);

// The counts are template parameters, so the inner loops have a fixed length. Component only sets
// the size of what is moved; memcpy keeps this valid for rows that are not aligned to it.
template <class Component, uint32_t SourceCount, uint32_t DestinationCount>
void swizzleRow(const SSwizzlePlan& sharedPlan, const uint8_t* source, uint8_t* destination, uint32_t width) {
    // Writes through the byte pointer could alias the shared plan, so a local copy lets the
    // indices stay in registers.
    const SSwizzlePlan plan = sharedPlan;
    // All elements start at 0 and the loop loads just the first SourceCount, so the zero slot
    // holds its value for the whole row.
    Component pixel[EPC_COUNT + 1] = {};
    for (uint32_t x = 0; x < width; ++x) {
        // The pixel is read whole first, so that a row may be converted in place.
        for (uint32_t c = 0; c < SourceCount; ++c, source += sizeof(Component))
            std::memcpy(&pixel[c], source, sizeof(Component));
        for (uint32_t c = 0; c < DestinationCount; ++c, destination += sizeof(Component))
            std::memcpy(destination, &pixel[plan.sourceOf[c]], sizeof(Component));
    }
}

// The default stands for 4: swizzle has already refused destination counts outside 2 to 4.
template <class Component, uint32_t SourceCount>
SwizzleRowFunction swizzleRowFunction(uint32_t destinationCount) {
    switch (destinationCount) {
    case 2:
        return swizzleRow<Component, SourceCount, 2>;
    case 3:
        return swizzleRow<Component, SourceCount, 3>;
    default:
        return swizzleRow<Component, SourceCount, 4>;
    }
}

// Turns the run-time source count into a template argument; swizzle lets through 1 to 4, so the
// default means 4.
template <class Component>
SwizzleRowFunction swizzleRowFunction(uint32_t sourceCount, uint32_t destinationCount) {
    switch (sourceCount) {
    case 1:
        return swizzleRowFunction<Component, 1>(destinationCount);
    case 2:
        return swizzleRowFunction<Component, 2>(destinationCount);
    case 3:
        return swizzleRowFunction<Component, 3>(destinationCount);
    default:
        return swizzleRowFunction<Component, 4>(destinationCount);
    }
}

// Formats of whole components of one type: components are moved by their indices, values unchanged.
bool swizzle(E_PIXEL_FORMAT sourceFormat, const uint8_t* source, uint32_t sourcePitch,
             E_PIXEL_FORMAT destinationFormat, uint8_t* destination, uint32_t destinationPitch,
             uint32_t width, uint32_t height, bool flip) {
    const SPixelFormatDesc& from = getDesc(sourceFormat);
    const SPixelFormatDesc& to = getDesc(destinationFormat);
    // Taken from the source alone, which is enough because convert comes here only when both
    // formats have the same component type.
    const uint32_t unit = componentBytes(from.componentType);
    SSwizzlePlan plan = {
        {SSwizzlePlan::kZeroSlot, SSwizzlePlan::kZeroSlot, SSwizzlePlan::kZeroSlot, SSwizzlePlan::kZeroSlot},
        unit ? from.bytesPerBlock / unit : 0,
        to.componentCount};
    // A refusal here logs nothing. The limits keep sourceOf and the pixel array within bounds and
    // match the counts the function selectors cover.
    if (plan.destinationCount < 2 || plan.destinationCount > EPC_COUNT || plan.sourceCount == 0 ||
        plan.sourceCount > EPC_COUNT)
        return false;
    // In a luminance destination, red, green and blue share one component, so red alone fills it
    // and the other two are skipped.
    const bool luminance = (to.flags & EPFF_LUMINANCE) != 0;
    const bool alpha = (to.flags & EPFF_ALPHA) && (from.flags & EPFF_ALPHA);
    for (uint32_t channel = EPC_RED; channel < EPC_COUNT; ++channel) {
        if ((channel == EPC_GREEN || channel == EPC_BLUE) && luminance) continue;
        if (channel == EPC_ALPHA && !alpha) continue;
        const uint8_t target = to.componentIndex[channel];
        const uint8_t origin = from.componentIndex[channel];
        // kNoComponent is 255 and fails both tests, so an absent channel leaves its slot at zero.
        // For example, source indices 0, 1, 2 for red, green, blue and destination indices 2, 1, 0
        // give sourceOf = {2, 1, 0}.
        if (target < plan.destinationCount && origin < plan.sourceCount) plan.sourceOf[target] = origin;
    }
    // The choice goes by size, not type: half floats move as 16-bit integers and floats as 32-bit
    // ones, so their bit patterns are kept.
    const SwizzleRowFunction convertPixels =
        unit == 1   ? swizzleRowFunction<uint8_t>(plan.sourceCount, plan.destinationCount)
        : unit == 2 ? swizzleRowFunction<uint16_t>(plan.sourceCount, plan.destinationCount)
                    : swizzleRowFunction<uint32_t>(plan.sourceCount, plan.destinationCount);
    return detail::forEachRow(source, sourcePitch, destination, destinationPitch, height,
                              static_cast<size_t>(width) * to.bytesPerBlock, flip,
                              [&](const uint8_t* sourceRow, uint8_t* destinationRow) {
                                  convertPixels(plan, sourceRow, destinationRow, width);
                              });
}

bool refuseLuminance() {
    os::Printer::log("conversion to luminance from float format not implemented yet", ELL_ERROR);
    return false;
}

// Colour to luminance (and alpha) by the weights of the three channels, in 32-bit floats.
bool toLuminance(E_PIXEL_FORMAT sourceFormat, const uint8_t* source, uint32_t sourcePitch,
                 E_PIXEL_FORMAT destinationFormat, uint8_t* destination, uint32_t destinationPitch,
                 uint32_t width, uint32_t height, bool flip) {
    const SPixelFormatDesc& from = getDesc(sourceFormat);
    const SPixelFormatDesc& to = getDesc(destinationFormat);
    // Pixels are read as one integer unit; 0 means the format has none, and the test below turns
    // that away together with 1-byte units.
    const uint32_t sourceBytes = detail::storageUnitBytes(sourceFormat);
    const bool wideDestination = destinationFormat == EPF_L16;
    if (sourceBytes < 2 || (from.flags & (EPFF_DEPTH | EPFF_STENCIL)) ||
        (to.componentType != EPCT_UNSIGNED_BYTE && !wideDestination))
        return refuseLuminance();
    float weights[3];
    const float channelWeights[3] = {kRedWeight, kGreenWeight, kBlueWeight};
    for (uint32_t channel = EPC_RED; channel <= EPC_BLUE; ++channel) {
        // The field's largest value: a mask of 0xF800 with shift 11 gives 31, so a full red adds
        // 31 * 0.30 / 31 = 0.30. A channel with an empty mask gets weight 0 instead of a division
        // by zero.
        const uint32_t maximum = from.masks[channel] >> from.channelShifts[channel];
        weights[channel] = maximum ? channelWeights[channel] / static_cast<float>(maximum) : 0.0f;
    }
    const uint32_t alphaMaximum = from.masks[EPC_ALPHA] >> from.channelShifts[EPC_ALPHA];
    // Stretches alpha to a byte: a 4-bit field has maximum 15 and scale 17, so 8 becomes 136.
    const float alphaScale = alphaMaximum ? kByteScale / static_cast<float>(alphaMaximum) : 0.0f;
    const float scale = wideDestination ? kShortScale : kByteScale;
    const bool writeAlpha = (to.flags & EPFF_ALPHA) != 0;
    const uint32_t destinationStride = to.bytesPerBlock;
    // Component indices serve as byte offsets below, which holds because destinations other than
    // EPF_L16 must have byte components here.
    const uint32_t luminanceAt = to.componentIndex[EPC_RED];
    const uint32_t alphaAt = to.componentIndex[EPC_ALPHA];
    const auto field = [&](uint32_t p, uint32_t channel) {
        return static_cast<float>((p & from.masks[channel]) >> from.channelShifts[channel]);
    };
    return detail::forEachRow(
        source, sourcePitch, destination, destinationPitch, height,
        static_cast<size_t>(width) * destinationStride, flip,
        [&](const uint8_t* sourceRow, uint8_t* destinationRow) {
            for (uint32_t x = 0; x < width; ++x) {
                // The pixel is read whole before anything is written, as needed when source and
                // destination pixels of equal size share a buffer.
                const uint32_t p =
                    detail::readUnit(sourceRow + static_cast<size_t>(x) * sourceBytes, sourceBytes);
                // Float addition depends on its order, so regrouping these terms can change the
                // last bit of the sum and, after truncation, the result.
                const float sum =
                    (field(p, EPC_RED) * weights[EPC_RED] + field(p, EPC_GREEN) * weights[EPC_GREEN]) +
                    field(p, EPC_BLUE) * weights[EPC_BLUE];
                // Truncates rather than rounds: 127.9 becomes 127.
                const uint32_t luminance = static_cast<uint32_t>(sum * scale);
                uint8_t* out = destinationRow + static_cast<size_t>(x) * destinationStride;
                if (wideDestination) {
                    // EPF_L16 takes both bytes, low byte first, and has no alpha to write.
                    detail::writeUnit(out, sizeof(uint16_t), luminance);
                    continue;
                }
                out[luminanceAt] = static_cast<uint8_t>(luminance);
                if (writeAlpha)
                    out[alphaAt] = alphaMaximum ? static_cast<uint8_t>(field(p, EPC_ALPHA) * alphaScale)
                                                : static_cast<uint8_t>(kOpaqueByte);
            }
        });
}

} // namespace

// Checks run from the most specific case to the most general; moving one changes which route, or
// which refusal, a pair gets.
bool convert(E_PIXEL_FORMAT sourceFormat, const void* sourceData, uint32_t sourcePitch,
             E_PIXEL_FORMAT destinationFormat, void* destinationData, uint32_t destinationPitch,
             uint32_t width, uint32_t height, bool flip) {
    const auto* source = static_cast<const uint8_t*>(sourceData);
    auto* destination = static_cast<uint8_t*>(destinationData);
    // Must precede any use of the formats, since getDesc indexes its table directly.
    if (sourceFormat >= EPF_COUNT || destinationFormat >= EPF_COUNT) {
        os::Printer::logWithHint("Bad conversion parameters", "no pixel format", ELL_ERROR);
        return false;
    }
    if (sourcePitch == 0) sourcePitch = computePitch(sourceFormat, width);
    if (destinationPitch == 0) destinationPitch = computePitch(destinationFormat, width);

    // Comes before the compressed-destination refusal, so compressed data can still be copied to
    // its own format.
    if (sourceFormat == destinationFormat)
        return copyRows(sourceFormat, source, sourcePitch, destination, destinationPitch, width, height,
                        flip);
    // Only equal start pointers count as in place. Rows must then have the same length and pitch,
    // or writing one would overwrite pixels still to be read.
    if (source == destination &&
        (computePitch(sourceFormat, width) != computePitch(destinationFormat, width) ||
         sourcePitch != destinationPitch)) {
        os::Printer::log("in place conversion with different format pitches not supported", ELL_ERROR);
        return false;
    }
    if (isCompressed(destinationFormat)) {
        os::Printer::logWithHint("Compressed destination format not supported", getName(destinationFormat),
                                 ELL_ERROR);
        return false;
    }
    if (isCompressed(sourceFormat))
        return decompress(sourceFormat, source, sourcePitch, destinationFormat, destination, destinationPitch,
                          width, height, flip);
    // A luminance source skips this, as it needs no weighting, and goes on to the routes below.
    if (hasFlag(destinationFormat, EPFF_LUMINANCE) && !hasFlag(sourceFormat, EPFF_LUMINANCE))
        return toLuminance(sourceFormat, source, sourcePitch, destinationFormat, destination,
                           destinationPitch, width, height, flip);
    // Also serves pairs that swizzle would not take, such as R8G8B8 to R8G8B8A8, where the missing
    // alpha is written as 255.
    if (const detail::CommonRowFunction convertPixels =
            detail::commonPairRow(sourceFormat, destinationFormat))
        return detail::forEachRow(source, sourcePitch, destination, destinationPitch, height,
                                  static_cast<size_t>(width) * getDesc(destinationFormat).bytesPerBlock, flip,
                                  [&](const uint8_t* sourceRow, uint8_t* destinationRow) {
                                      convertPixels(sourceRow, destinationRow, width);
                                  });
    const SPixelFormatDesc& from = getDesc(sourceFormat);
    const SPixelFormatDesc& to = getDesc(destinationFormat);
    // swizzle fills absent components with 0, which as alpha would mean transparent, so a
    // destination with alpha needs a source with alpha. Packed formats have no whole components to
    // move.
    if (from.componentType == to.componentType && !((from.flags | to.flags) & EPFF_PACKED) &&
        !((to.flags & EPFF_ALPHA) && !(from.flags & EPFF_ALPHA)) && sourceFormat != EPF_A8 &&
        destinationFormat != EPF_A8)
        return swizzle(sourceFormat, source, sourcePitch, destinationFormat, destination, destinationPitch,
                       width, height, flip);
    // Tested after swizzle, so float formats sharing a component type still get their chance
    // there; a change of component type to or from float ends here.
    if (isFloat(sourceFormat) || isFloat(destinationFormat)) {
        os::Printer::log("handling floating point conversion (except swizzle from RGBA to RGB with same "
                         "component type) not implemented yet",
                         ELL_ERROR);
        return false;
    }
    // Answers false without logging when either format is not stored in units of 1 to 4 bytes.
    return convertByMasks(sourceFormat, source, sourcePitch, destinationFormat, destination, destinationPitch,
                          width, height, flip);
}

} // namespace pixel_format
} // namespace video
} // namespace lumora
