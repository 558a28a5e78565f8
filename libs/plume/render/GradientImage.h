#pragma once

#include "plume/base/Array.h"
#include "plume/base/Color.h"

namespace plume {

class ImageRGBA;
struct gradientRecord;

constexpr int kLinearGradientWidth = 256;
constexpr int kLinearGradientHeight = 8;
constexpr int kRadialGradientSide = 64;

// The gradient's colour at ratio 0-255.
Color sampleGradient(const array<gradientRecord>& records, int ratio);
// 256 x 8 for a linear gradient, 64 x 64 for a radial one; the caller owns the image.
ImageRGBA* makeGradientImage(bool radial, const array<gradientRecord>& records);

} // namespace plume
