// The movie clip drawing methods: colours from 0xRRGGBB numbers with alpha 0-100, pixels to twips.
#include "plume/as2/ClipMethods.h"
#include "plume/as2/ClipTarget.h"
#include "plume/base/Color.h"
#include "plume/script/NumberConversion.h"
#include "plume/shapes/Canvas.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr float kTwipsPerPixel = 20;
constexpr int kMaxAlphaPercent = 100;
constexpr int kMaxChannel = 255;
constexpr float kMaxLineWidth = 255;

Canvas* canvasOf(const FunctionCall& call) {
    SpriteInstance* clip = targetClip(call);
    return clip ? clip->getCanvas() : nullptr;
}

// Splits 0xRRGGBB and leaves alpha alone: 0xFF8000 gives red 255, green 128 and blue 0.
void setRgb(const ASValue& value, Color* color) {
    const int32_t rgb = toInt32(value.toNumber());
    color->r = uint8_t(rgb >> 16 & 0xFF);
    color->g = uint8_t(rgb >> 8 & 0xFF);
    color->b = uint8_t(rgb & 0xFF);
}

// NaN counts as 0.
float clampedNumber(const ASValue& value, float high) {
    const float number = float(value.toNumber());
    // NaN is tested first because its comparisons are all false, so clamp would hand it back
    // unchanged, and converting it to an integer is undefined.
    return std::isnan(number) ? 0.0f : std::clamp(number, 0.0f, high);
}

float twips(const FunctionCall& call, int i) {
    return float(call.arg(i).toNumber()) * kTwipsPerPixel;
}

} // namespace

void beginFill(const FunctionCall& call) {
    Canvas* canvas = canvasOf(call);
    if (!canvas) return;
    // Arguments left out keep the values of a default Color.
    Color color;
    if (call.nargs > 0) setRgb(call.arg(0), &color);
    if (call.nargs > 1) {
        const int alpha = std::clamp(toInt32(call.arg(1).toNumber()), 0, kMaxAlphaPercent);
        // Multiplying before the integer division keeps the precision: 50 gives 12750 / 100 = 127,
        // where dividing first would give 0.
        color.a = uint8_t(alpha * kMaxChannel / kMaxAlphaPercent);
    }
    canvas->beginFill(color);
}

void endFill(const FunctionCall& call) {
    if (Canvas* canvas = canvasOf(call)) canvas->endFill();
}

void lineTo(const FunctionCall& call) {
    Canvas* canvas = call.nargs >= 2 ? canvasOf(call) : nullptr;
    if (canvas) canvas->lineTo(twips(call, 0), twips(call, 1));
}

void moveTo(const FunctionCall& call) {
    Canvas* canvas = call.nargs >= 2 ? canvasOf(call) : nullptr;
    if (canvas) canvas->moveTo(twips(call, 0), twips(call, 1));
}

// The control point comes first, then the end point. With fewer than four arguments nothing is
// drawn.
void curveTo(const FunctionCall& call) {
    Canvas* canvas = call.nargs >= 4 ? canvasOf(call) : nullptr;
    if (canvas) canvas->curveTo(twips(call, 0), twips(call, 1), twips(call, 2), twips(call, 3));
}

void clearDrawing(const FunctionCall& call) {
    if (SpriteInstance* clip = targetClip(call)) clip->clearCanvas();
}

void lineStyle(const FunctionCall& call) {
    Canvas* canvas = canvasOf(call);
    if (!canvas) return;
    // A call without arguments turns the line off, which differs from a line of width 0.
    if (call.nargs == 0) {
        canvas->noLineStyle();
        return;
    }
    // Unlike the coordinates, the width is not scaled to twips. It is cut to a whole number from 0
    // to 255: 2.7 gives 2 and 300 gives 255.
    const int width = int(clampedNumber(call.arg(0), kMaxLineWidth));
    Color color;
    if (call.nargs > 1) setRgb(call.arg(1), &color);
    if (call.nargs > 2) {
        const float alpha = clampedNumber(call.arg(2), float(kMaxAlphaPercent));
        // The division is in floating point here and the fraction is dropped last, so 50 gives 127
        // as in beginFill.
        color.a = uint8_t(alpha / kMaxAlphaPercent * kMaxChannel);
    }
    canvas->lineStyle(width, color);
}

} // namespace plume
