#pragma once

#include "plume/base/Array.h"
#include "plume/base/Color.h"
#include "plume/base/Matrix.h"
#include "plume/base/SmartPtr.h"
#include "plume/render/BitmapInfo.h"

#include <cstdint>

namespace plume {

class BitmapCharacter;
class MovieDefinition;
class Stream;

struct gradientRecord {
    uint8_t ratio = 0;
    Color color{0xFF, 0xFF, 0xFF, 0xFF};

    void read(Stream* in, int tagType);
};

// A fill of a shape: solid, gradient (drawn as a small generated bitmap) or bitmap.
class FillStyle {
public:
    enum Type {
        SOLID = 0x00,
        LINEAR_GRADIENT = 0x10,
        RADIAL_GRADIENT = 0x12,
        FOCAL_GRADIENT = 0x13,
        REPEATING_BITMAP = 0x40,
        CLIPPED_BITMAP = 0x41,
        REPEATING_HARD_BITMAP = 0x42,
        CLIPPED_HARD_BITMAP = 0x43,
    };

    FillStyle();
    FillStyle(const FillStyle& other);
    FillStyle& operator=(const FillStyle& other);
    virtual ~FillStyle();

    // Styles that are never drawn (those a glyph's outline carries) leave a gradient's bitmap to a first
    // draw: a damaged font pointing every glyph at the same styles would otherwise build one per glyph.
    void read(Stream* in, int tagType, MovieDefinition* movie, bool drawn = true);
    // Configures the render handler's fill on `side`; the morph ratio is not used.
    virtual void apply(int side, float ratio) const;
    void setLerp(const FillStyle& a, const FillStyle& b, float t);
    bool isBitmap() const { return type >= REPEATING_BITMAP && type <= CLIPPED_HARD_BITMAP; }
    bool isGradient() const { return type == LINEAR_GRADIENT || isRadial(); }
    // Focal gradients are drawn as radial ones.
    bool isRadial() const { return type == RADIAL_GRADIENT || type == FOCAL_GRADIENT; }
    // Maps the gradient square onto the ramp bitmap of a linear or radial gradient.
    static Matrix gradientBase(bool radial);

    int type = SOLID;
    Color color{0xFF, 0xFF, 0xFF, 0xFF};
    Matrix gradientMatrix;
    array<gradientRecord> gradients;
    mutable smart_ptr<BitmapInfo> gradientBitmap;
    smart_ptr<BitmapCharacter> bitmapCharacter;
    Matrix bitmapMatrix;

private:
    void readGradient(Stream* in, int tagType);
    void makeGradientBitmap() const;
};

class LineStyle {
public:
    LineStyle();
    virtual ~LineStyle();

    void read(Stream* in, int tagType, MovieDefinition* movie, bool drawn = true);
    virtual void apply(float ratio) const;

    float width = 0;
    Color color{0xFF, 0xFF, 0xFF, 0xFF};
    FillStyle fill;
    uint8_t startCap = 0, join = 0, hasFill = 0, noHScale = 0, noVScale = 0, pixelHinting = 0, noClose = 0,
            endCap = 0;
    uint16_t miterLimit = 0;
};

} // namespace plume
