/*
 * Turns a SWF filter list into Filter records. For each entry readFilterList checks that the type
 * byte fits in the open tag, then asks recordBytes for the size of the rest and checks that too,
 * so a record is read whole or not at all. Kinds that are not kept are still consumed to their
 * last byte, since the next type byte follows directly. The sizes in recordBytes and the reads in
 * the switch therefore have to change together.
 */
#include "plume/render/FilterList.h"

#include "plume/base/Stream.h"
#include "plume/render/Effect.h"

#include <cstring>

namespace plume {

namespace {

enum FilterId {
    ID_DROP_SHADOW = 0,
    ID_BLUR = 1,
    ID_GLOW = 2,
    ID_BEVEL = 3,
    ID_GRADIENT_GLOW = 4,
    ID_CONVOLUTION = 5,
    ID_COLOR_MATRIX = 6,
    ID_GRADIENT_BEVEL = 7,
};

constexpr int kPassBits = 5;
constexpr int kColorMatrixRows = 4;
constexpr float kOffsetScale = 1.0f / 256.0f;

// Record sizes in bytes after the type byte; gradient and convolution records add their tables.
constexpr int kDropShadowBytes = 23;
constexpr int kBlurBytes = 9;
constexpr int kGlowBytes = 15;
constexpr int kBevelBytes = 27;
// The bytes skipBevelTail reads: four fixed numbers (16), a strength byte, two 4-bit fields and a
// last byte. A bevel is two 4-byte colours plus this tail, 8 + 19 = 27.
constexpr int kGradientTailBytes = 19;
constexpr int kGradientBytesPerColor = 5;
constexpr int kConvolutionTailBytes = 13;
constexpr int kColorMatrixBytes = 80;

// Whether `bytes` more are inside the tag being read (always, outside a tag).
bool fits(Stream* in, int64_t bytes) {
    return in->getOpenTagCount() == 0 || in->getTagBytesLeft() >= bytes;
}

// The size of the record whose type byte was just read, peeking at its table sizes.
int64_t recordBytes(Stream* in, int id) {
    switch (id) {
    case ID_DROP_SHADOW:
        return kDropShadowBytes;
    case ID_BLUR:
        return kBlurBytes;
    case ID_GLOW:
        return kGlowBytes;
    case ID_BEVEL:
        return kBevelBytes;
    case ID_COLOR_MATRIX:
        return kColorMatrixBytes;
    case ID_GRADIENT_GLOW:
    case ID_GRADIENT_BEVEL:
    case ID_CONVOLUTION: {
        // Too little is left to peek at the table sizes. Answering 2 makes the caller's own fits
        // check fail, which ends the list.
        if (!fits(in, 2)) return 2;
        const int32_t start = in->getPosition();
        const int first = in->readU8();
        const int second = in->readU8();
        // The position goes back because the switch in readFilterList reads the same sizes again.
        in->setPosition(start);
        // A 3 x 3 convolution takes 2 + 13 + 4 * 9 = 51 bytes; a gradient of 3 colours takes 1 +
        // 15 + 19 = 35.
        if (id == ID_CONVOLUTION) return 2 + kConvolutionTailBytes + int64_t(4) * first * second;
        return 1 + int64_t(kGradientBytesPerColor) * first + kGradientTailBytes;
    }
    default:
        // An unknown id counts as a record with no body: only its type byte is consumed.
        return 0;
    }
}

// Copies the bits rather than converting the number: 0x3F800000 becomes 1.0. Going through memcpy
// keeps clear of the aliasing rules a pointer cast would break.
float readFloat(Stream* in) {
    const uint32_t bits = in->readU32();
    float value;
    static_assert(sizeof value == sizeof bits, "a SWF FLOAT is 32 bits");
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Three flags and a 5-bit count fill one byte, so the reads after it are byte-aligned.
void readShadowFlags(Stream* in, Filter* f) {
    f->inner = in->readBool();
    f->knockout = in->readBool();
    f->compositeSource = in->readBool();
    f->passes = int(in->readUInt(kPassBits));
}

// Bevels and gradient filters are not drawn: their fields are read past.
void skipBevelTail(Stream* in) {
    in->readFixed();
    in->readFixed();
    in->readFixed();
    in->readFixed();
    in->readS8();
    in->readUInt(4);
    in->readUInt(4);
    in->readU8();
}

} // namespace

// Built on the first call and shared by all callers. As it is never destroyed, the reference stays
// valid even in destructors that run at exit.
const Effect& defaultEffect() {
    static const Effect* effect = new Effect;
    return *effect;
}

void readFilterList(Stream* in, array<Filter>* filters) {
    const int count = in->readU8();
    // Filters already in the array are kept. The count is an upper bound, since skipped kinds
    // append nothing.
    filters->reserve(filters->size() + count);
    for (int i = 0; i < count; ++i) {
        // A record cut by the end of its tag ends the list: nothing past the tag is read.
        if (!fits(in, 1)) return;
        // A new Filter for each entry, so fields that a kind does not set hold their defaults and
        // not values of the entry before.
        Filter f;
        const int id = in->readU8();
        if (!fits(in, recordBytes(in, id))) return;
        switch (id) {
        case ID_DROP_SHADOW:
            f.kind = Filter::DROP_SHADOW;
            f.color.readRGBA(in);
            f.blurX = in->readFixed();
            f.blurY = in->readFixed();
            f.angle = in->readFixed();
            f.distance = in->readFixed();
            f.strength = float(in->readS8());
            readShadowFlags(in, &f);
            f.flags = in->readU8();
            filters->push_back(f);
            break;
        case ID_BLUR:
            f.kind = Filter::BLUR;
            f.blurX = in->readFixed();
            f.blurY = in->readFixed();
            f.blurPasses = int(in->readUInt(kPassBits));
            // The 3 spare bits complete the byte begun by the 5-bit pass count.
            in->readUInt(3);
            filters->push_back(f);
            break;
        case ID_GLOW:
            f.kind = Filter::GLOW;
            f.color.readRGBA(in);
            f.blurX = in->readFixed();
            f.blurY = in->readFixed();
            f.strength = float(in->readS8());
            readShadowFlags(in, &f);
            in->readU8();
            // The count in a glow's record goes to passes, through readShadowFlags; blurPasses is
            // fixed at one.
            f.blurPasses = 1;
            filters->push_back(f);
            break;
        case ID_BEVEL:
            in->readU32();
            in->readU32();
            skipBevelTail(in);
            break;
        case ID_GRADIENT_GLOW:
        case ID_GRADIENT_BEVEL: {
            const int colors = in->readU8();
            // The colours come first, four bytes each, then one ratio byte for each: the 5 bytes a
            // colour that recordBytes counts.
            for (int c = 0; c < colors; ++c)
                in->readU32();
            for (int c = 0; c < colors; ++c)
                in->readU8();
            skipBevelTail(in);
            break;
        }
        case ID_CONVOLUTION: {
            const int columns = in->readU8();
            const int rows = in->readU8();
            readFloat(in);
            readFloat(in);
            for (int c = 0; c < columns * rows; ++c)
                readFloat(in);
            in->readU32();
            in->readU8();
            break;
        }
        case ID_COLOR_MATRIX:
            f.kind = Filter::COLOR_MATRIX;
            // Rows of four factors and an offset; the factors are kept column by column.
            for (int row = 0; row < kColorMatrixRows; ++row) {
                // Row 1, column 2 lands at 2 * 4 + 1 = 9, and the offset of row 1 at 16 + 1 = 17.
                // Offsets are scaled by 1/256, so 128 becomes 0.5; the factors are kept as read.
                for (int column = 0; column < kColorMatrixRows; ++column)
                    f.colorMatrix[column * kColorMatrixRows + row] = readFloat(in);
                f.colorMatrix[kColorMatrixRows * kColorMatrixRows + row] = readFloat(in) * kOffsetScale;
            }
            filters->push_back(f);
            break;
        default:
            break;
        }
    }
}

} // namespace plume
