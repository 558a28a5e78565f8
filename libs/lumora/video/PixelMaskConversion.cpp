/*
 * Converts pixels between uncompressed formats by masking each channel out of the source value,
 * moving it and ORing it into the destination value. convertByMasks reads both layouts from the
 * format table, chooses how channels that get wider are filled, writes masks and shifts into a
 * plan and picks the row loop for the two pixel sizes and those rules. The plan starts with plain
 * shifts for every channel, and replication or table lookup is then laid over it. Plan and row
 * loop must come from the same rules, since the loop ignores plan parts that its rule does not
 * use.
 */
#include "lumora/video/PixelConversion.h"
#include "lumora/video/PixelConversionDetail.h"

namespace lumora {
namespace video {
namespace pixel_format {
namespace {

// Full 16-bit values of every 1-, 2- and 4-bit value.
constexpr uint16_t kExpand1[2] = {0x0000, 0xFFFF};
constexpr uint16_t kExpand2[4] = {0x0000, 0x5555, 0xAAAA, 0xFFFF};
// An entry is the index times 0x1111, so the bit pattern repeats and the top bits suit a narrower
// channel as well: 0xA gives 0xAAAA, whose upper 8 bits are 0xAA.
constexpr uint16_t kExpand4[16] = {0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777,
                                   0x8888, 0x9999, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE, 0xFFFF};
constexpr uint32_t kTableBits = 16;

// Null means that the width has no table, and setTable then leaves the shift rule in force.
const uint16_t* expansionTable(uint32_t sourceBits) {
    switch (sourceBits) {
    case 1:
        return kExpand1;
    case 2:
        return kExpand2;
    case 4:
        return kExpand4;
    default:
        return nullptr;
    }
}

// A channel's place in a format. Luminance formats feed their one value to red, green and blue, so
// those take the red field (the two-component ones list no width for green and blue).
struct SChannelField {
    uint32_t mask;
    uint32_t bits;
    uint32_t shift;
};

SChannelField channelField(E_PIXEL_FORMAT format, uint32_t channel) {
    const SPixelFormatDesc& desc = getDesc(format);
    const uint32_t from = (desc.flags & EPFF_LUMINANCE) && channel != EPC_ALPHA ? uint32_t(EPC_RED) : channel;
    // A zero field marks a missing channel, and its zero mask lets nothing through.
    if (desc.channelBits[from] == 0) return SChannelField{0, 0, 0};
    return SChannelField{desc.masks[from], desc.channelBits[from], desc.channelShifts[from]};
}

// How the colour channels and the alpha channel are widened; the rest follows the shift rule.
enum class ERule { Shift, Replicate, Table };

void setShiftRule(SChannelConversion& plan, uint32_t channel, const SChannelField& from,
                  const SChannelField& to) {
    plan.srcMask[channel] = plan.dstMask[channel] = 0;
    plan.srcShift[channel] = plan.dstShift[channel] = 0;
    // The field is raised by 32 bits before this shift, so 32 means no movement at all.
    plan.netShift[channel] = 32;
    if (from.bits == 0 || to.bits == 0) return;
    plan.srcMask[channel] = from.mask;
    plan.dstMask[channel] = to.mask;
    plan.srcShift[channel] = static_cast<uint8_t>(from.shift);
    plan.dstShift[channel] = static_cast<uint8_t>(to.shift);
    // A narrower target loses the low source bits; a target up to twice as wide takes the value in
    // its top bits and leaves the low ones 0. Beyond that the value stays at the bottom of the
    // field, so 1 bit widened to 8 gives 1 unless setTable replaces it.
    if (to.bits < from.bits)
        plan.srcShift[channel] = static_cast<uint8_t>(from.shift + from.bits - to.bits);
    else if (to.bits <= 2 * from.bits)
        plan.dstShift[channel] = static_cast<uint8_t>(to.shift + to.bits - from.bits);
    // The result lies between 1 and 63, a valid shift for 64 bits. For 8-bit red at bit 0 going to
    // R5G6B5 the two shifts are 3 and 11 and the net shift is 24: 200 becomes 0xC800, which is 25
    // in the red field.
    plan.netShift[channel] = static_cast<uint8_t>(32 + plan.srcShift[channel] - plan.dstShift[channel]);
}

void clearExtra(SChannelConversion& plan, uint32_t channel) {
    plan.extraMask[channel] = 0;
    plan.extraShift[channel] = plan.rawDstShift[channel] = plan.tableShift[channel] = 0;
    plan.table[channel] = kExpand1; // entry 0 is 0, so a cleared table part gives 0
}

// Fills the low bits of a channel that grows to at most twice its width with its top bits.
void setReplication(SChannelConversion& plan, uint32_t channel, const SChannelField& from,
                    const SChannelField& to) {
    if (from.bits == 0 || to.bits <= from.bits || to.bits > 2 * from.bits) return;
    plan.extraMask[channel] = from.mask;
    // Drops the source bits that do not fit under the shifted value. From 5 bits to 8 the shift is
    // 2: 22 (10110) gives 176 by the shift rule, plus 22 >> 2 = 5, so 181 (10110101).
    plan.extraShift[channel] = static_cast<uint8_t>(from.shift + 2 * from.bits - to.bits);
    plan.rawDstShift[channel] = static_cast<uint8_t>(to.shift);
}

// Takes a 1-, 2- or 4-bit channel from its expansion table in place of the shift rule.
void setTable(SChannelConversion& plan, uint32_t channel, const SChannelField& from,
              const SChannelField& to) {
    const uint16_t* table = expansionTable(from.bits);
    if (!table || to.bits == 0 || to.bits > kTableBits) return;
    // channelValue ORs the shifted value and the table value, so the shifted one is masked off
    // here.
    plan.dstMask[channel] = 0;
    plan.extraMask[channel] = from.mask;
    plan.extraShift[channel] = static_cast<uint8_t>(from.shift);
    plan.rawDstShift[channel] = static_cast<uint8_t>(to.shift);
    plan.table[channel] = table;
    // Keeps the top bits of the 16-bit entry: for an 8-bit target the shift is 8, and 0xAAAA
    // becomes 0xAA.
    plan.tableShift[channel] = static_cast<uint8_t>(kTableBits - to.bits);
}

// A width that a format lacks counts as the other format's.
void comparedWidths(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination, uint32_t channel, uint32_t& from,
                    uint32_t& to) {
    from = channelField(source, channel).bits;
    to = channelField(destination, channel).bits;
    // Equal widths count as no widening, so an alpha channel that one side lacks does not ask for
    // a table.
    if (from == 0) from = to;
    if (to == 0) to = from;
}

struct SRules {
    ERule colour;
    bool alphaTable;
};

// Green alone decides for the three colours. From A4R4G4B4 to A8R8G8B8 it grows from 4 to 8 bits,
// not more than twice, so the colours replicate while alpha uses its table. To A2B10G10R10 it
// grows from 4 to 10 and needs the table, where 15 becomes 0xFFFF >> 6 = 1023.
SRules chooseRules(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination) {
    uint32_t greenFrom, greenTo, alphaFrom, alphaTo;
    comparedWidths(source, destination, EPC_GREEN, greenFrom, greenTo);
    comparedWidths(source, destination, EPC_ALPHA, alphaFrom, alphaTo);
    if (greenFrom < greenTo && 2 * greenFrom < greenTo) return SRules{ERule::Table, false};
    return SRules{greenFrom < greenTo ? ERule::Replicate : ERule::Shift, alphaFrom < alphaTo};
}

void initPlan(SChannelConversion& plan, E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination, SRules rules) {
    // Has to run first: setTable and setReplication change only some of the fields and return
    // early for widths they cannot handle, relying on the shift rule being in place.
    initShiftConversion(plan, source, destination);
    for (uint32_t channel = EPC_RED; channel < EPC_COUNT; ++channel) {
        const SChannelField from = channelField(source, channel);
        const SChannelField to = channelField(destination, channel);
        const bool alpha = channel == EPC_ALPHA;
        if (alpha ? rules.alphaTable : rules.colour == ERule::Table)
            setTable(plan, channel, from, to);
        else if (!alpha && rules.colour == ERule::Replicate)
            setReplication(plan, channel, from, to);
    }
}

template <ERule Rule>
inline uint32_t channelValue(const SChannelConversion& plan, uint32_t channel, uint32_t p) {
    // One shift by 32 + srcShift - dstShift of the masked field raised by 32 bits does both shifts.
    uint32_t value = static_cast<uint32_t>(static_cast<uint64_t>(p & plan.srcMask[channel]) << 32 >>
                                           plan.netShift[channel]) &
                     plan.dstMask[channel];
    // Zero for a channel with a cleared extra part, which adds nothing under Replicate and picks
    // entry 0 under Table.
    const uint32_t extra = (p & plan.extraMask[channel]) >> plan.extraShift[channel];
    if (Rule == ERule::Replicate) value |= extra << plan.rawDstShift[channel];
    if (Rule == ERule::Table)
        value |= static_cast<uint32_t>(plan.table[channel][extra] >> plan.tableShift[channel])
                 << plan.rawDstShift[channel];
    return value;
}

template <uint32_t SourceBytes, uint32_t DestinationBytes, ERule ColourRule, bool AlphaTable>
void convertRow(const SChannelConversion& sharedPlan, const uint8_t* source, uint8_t* destination,
                uint32_t width) {
    constexpr ERule kAlphaRule = AlphaTable ? ERule::Table : ERule::Shift;
    // A copy of our own, which the byte stores below cannot alias, stays in registers.
    const SChannelConversion plan = sharedPlan;
    for (uint32_t x = 0; x < width; ++x, source += SourceBytes, destination += DestinationBytes) {
        const uint32_t p = detail::readUnit(source, SourceBytes);
        // alphaFill is nonzero only when the source has no alpha, and then the alpha term is 0.
        const uint32_t value = plan.alphaFill | channelValue<ColourRule>(plan, EPC_RED, p) |
                               channelValue<ColourRule>(plan, EPC_GREEN, p) |
                               channelValue<ColourRule>(plan, EPC_BLUE, p) |
                               channelValue<kAlphaRule>(plan, EPC_ALPHA, p);
        detail::writeUnit(destination, DestinationBytes, value);
    }
}

using RowFunction = void (*)(const SChannelConversion&, const uint8_t*, uint8_t*, uint32_t);

template <uint32_t SourceBytes, uint32_t DestinationBytes> RowFunction rowFunction(SRules rules) {
    switch (rules.colour) {
    case ERule::Table:
        return convertRow<SourceBytes, DestinationBytes, ERule::Table, false>;
    case ERule::Replicate:
        return rules.alphaTable ? convertRow<SourceBytes, DestinationBytes, ERule::Replicate, true>
                                : convertRow<SourceBytes, DestinationBytes, ERule::Replicate, false>;
    default:
        return rules.alphaTable ? convertRow<SourceBytes, DestinationBytes, ERule::Shift, true>
                                : convertRow<SourceBytes, DestinationBytes, ERule::Shift, false>;
    }
}

template <uint32_t SourceBytes> RowFunction rowFunction(uint32_t destinationBytes, SRules rules) {
    switch (destinationBytes) {
    case 1:
        return rowFunction<SourceBytes, 1>(rules);
    case 2:
        return rowFunction<SourceBytes, 2>(rules);
    case 3:
        return rowFunction<SourceBytes, 3>(rules);
    default:
        return rowFunction<SourceBytes, 4>(rules);
    }
}

// Turns the run-time sizes and rules into template arguments, one size at a time, which gives 4 x
// 4 x 5 row loops. A size other than 1, 2 or 3 is taken as 4, so the caller must have refused 0
// before.
RowFunction rowFunction(uint32_t sourceBytes, uint32_t destinationBytes, SRules rules) {
    switch (sourceBytes) {
    case 1:
        return rowFunction<1>(destinationBytes, rules);
    case 2:
        return rowFunction<2>(destinationBytes, rules);
    case 3:
        return rowFunction<3>(destinationBytes, rules);
    default:
        return rowFunction<4>(destinationBytes, rules);
    }
}

} // namespace

namespace detail {

// A packed or one-component pixel is a single unit of its component type, 2 bytes for R5G6B5,
// while R8G8B8 takes its 3 bytes from the block size. Floats, compressed formats and the stencil
// formats of 1 and 4 bits give 0, meaning that masks cannot convert them.
uint32_t storageUnitBytes(E_PIXEL_FORMAT format) {
    if (format >= EPF_COUNT || isCompressed(format)) return 0;
    const SPixelFormatDesc& desc = getDesc(format);
    if ((desc.flags & EPFF_PACKED) || desc.componentCount == 1) {
        switch (desc.componentType) {
        case EPCT_UNSIGNED_BYTE:
            return 1;
        case EPCT_UNSIGNED_SHORT:
            return 2;
        case EPCT_UNSIGNED_INT:
            return 4;
        default:
            return 0;
        }
    }
    if (desc.componentType == EPCT_UNSIGNED_BYTE) {
        if (desc.componentCount == 2) return 2;
        if (desc.componentCount == 3 || desc.componentCount == 4) return desc.bytesPerBlock;
    }
    if (desc.componentType == EPCT_UNSIGNED_SHORT && desc.componentCount == 2) return 4;
    return 0;
}

} // namespace detail

void initShiftConversion(SChannelConversion& plan, E_PIXEL_FORMAT sourceFormat,
                         E_PIXEL_FORMAT destinationFormat) {
    for (uint32_t channel = EPC_RED; channel < EPC_COUNT; ++channel) {
        setShiftRule(plan, channel, channelField(sourceFormat, channel),
                     channelField(destinationFormat, channel));
        clearExtra(plan, channel);
    }
    // A source without alpha becomes opaque: all alpha bits of the destination are set, 0x000000FF
    // for A8R8G8B8.
    const bool fillAlpha =
        (getDesc(destinationFormat).flags & EPFF_ALPHA) && !(getDesc(sourceFormat).flags & EPFF_ALPHA);
    plan.alphaFill = fillAlpha ? getDesc(destinationFormat).masks[EPC_ALPHA] : 0;
}

void initReplicatingConversion(SChannelConversion& plan, E_PIXEL_FORMAT sourceFormat,
                               E_PIXEL_FORMAT destinationFormat) {
    uint32_t alphaFrom, alphaTo;
    comparedWidths(sourceFormat, destinationFormat, EPC_ALPHA, alphaFrom, alphaTo);
    // Replicate is set whatever the widths are, since setReplication itself passes over channels
    // that do not grow or that grow beyond twice their width.
    initPlan(plan, sourceFormat, destinationFormat, SRules{ERule::Replicate, alphaFrom < alphaTo});
}

bool convertByMasks(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch,
                    E_PIXEL_FORMAT destinationFormat, void* destination, uint32_t destinationPitch,
                    uint32_t width, uint32_t height, bool flip) {
    if (sourcePitch == 0) sourcePitch = computePitch(sourceFormat, width);
    if (destinationPitch == 0) destinationPitch = computePitch(destinationFormat, width);
    const uint32_t sourceBytes = detail::storageUnitBytes(sourceFormat);
    const uint32_t destinationBytes = detail::storageUnitBytes(destinationFormat);
    // Refuses the pair before any destination pixel is written; the row function lookup below
    // relies on nonzero sizes.
    if (sourceBytes == 0 || destinationBytes == 0) return false;
    const SRules rules = chooseRules(sourceFormat, destinationFormat);
    SChannelConversion plan;
    initPlan(plan, sourceFormat, destinationFormat, rules);
    const RowFunction convertPixels = rowFunction(sourceBytes, destinationBytes, rules);
    return detail::forEachRow(
        static_cast<const uint8_t*>(source), sourcePitch, static_cast<uint8_t*>(destination),
        destinationPitch, height, static_cast<size_t>(width) * destinationBytes, flip,
        [&](const uint8_t* from, uint8_t* to) { convertPixels(plan, from, to, width); });
}

} // namespace pixel_format
} // namespace video
} // namespace lumora
