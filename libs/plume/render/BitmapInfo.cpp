/*
 * Builds the renderer's bitmap objects from different kinds of source: plain alpha bytes, RGB or
 * RGBA images, or encoded data. Each function describes its source in a Params and passes it to
 * create, which leaves the making to the current render handler.
 */
#include "plume/render/BitmapInfo.h"

#include "plume/base/Image.h"
#include "plume/render/RenderHandler.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kPlaceholderSide = 8;

// Without a handler the caller still gets an object, but a dummy that receives none of the
// parameters.
BitmapInfo* create(const BitmapInfo::Params& params) {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return new DummyBitmapInfo;
    return handler->createBitmapInfo(params);
}

} // namespace

// The bitmap reports the requested size, while its image is just 8 by 8 with one opaque corner
// pixel.
BitmapInfo* createPlaceholderBitmapInfo(int width, int height) {
    uint8_t pixels[kPlaceholderSide * kPlaceholderSide] = {};
    pixels[0] = 255;
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_ALPHA;
    params.width = width;
    params.height = height;
    params.imageWidth = kPlaceholderSide;
    params.imageHeight = kPlaceholderSide;
    params.alpha = pixels; // copied by the constructor
    return create(params);
}

// The bytes must cover width times height, one for each pixel.
BitmapInfo* createAlphaBitmapInfo(int width, int height, const uint8_t* bytes) {
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_ALPHA;
    params.width = params.imageWidth = width;
    params.height = params.imageHeight = height;
    params.alpha = bytes;
    return create(params);
}

// The size is read from the image, so it must not be null.
BitmapInfo* createRGBBitmapInfo(ImageRGB* image) {
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_RGB;
    params.width = image->width();
    params.height = image->height();
    params.rgb = image;
    return create(params);
}

BitmapInfo* createRGBABitmapInfo(ImageRGBA* image) {
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_RGBA;
    params.width = image->width();
    params.height = image->height();
    params.rgba = image;
    return create(params);
}

// The data is not decoded here, so the caller has to supply the size.
BitmapInfo* createBitmapInfoFromData(int width, int height, MemBuffer* data) {
    BitmapInfo::Params params;
    params.kind = BitmapInfo::KIND_ENCODED;
    params.width = width;
    params.height = height;
    params.data = data;
    return create(params);
}

} // namespace plume
