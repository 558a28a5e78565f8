#include "plume/render/ImageFilter.h"

#include "plume/render/Effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace plume {

namespace {

constexpr int kWeightTable = 2 * kMaxBlurRadius + 2;
constexpr float kSqrtTwoPi = 2.5066283f;
constexpr float kOpaque = 255;
constexpr int kColorChannels = 3;

// The normalised Gaussian weights for -radius .. radius; false when the blur does nothing.
bool blurWeights(float blur, float* weights, int* radius) {
    if (2 * blur < 1) return false;
    const int r = std::min(kMaxBlurRadius, int(blur));
    const float sigma = r / 2.0f;
    float sum = 0;
    for (int i = -r; i <= r; ++i) {
        // Radius 0 keeps the one pixel as it is.
        const float w = sigma > 0 ? std::exp(-(i * i) / (2 * sigma * sigma)) / (sigma * kSqrtTwoPi) : 1;
        weights[i + r] = w;
        sum += w;
    }
    for (int i = 0; i <= 2 * r; ++i)
        weights[i] /= sum;
    *radius = r;
    return true;
}

// One pass: pixel i of every line sums weight x input over the window; (dx, dy) steps along a line.
void blurPass(const FilterJob& job, float blur, bool alongRows) {
    float weights[kWeightTable];
    int r = 0;
    const ImageView& in = job.source;
    const ImageView& out = job.destination;
    // A blur under half a pixel leaves the image as it is.
    if (!blurWeights(blur, weights, &r)) {
        copyImageRect(in, out);
        return;
    }
    const int length = alongRows ? in.width : in.height;
    const int lines = alongRows ? in.height : in.width;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            float sums[4] = {};
            for (int k = std::max(0, i - r); k <= std::min(length - 1, i + r); ++k) {
                const float w = weights[k - i + r];
                const uint8_t* p = alongRows ? in.pixel(k, line) : in.pixel(line, k);
                if (in.bytesPerPixel == 1) {
                    sums[0] += w * p[0];
                    continue;
                }
                const float alpha = p[kColorChannels];
                for (int c = 0; c < kColorChannels; ++c)
                    sums[c] += p[c] * w * alpha / kOpaque;
                sums[kColorChannels] += w * alpha;
            }
            uint8_t* o = alongRows ? out.pixel(i, line) : out.pixel(line, i);
            for (int c = 0; c < in.bytesPerPixel; ++c)
                o[c] = uint8_t(std::min(kOpaque, sums[c]));
        }
    }
}

void clearImage(const ImageView& view) {
    for (int row = 0; row < view.height; ++row)
        std::memset(view.pixel(0, row), 0, size_t(view.width) * view.bytesPerPixel);
}

} // namespace

void blurHorizontal(const FilterJob& job) {
    blurPass(job, job.filter->blurX, true);
}

void blurVertical(const FilterJob& job) {
    blurPass(job, job.filter->blurY, false);
}

void copyImageRect(const ImageView& source, const ImageView& destination) {
    for (int row = 0; row < source.height; ++row)
        std::memcpy(destination.pixel(0, row), source.pixel(0, row),
                    size_t(source.width) * source.bytesPerPixel);
}

void applyFilter(FilterJob job) {
    if (!job.filter) return;
    switch (job.filter->kind) {
    case Filter::BLUR: {
        // Each pass goes from where the image is into the other view; the result ends in the destination.
        const ImageView destination = job.destination;
        bool inDestination = false;
        if (job.filter->blurX > 0) {
            blurHorizontal(job);
            std::swap(job.source, job.destination);
            inDestination = !inDestination;
        }
        if (job.filter->blurY > 0) {
            blurVertical(job);
            std::swap(job.source, job.destination);
            inDestination = !inDestination;
        }
        if (!inDestination) copyImageRect(job.source, destination);
        break;
    }
    case Filter::DROP_SHADOW:
        copyImageRect(job.source, job.destination);
        break;
    case Filter::GLOW:
        // Glyph glows are made by the glyph cache; the filter leaves a cleared image.
        clearImage(job.destination);
        break;
    default:
        break;
    }
}

} // namespace plume
