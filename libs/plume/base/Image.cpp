/*
 * Allocates the pixel block on construction and frees it on destruction; each of the three layouts
 * only picks its own pitch.
 */
#include "plume/base/Image.h"

#include "plume/base/Allocation.h"

namespace plume {

namespace {

constexpr int kRowAlignment = 4;

} // namespace

Image::Image(Kind kind, int width, int height, int pitch)
    : kind_(kind), data_(static_cast<uint8_t*>(allocate(size_t(pitch) * size_t(height)))), width_(width),
      height_(height), pitch_(pitch) {}

Image::~Image() {
    // The byte count must equal the one allocated, so pitch and height stay fixed for life.
    deallocate(data_, size_t(pitch_) * size_t(height_));
}

// Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets a pitch of 16.
ImageRGB::ImageRGB(int width, int height)
    : Image(RGB, width, height, (3 * width + kRowAlignment - 1) & ~(kRowAlignment - 1)) {}

ImageRGBA::ImageRGBA(int width, int height) : Image(RGBA, width, height, 4 * width) {}

void ImageRGBA::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* pixel = scanline(y) + 4 * x;
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

ImageAlpha::ImageAlpha(int width, int height) : Image(ALPHA, width, height, width) {}

} // namespace plume
