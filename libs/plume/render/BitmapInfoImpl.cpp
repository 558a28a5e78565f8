/*
 * Keeps the pixels or file bytes a bitmap is made from until its engine texture is needed, then
 * turns them into that texture. The constructor stores the source by kind, layout() builds the
 * texture once and drops the source, and lock() calls layout() itself. Bitmaps given a texture,
 * and render targets, skip the pending stage. release() ends the cycle: afterwards layout() does
 * nothing, and only setTexture() can supply a texture again.
 */
#include "plume/render/BitmapInfoImpl.h"

#include "plume/base/Image.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/Image.h"

#include <cstdio>
#include <cstring>

namespace plume {

namespace {

using namespace lumora::video;

constexpr uint32_t kMapReadWrite = 2;
// Fits the longest name made here: the 16 characters of "bitmap_info_ogl_", "0x", eight hex digits
// and the terminator come to 27.
constexpr size_t kNameSize = 40;
unsigned bitmapCount = 0;

// Switches the driver's mipmap making off and the manager's writable flag to the bitmap's for one
// texture creation.
class CreationOptions {
public:
    // The old settings are read in the initializer list, before the body changes them, so the
    // destructor can put them back.
    CreationOptions(IVideoDriver* driver, bool writable)
        : driver_(driver), mipmaps_(driver->isOptionOn(EDO_MIPMAPS)),
          managerOptions_(driver->getTextureManager().getOptions()) {
        driver_->setOption(EDO_MIPMAPS, false);
        // The host copy is kept for every bitmap: nothing else could make its texture again when
        // the graphics context goes.
        uint32_t options = (managerOptions_ & ~uint32_t(ETMO_USAGE_1)) | ETMO_KEEP_CLIENT_DATA;
        if (writable) options |= ETMO_USAGE_1;
        driver_->getTextureManager().setOptions(options);
    }
    // Restores on every way out of the enclosing scope. The options belong to the driver and its
    // manager, so leaving them changed would affect textures made elsewhere.
    ~CreationOptions() {
        driver_->getTextureManager().setOptions(managerOptions_);
        driver_->setOption(EDO_MIPMAPS, mipmaps_);
    }

private:
    IVideoDriver* driver_;
    bool mipmaps_;
    uint32_t managerOptions_;
};

void textureName(char (&name)[kNameSize], const char* prefix, unsigned number) {
    std::snprintf(name, kNameSize, "%s0x%x", prefix, number);
}

} // namespace

// The number is taken even by bitmaps that never make a texture. It counts up from 1, so the first
// bitmap's texture name ends in 0x1.
BitmapInfoImpl::BitmapInfoImpl(IVideoDriver* driver, const Params& params)
    : BitmapInfo(params.kind, params.width, params.height), driver_(driver), number_(++bitmapCount) {
    CTextureManager& manager = driver_->getTextureManager();
    switch (params.kind) {
    case KIND_ALPHA:
        image_ = manager.createImage(EPF_A8, {uint32_t(params.imageWidth), uint32_t(params.imageHeight)});
        // Without source bytes the image still exists at the requested size, but nothing is copied
        // into it.
        if (image_ && image_->getData() && params.alpha)
            std::memcpy(image_->getData(), params.alpha, size_t(params.imageWidth) * params.imageHeight);
        break;
    case KIND_RGB:
    case KIND_RGBA: {
        Image* source = params.kind == KIND_RGB ? static_cast<Image*>(params.rgb) : params.rgba;
        if (!source) break;
        const int channels = params.kind == KIND_RGB ? 3 : 4;
        // Both kinds are widened to four bytes a pixel, written as alpha, red, green, blue. An RGB
        // pixel 10, 20, 30 becomes 255, 10, 20, 30, and an RGBA pixel 10, 20, 30, 40 becomes 40,
        // 10, 20, 30.
        image_ = manager.createImage(EPF_A8R8G8B8, {uint32_t(source->width()), uint32_t(source->height())});
        if (!image_ || !image_->getData()) break;
        for (int y = 0; y < source->height(); ++y) {
            const uint8_t* in = source->scanline(y);
            // The destination row is found through the image's own pitch, which need not equal
            // width times 4.
            uint8_t* out = image_->getData() + size_t(y) * image_->getPitch();
            for (int x = 0; x < source->width(); ++x, in += channels, out += 4) {
                out[0] = channels == 4 ? in[3] : 255;
                out[1] = in[0];
                out[2] = in[1];
                out[3] = in[2];
            }
        }
        break;
    }
    case KIND_TEXTURE:
        // With the texture set from the start, layout() returns at once and leaves its filters
        // alone; only the filter setters change them.
        texture_ = params.texture;
        break;
    case KIND_ENCODED:
        if (params.data) {
            // The bytes are copied, so layout() reads this bitmap's own buffer and not the
            // caller's.
            data_.reset(new MemBuffer);
            data_->resize(params.data->size());
            std::memcpy(data_->data(), params.data->data(), size_t(params.data->size()));
        }
        break;
    case KIND_RENDER_TARGET:
        makeRenderTarget(params);
        break;
    default:
        break;
    }
}

// release() leaves the render target in place, so it is dropped separately here.
BitmapInfoImpl::~BitmapInfoImpl() {
    release();
    renderTarget_.reset();
}

// Uses the caller's target only when its texture comes with it. If either is missing, both are
// made here and the one supplied is ignored.
void BitmapInfoImpl::makeRenderTarget(const Params& params) {
    if (params.renderTarget && params.texture) {
        renderTarget_ = params.renderTarget;
        texture_ = params.texture;
        return;
    }
    char name[kNameSize];
    textureName(name, "plume_target_", number_);
    {
        CreationOptions options(driver_, false);
        texture_ = driver_->getTextureManager()
                       .addTexture(name, {uint32_t(params.imageWidth), uint32_t(params.imageHeight)},
                                   EPF_R8G8B8A8, false)
                       .first;
    }
    // The target draws into texture_, so it is made only if the texture was.
    if (texture_) renderTarget_ = driver_->createRenderTarget(texture_, 0, 0);
}

void BitmapInfoImpl::layout() {
    // Repeated calls cost nothing once there is a texture, and a released bitmap stays without
    // one.
    if (texture_ || released_) return;
    char name[kNameSize];
    textureName(name, "bitmap_info_ogl_", number_);
    // writable_ is read only at this point, so setWritable() has to come before the first layout()
    // or lock().
    CreationOptions options(driver_, writable_);
    if (image_) {
        texture_ = driver_->getTextureManager().addTexture(name, image_, false, 0).first;
        image_.reset();
    } else if (data_) {
        const lumora::io::ReadFilePtr file =
            lumora::io::createMemoryReadFile(data_->data(), data_->size(), name, false);
        // The file reads from data_, so the buffer is released only after the texture has been
        // requested.
        texture_ = driver_->getTextureManager().getTexture(file.get());
        data_.reset();
    }
    applyFilters();
}

void BitmapInfoImpl::applyFilters() {
    if (!texture_) return;
    texture_->setMinFilter(uint32_t(minFilter_));
    texture_->setMagFilter(uint32_t(magFilter_));
}

// Also reached through unlayout(). Setting released_ is what keeps a later lock() from building a
// texture again.
void BitmapInfoImpl::release() {
    texture_.reset();
    image_.reset();
    data_.reset();
    released_ = true;
}

// Returns null when no texture could be made or the bitmap was released.
uint8_t* BitmapInfoImpl::lock() {
    layout();
    return texture_ ? static_cast<uint8_t*>(texture_->map(kMapReadWrite, 0, 0)) : nullptr;
}

void BitmapInfoImpl::unlock() {
    if (texture_) texture_->unmap();
}

// Whatever was pending is discarded first, so the given texture is never replaced by one built
// from the old source.
void BitmapInfoImpl::setTexture(ITexture* texture) {
    release();
    texture_ = texture;
}

// The value is remembered as well as applied, so a filter chosen before layout() reaches the
// texture when it is made.
void BitmapInfoImpl::setMinFilter(int filter) {
    minFilter_ = filter;
    if (texture_) texture_->setMinFilter(uint32_t(filter));
}

void BitmapInfoImpl::setMagFilter(int filter) {
    magFilter_ = filter;
    if (texture_) texture_->setMagFilter(uint32_t(filter));
}

// Answers from the texture, then from the pending image, then from the nominal size. An encoded
// bitmap therefore reports its nominal width until it is laid out.
int BitmapInfoImpl::getInternalWidth() const {
    if (texture_) return int(texture_->getWidth());
    if (image_) return int(image_->getSize().Width);
    return getWidth();
}

int BitmapInfoImpl::getInternalHeight() const {
    if (texture_) return int(texture_->getHeight());
    if (image_) return int(image_->getSize().Height);
    return getHeight();
}

} // namespace plume
