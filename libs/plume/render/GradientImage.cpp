/*
 * Bakes a gradient into a small image by asking sampleGradient for the colour at a ratio. A linear
 * image has one column per ratio, repeated down its rows; a radial one takes the ratio from each
 * texel's distance to the centre. The records must ascend by ratio, as the search stops at the
 * first one that is high enough.
 */
#include "plume/render/GradientImage.h"

#include "plume/base/Image.h"
#include "plume/render/FillStyle.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

constexpr int kMaxRatio = 255;
// Just over 255 so that the corner texels reach the last ratio.
constexpr double kRadialRatioScale = 255.5;

uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    // The conversion truncates, so the added half rounds to nearest: 10 to 20 at t = 0.25 is 12.5
    // and gives 13.
    return uint8_t(from + t * (to - from) + 0.5f);
}

} // namespace

Color sampleGradient(const array<gradientRecord>& records, int ratio) {
    if (records.empty()) return Color();
    if (ratio < records[0].ratio) return records[0].color;
    for (int k = 1; k < records.size(); ++k) {
        const gradientRecord& high = records[k];
        if (high.ratio < ratio) continue;
        const gradientRecord& low = records[k - 1];
        // With ascending records only the first pair can get here with equal ratios, and t = 0
        // then avoids a division by zero. Between records at 0 and 255, ratio 51 gives t = 0.2.
        const float t = high.ratio == low.ratio ? 0.0f : float(ratio - low.ratio) / (high.ratio - low.ratio);
        Color out;
        out.r = lerpChannel(low.color.r, high.color.r, t);
        out.g = lerpChannel(low.color.g, high.color.g, t);
        out.b = lerpChannel(low.color.b, high.color.b, t);
        out.a = lerpChannel(low.color.a, high.color.a, t);
        return out;
    }
    return records.back().color;
}

ImageRGBA* makeGradientImage(bool radial, const array<gradientRecord>& records) {
    if (!radial) {
        ImageRGBA* image = new ImageRGBA(kLinearGradientWidth, kLinearGradientHeight);
        for (int x = 0; x < kLinearGradientWidth; ++x) {
            const Color c = sampleGradient(records, x);
            for (int y = 0; y < kLinearGradientHeight; ++y)
                image->setPixel(x, y, c.r, c.g, c.b, c.a);
        }
        return image;
    }
    ImageRGBA* image = new ImageRGBA(kRadialGradientSide, kRadialGradientSide);
    // The centre, 31.5, lies between texels, so the four innermost ones get ratio 5 and not 0.
    const double centre = (kRadialGradientSide - 1) / 2.0;
    for (int y = 0; y < kRadialGradientSide; ++y) {
        for (int x = 0; x < kRadialGradientSide; ++x) {
            const double dy = (y - centre) / centre, dx = (x - centre) / centre;
            const int ratio =
                std::min(kMaxRatio, int(std::floor(std::sqrt(dy * dy + dx * dx) * kRadialRatioScale)));
            const Color c = sampleGradient(records, ratio);
            image->setPixel(x, y, c.r, c.g, c.b, c.a);
        }
    }
    return image;
}

} // namespace plume
