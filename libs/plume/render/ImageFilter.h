#pragma once

#include <cstdint>

namespace plume {

struct Filter;

// A rectangle of a pixel buffer of 1 (alpha) or 4 (r, g, b, a) bytes per pixel.
struct ImageView {
    uint8_t* data = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int pitch = 0;
    int bytesPerPixel = 1;

    uint8_t* pixel(int px, int py) const { return data + (y + py) * pitch + (x + px) * bytesPerPixel; }
};

struct FilterJob {
    const Filter* filter = nullptr;
    ImageView source;
    ImageView destination;
};

// The widest blur the weight table holds; larger radii are clamped to it.
constexpr int kMaxBlurRadius = 127;

// Applies the job's filter; the result is in the destination view.
void applyFilter(FilterJob job);
// One Gaussian pass along rows (blur x) or columns (blur y), source to destination.
void blurHorizontal(const FilterJob& job);
void blurVertical(const FilterJob& job);
void copyImageRect(const ImageView& source, const ImageView& destination);

} // namespace plume
