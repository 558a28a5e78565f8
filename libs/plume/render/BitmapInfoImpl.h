#pragma once

#include "plume/base/MemBuffer.h"
#include "plume/render/BitmapInfo.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace lumora {
namespace video {
class CImage;
class IVideoDriver;
} // namespace video
} // namespace lumora

namespace plume {

// A bitmap backed by an engine texture, made the first time it is laid out. Each bitmap names its
// texture with a number of its own, so no two bitmaps ever share a texture by name.
class BitmapInfoImpl : public BitmapInfo {
public:
    BitmapInfoImpl(lumora::video::IVideoDriver* driver, const Params& params);
    ~BitmapInfoImpl() override;

    void layout() override;
    void unlayout() override { release(); }
    void setWritable() override { writable_ = true; }
    uint8_t* lock() override;
    void unlock() override;
    void setTexture(lumora::video::ITexture* texture) override;
    void setMinFilter(int filter) override;
    void setMagFilter(int filter) override;
    bool isLayout() const override { return texture_ != nullptr; }
    int getInternalWidth() const override;
    int getInternalHeight() const override;

    lumora::video::ITexture* getTexture() const override { return texture_.get(); }
    lumora::video::IRenderTarget* getRenderTarget() const override { return renderTarget_.get(); }
    // Drops the texture and what was pending; the bitmap is not laid out again.
    void release();

private:
    void makeRenderTarget(const Params& params);
    void applyFilters();

    lumora::video::IVideoDriver* driver_;
    bool writable_ = false;
    bool released_ = false;
    boost::intrusive_ptr<lumora::video::ITexture> texture_;
    boost::intrusive_ptr<lumora::video::IRenderTarget> renderTarget_;
    boost::intrusive_ptr<lumora::video::CImage> image_;
    std::unique_ptr<MemBuffer> data_;
    int minFilter_ = FILTER_LINEAR;
    int magFilter_ = FILTER_LINEAR;
    unsigned number_;
};

} // namespace plume
