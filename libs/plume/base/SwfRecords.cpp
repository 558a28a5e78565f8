// The readers of the SWF geometry and colour records.
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Finite.h"
#include "plume/base/Matrix.h"
#include "plume/base/Rect.h"
#include "plume/base/Stream.h"

namespace plume {

namespace {

// SWF coordinates are in twips, so a stored 11000 is 550 pixels.
constexpr float kTwipsPerPixel = 20.0f;
constexpr float kFixed16 = 1.0f / 65536.0f;
// Colour multipliers are 8.8 fixed point: 256 stands for 1.0.
constexpr float kFixed8 = 1.0f / 256.0f;
constexpr int kCountBits = 5;
constexpr int kCxFormCountBits = 4;
// Tag types above this one carry an alpha byte in their colours.
constexpr int kLastTagWithoutAlpha = 22;

// One field width serves all terms. The multiply terms of all channels come before the add terms,
// so the two loops cannot be merged.
void readCxForm(Stream* in, CxForm* cxform, int channels) {
    in->align();
    const bool hasAdd = in->readBool();
    const bool hasMultiply = in->readBool();
    const int bits = int(in->readUInt(kCxFormCountBits));
    if (hasMultiply) {
        for (int i = 0; i < channels; ++i)
            cxform->m[i][0] = float(in->readSInt(bits)) * kFixed8;
    } else {
        // Absent terms get neutral values, 1 here and 0 for the add terms, so nothing of an
        // earlier transform stays.
        for (int i = 0; i < channels; ++i)
            cxform->m[i][0] = 1;
    }
    for (int i = 0; i < channels; ++i)
        cxform->m[i][1] = hasAdd ? float(in->readSInt(bits)) : 0;
}

} // namespace

void Rect::read(Stream* in) {
    in->align();
    // The 5-bit width, at most 31, applies to all four edges. They are stored as xMin, xMax, yMin,
    // yMax, and each read moves the stream, so the statements must keep this order.
    const int bits = int(in->readUInt(kCountBits));
    xMin = finite(float(in->readSInt(bits)) / kTwipsPerPixel);
    xMax = finite(float(in->readSInt(bits)) / kTwipsPerPixel);
    yMin = finite(float(in->readSInt(bits)) / kTwipsPerPixel);
    yMax = finite(float(in->readSInt(bits)) / kTwipsPerPixel);
}

void Matrix::read(Stream* in) {
    in->align();
    *this = Matrix();
    // Each optional pair has its own flag and its own width; a pair that is absent keeps the value
    // from the reset above.
    if (in->readBool()) {
        const int bits = int(in->readUInt(kCountBits));
        a = float(in->readSInt(bits)) * kFixed16;
        d = float(in->readSInt(bits)) * kFixed16;
    }
    if (in->readBool()) {
        const int bits = int(in->readUInt(kCountBits));
        // The record stores c before b.
        c = float(in->readSInt(bits)) * kFixed16;
        b = float(in->readSInt(bits)) * kFixed16;
    }
    const int bits = int(in->readUInt(kCountBits));
    // The translation has no flag: a width of 0 means there is none.
    if (bits > 0) {
        tx = float(in->readSInt(bits)) / kTwipsPerPixel;
        ty = float(in->readSInt(bits)) / kTwipsPerPixel;
    }
}

void CxForm::readRGB(Stream* in) {
    readCxForm(in, this, 3);
    // readCxForm filled three channels; alpha is set here to pass through unchanged.
    m[3][0] = 1;
    m[3][1] = 0;
}

void CxForm::readRGBA(Stream* in) {
    readCxForm(in, this, kChannels);
}

// The choice decides how many bytes are consumed: type 22 reads 3, type 23 reads 4. A wrong type
// would shift all that is read afterwards.
void Color::read(Stream* in, int tagType) {
    if (tagType > kLastTagWithoutAlpha)
        readRGBA(in);
    else
        readRGB(in);
}

void Color::readRGB(Stream* in) {
    r = in->readU8();
    g = in->readU8();
    b = in->readU8();
    a = 255;
}

void Color::readRGBA(Stream* in) {
    // Alpha follows the three colours, so it is read last and replaces the 255 set by readRGB.
    readRGB(in);
    a = in->readU8();
}

} // namespace plume
