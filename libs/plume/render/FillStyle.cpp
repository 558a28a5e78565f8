/*
 * Reads the fill and line styles of a shape from its stream and later hands them to the render
 * handler. A fill's type byte decides what follows it: a colour, a matrix with gradient records,
 * or a character id with a matrix. The matrices are kept inverted, from shape pixels into the
 * fill, so apply passes them on unchanged. A gradient's bitmap is a cache over its records: read
 * or the first apply fills it, and setLerp empties it.
 */
#include "plume/render/FillStyle.h"

#include "plume/base/Finite.h"
#include "plume/base/Image.h"
#include "plume/base/Stream.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/render/GradientImage.h"
#include "plume/render/RenderHandler.h"

#include <algorithm>
#include <memory>

namespace plume {

namespace {

// The tag whose line styles carry caps, joins and an optional fill; under other tags a line is a
// width and a colour.
constexpr int kDefineShape4 = 83;
constexpr int kMiterJoin = 2;
constexpr float kTwipsToPixels = 0.05f;
constexpr int kRecordCountMask = 0x0F;
constexpr int kReservedLineBits = 5;

// The linear gradient square -16384 .. 16384 onto texels 0 .. 256; the radial one onto a 64 x 64 bitmap.
constexpr float kLinearScale = 1.0f / 128, kLinearOffset = 128;
constexpr float kRadialScale = 1.0f / 512, kRadialOffset = 32;

// A MATRIX record whose linear terms are in twips, inverted so it maps shape pixels into the fill.
Matrix readInverseFillMatrix(Stream* in) {
    // Only a to d are scaled, and before the inversion; tx and ty stay as Matrix::read leaves
    // them. A bitmap stored at 20 twips a texel gets 20 * 0.05 = 1, one texel a pixel.
    Matrix m;
    m.read(in);
    m.a = finite(m.a * kTwipsToPixels);
    m.b = finite(m.b * kTwipsToPixels);
    m.c = finite(m.c * kTwipsToPixels);
    m.d = finite(m.d * kTwipsToPixels);
    Matrix inverse;
    inverse.setInverse(m);
    return inverse;
}

uint8_t readFlag(Stream* in) {
    return in->readUInt(1) == 1 ? 1 : 0;
}

} // namespace

// Worked through: x = -16384 gives -128 + 128 = 0 on the linear ramp and -32 + 32 = 0 on the
// radial one; x = 16384 gives 256 and 64. The linear ramp has no y offset, as its colour changes
// along x alone.
Matrix FillStyle::gradientBase(bool radial) {
    Matrix base;
    base.a = base.d = radial ? kRadialScale : kLinearScale;
    base.tx = radial ? kRadialOffset : kLinearOffset;
    base.ty = radial ? kRadialOffset : 0;
    return base;
}

void gradientRecord::read(Stream* in, int tagType) {
    ratio = in->readU8();
    color.read(in, tagType);
}

FillStyle::FillStyle() = default;
FillStyle::FillStyle(const FillStyle& other) = default;
FillStyle& FillStyle::operator=(const FillStyle& other) = default;
FillStyle::~FillStyle() = default;

void FillStyle::readGradient(Stream* in, int tagType) {
    // The low four bits hold the count, so there are at most 15 records: 0x35 gives 5. The high
    // bits are dropped.
    const int count = in->readU8() & kRecordCountMask;
    gradients.resize(count);
    for (int i = 0; i < count; ++i)
        gradients[i].read(in, tagType);
    // The first record's colour also becomes the plain colour of the fill; with no records the
    // colour stays as it was.
    if (count > 0) color = gradients[0].color;
}

void FillStyle::read(Stream* in, int tagType, MovieDefinition* movie, bool drawn) {
    type = in->readU8();
    if (type == SOLID) {
        color.read(in, tagType);
    } else if (isGradient()) {
        // Shape pixels pass through the inverse into the gradient square, then through the base
        // onto texels. The matrix comes before the records in the stream, so this must run before
        // readGradient.
        gradientMatrix = multiply(gradientBase(isRadial()), readInverseFillMatrix(in));
        readGradient(in, tagType);
        // A focal gradient is drawn as the radial one of its records: its focal point is read past.
        if (type == FOCAL_GRADIENT) in->readU16();
        // By now the whole record is consumed, so the next style starts at the right byte. The
        // bitmap stays null, and one that apply builds later is not added to the movie.
        if (!drawn) return;
        // The 1 x 1 placeholder is not null, so apply uses it and does not build the real ramp.
        if (movie && movie->getCreateBitmaps() != 0)
            gradientBitmap = createPlaceholderBitmapInfo(1, 1);
        else
            makeGradientBitmap();
        if (movie && gradientBitmap) movie->addBitmapInfo(gradientBitmap.get());
    } else if (isBitmap()) {
        const int id = in->readU16();
        // Without a movie the id is still read to keep the stream in step, and the null character
        // makes apply disable the side.
        bitmapCharacter = movie ? movie->getBitmapCharacter(id) : nullptr;
        bitmapMatrix = readInverseFillMatrix(in);
    }
}

// Const because apply calls it on a const style; gradientBitmap is mutable for this. The image is
// freed on return.
void FillStyle::makeGradientBitmap() const {
    std::unique_ptr<ImageRGBA> image(makeGradientImage(isRadial(), gradients));
    gradientBitmap = createRGBABitmapInfo(image.get());
}

void FillStyle::apply(int side, float) const {
    RenderHandler* handler = getRenderHandler();
    if (isGradient()) {
        if (!gradientBitmap) makeGradientBitmap();
        if (!gradientBitmap || !handler) return;
        handler->fillStyleBitmap(side, gradientBitmap.get(), gradientMatrix, RenderHandler::WRAP_CLAMP);
        return;
    }
    if (!handler) return;
    if (type == SOLID) {
        handler->fillStyleColor(side, color);
        return;
    }
    BitmapInfo* bitmap = bitmapCharacter ? bitmapCharacter->getBitmapInfo() : nullptr;
    if (!bitmap) {
        // Without a bitmap the side draws nothing rather than whatever fill came before.
        handler->fillStyleDisable(side);
        return;
    }
    const bool repeat = type == REPEATING_BITMAP || type == REPEATING_HARD_BITMAP;
    handler->fillStyleBitmap(side, bitmap, bitmapMatrix,
                             repeat ? RenderHandler::WRAP_REPEAT : RenderHandler::WRAP_CLAMP);
}

// The type and the bitmap character come from a alone; colours, ratios and matrices are blended.
void FillStyle::setLerp(const FillStyle& a, const FillStyle& b, float t) {
    type = a.type;
    color.setLerp(a.color, b.color, t);
    gradientMatrix.setLerp(a.gradientMatrix, b.gradientMatrix, t);
    // The target is not resized: it must already hold its records, and those beyond the shortest
    // of the three lists stay as they were.
    const int count = std::min(gradients.size(), std::min(a.gradients.size(), b.gradients.size()));
    for (int i = 0; i < count; ++i) {
        const gradientRecord& ra = a.gradients[i];
        const gradientRecord& rb = b.gradients[i];
        // The added 0.5 rounds to nearest, as the cast cuts the fraction: 10 and 21 at t = 0.5
        // give 15.5 + 0.5 = 16.
        gradients[i].ratio = uint8_t(ra.ratio + t * (rb.ratio - ra.ratio) + 0.5f);
        gradients[i].color.setLerp(ra.color, rb.color, t);
    }
    // The cached ramp shows the records from before the blend; the next apply builds a new one.
    gradientBitmap = nullptr;
    bitmapCharacter = a.bitmapCharacter;
    bitmapMatrix.setLerp(a.bitmapMatrix, b.bitmapMatrix, t);
}

LineStyle::LineStyle() = default;
LineStyle::~LineStyle() = default;

void LineStyle::read(Stream* in, int tagType, MovieDefinition* movie, bool drawn) {
    width = in->readU16() * kTwipsToPixels;
    if (tagType != kDefineShape4) {
        color.read(in, tagType);
        return;
    }
    // The fields from here to endCap must be read in this order: 2 + 2 + 4 flags + 5 + 1 + 2 = 16
    // bits, exactly two bytes, so the next read starts on a whole byte.
    startCap = uint8_t(in->readUInt(2));
    join = uint8_t(in->readUInt(2));
    hasFill = readFlag(in);
    noHScale = readFlag(in);
    noVScale = readFlag(in);
    pixelHinting = readFlag(in);
    in->readUInt(kReservedLineBits);
    noClose = readFlag(in);
    endCap = uint8_t(in->readUInt(2));
    // The limit is in the stream only for a miter join; reading it for another join would shift
    // everything after it.
    if (join == kMiterJoin) miterLimit = in->readU16();
    if (hasFill)
        fill.read(in, kDefineShape4, movie, drawn);
    else
        color.readRGBA(in);
}

void LineStyle::apply(float) const {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    handler->lineStyleColor(color);
    handler->lineStyleWidth(width);
}

} // namespace plume
