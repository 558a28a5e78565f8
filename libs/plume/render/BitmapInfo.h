#pragma once

#include "plume/base/RefCounted.h"

#include <cstdint>

namespace lumora {
namespace video {
class IRenderTarget;
class ITexture;
} // namespace video
} // namespace lumora

namespace plume {

class ImageRGB;
class ImageRGBA;
class MemBuffer;

// The player's handle on a drawable image; the render handler's kind makes its engine texture the
// first time it is needed. The base draws nothing.
class BitmapInfo : public RefCounted {
public:
    enum Kind {
        KIND_DUMMY = 0,
        KIND_ALPHA = 1,
        KIND_RGB = 2,
        KIND_RGBA = 3,
        KIND_TEXTURE = 4,
        KIND_ENCODED = 5,
        KIND_RENDER_TARGET = 6,
    };

    // The engine's texture filters.
    enum FilterMode {
        FILTER_NEAREST = 0,
        FILTER_LINEAR = 1,
        FILTER_NEAREST_MIPMAP_NEAREST = 2,
        FILTER_LINEAR_MIPMAP_NEAREST = 3,
        FILTER_NEAREST_MIPMAP_LINEAR = 4,
        FILTER_LINEAR_MIPMAP_LINEAR = 5,
    };

    // What a bitmap is made from; only the fields of its kind are read.
    struct Params {
        int kind = KIND_DUMMY;
        int width = 0; // nominal size
        int height = 0;
        int imageWidth = 0; // kinds 1 and 6
        int imageHeight = 0;
        const uint8_t* alpha = nullptr; // kind 1: imageWidth x imageHeight bytes, rows packed
        ImageRGB* rgb = nullptr;
        ImageRGBA* rgba = nullptr;
        lumora::video::IRenderTarget* renderTarget = nullptr; // kind 6, optional
        lumora::video::ITexture* texture = nullptr;           // kind 4; kind 6, optional
        MemBuffer* data = nullptr;                            // kind 5: an image file
    };

    BitmapInfo(int kind, int width, int height) : kind_(kind), width_(width), height_(height) {}

    int getKind() const { return kind_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    float getScaleU() const { return scaleU_; }
    float getScaleV() const { return scaleV_; }
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setTextureScales(float scaleU, float scaleV) {
        scaleU_ = scaleU;
        scaleV_ = scaleV;
    }

    virtual void layout() {}
    virtual void unlayout() {}
    virtual void activate() {}
    virtual void setWritable() {}
    virtual uint8_t* lock() { return nullptr; }
    virtual void unlock() {}
    virtual void setTexture(lumora::video::ITexture* texture) {}
    virtual void setMinFilter(int filter) {}
    virtual void setMagFilter(int filter) {}
    virtual bool isLayout() const { return false; }
    virtual int getInternalWidth() const { return width_; }
    virtual int getInternalHeight() const { return height_; }
    // The engine texture once laid out, and the render target of a render-target bitmap; null without.
    virtual lumora::video::ITexture* getTexture() const { return nullptr; }
    virtual lumora::video::IRenderTarget* getRenderTarget() const { return nullptr; }

protected:
    float scaleU_ = 1.0f;
    float scaleV_ = 1.0f;

private:
    int kind_;
    int width_;
    int height_;
};

// What stands in for every bitmap without a render handler: it draws nothing and measures 0 x 0.
class DummyBitmapInfo : public BitmapInfo {
public:
    DummyBitmapInfo() : BitmapInfo(KIND_DUMMY, 0, 0) {}
};

// Bitmaps through the global render handler, or a DummyBitmapInfo without one.
// An 8 x 8 alpha image whose first byte is 255, measured as the nominal size.
BitmapInfo* createPlaceholderBitmapInfo(int width, int height);
BitmapInfo* createAlphaBitmapInfo(int width, int height, const uint8_t* bytes);
BitmapInfo* createRGBBitmapInfo(ImageRGB* image);
BitmapInfo* createRGBABitmapInfo(ImageRGBA* image);
// An image file in any format the engine's loaders read; the buffer must live until the bitmap is laid
// out.
BitmapInfo* createBitmapInfoFromData(int width, int height, MemBuffer* data);

} // namespace plume
