#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The device's 2D drawing over the video driver: screen rectangles with or without a texture, drawn
// with three default materials made on first use.
class C2DDriver : public IReferenceCounted {
public:
    explicit C2DDriver(const boost::intrusive_ptr<IVideoDriver>& driver) : driver_(driver) {}

    IVideoDriver* getDriver() const { return driver_.get(); }

    // The source region of the texture (none: a plain rectangle) onto the destination; null colours
    // draw opaque white. useAlpha blends with the texture's alpha. A texture that has an alpha texture
    // is drawn with the material's technique 1.
    void draw2DImage(ITexture* texture, const core::recti& destination, const core::recti& source,
                     const core::recti* clip, const SColor* colors, bool useAlpha);
    // Lets go of the textures the materials hold, after drawing what is batched.
    void reset();

    CMaterial* getUntexturedMaterial() const { return untextured_.get(); }
    CMaterial* getAlphaTextureMaterial() const { return alphaTextured_.get(); }
    CMaterial* getTexturedMaterial() const { return textured_.get(); }

private:
    void init();

    boost::intrusive_ptr<IVideoDriver> driver_;
    boost::intrusive_ptr<CMaterial> untextured_;
    boost::intrusive_ptr<CMaterial> alphaTextured_;
    uint16_t alphaTexturedParameter_ = CMaterialRenderer::kNoParameter;
    boost::intrusive_ptr<CMaterial> textured_;
    uint16_t texturedParameter_ = CMaterialRenderer::kNoParameter;
    bool initialised_ = false;
};

// draw2DImage of the 2D driver of the driver's device; nothing without one.
void draw2DImage(IVideoDriver* driver, ITexture* texture, const core::recti& destination,
                 const core::recti& source, const core::recti* clip, const SColor* colors, bool useAlpha);

} // namespace video
} // namespace lumora
