/*
 * Describes an owned pixel block by size, row pitch and a kind tag. The base constructor is
 * protected, so images are made through the subclasses, which fix the kind and the pitch.
 */
#pragma once

#include "plume/base/Allocation.h"

#include <cstdint>

namespace plume {

// A block of pixels: pitch x height bytes, owned by the image.
class Image : public Allocated {
public:
    enum Kind { RGB = 1, RGBA = 2, ALPHA = 3 };

    virtual ~Image();
    // A copy would free the same block twice.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }
    uint8_t* data() { return data_; }
    // Rows are pitch bytes apart, padding included; y is not checked against the height.
    uint8_t* scanline(int y) { return data_ + y * pitch_; }

protected:
    Image(Kind kind, int width, int height, int pitch);

private:
    Kind kind_;
    uint8_t* data_;
    int width_;
    int height_;
    int pitch_;
};

class ImageRGB : public Image {
public:
    ImageRGB(int width, int height);
};

class ImageRGBA : public Image {
public:
    ImageRGBA(int width, int height);
    // Coordinates are not checked; the bytes are stored in the order r, g, b, a.
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

class ImageAlpha : public Image {
public:
    ImageAlpha(int width, int height);
};

} // namespace plume
