/*
 * Draws screen rectangles through three shared default materials, chosen by whether there is a
 * texture and whether its alpha is used. The first draw creates the materials and looks up their
 * texture parameters; later draws set the texture and technique again before handing over to the
 * video driver. Because the materials keep the last texture they were given, reset detaches it
 * after flushing the batch.
 */
#include "lumora/video/Video2DDriver.h"

#include "lumora/device/DeviceStub.h"

namespace lumora {
namespace video {
namespace {

constexpr uint8_t kPlainTechnique = 0;
constexpr uint8_t kAlphaTextureTechnique = 1;
const SColor kOpaqueWhite[4] = {SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
                                SColor(255, 255, 255, 255), SColor(255, 255, 255, 255)};

// A missing material or renderer gives kNoParameter, so init can call this on whatever material
// creation returned.
uint16_t firstTextureParameter(const boost::intrusive_ptr<CMaterial>& material) {
    if (!material || !material->getRenderer()) return CMaterialRenderer::kNoParameter;
    return material->getRenderer()->getParameterIDByType(ESPT_TEXTURE);
}

} // namespace

void C2DDriver::init() {
    CMaterialRendererManager& renderers = driver_->getMaterialRendererManager();
    untextured_ = renderers.createDefaultMaterial(*driver_, EDR_UNLIT_NON_TEXTURED_BLEND_NO_DEPTH, true);
    alphaTextured_ = renderers.createDefaultMaterial(
        *driver_, EDR_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH, true);
    textured_ = renderers.createDefaultMaterial(*driver_, EDR_UNLIT_TEXTURED_BLEND_NO_DEPTH, true);
    alphaTexturedParameter_ = firstTextureParameter(alphaTextured_);
    texturedParameter_ = firstTextureParameter(textured_);
    // Set even if a material came back null, so creation is not tried again on each draw; later
    // code checks the materials instead.
    initialised_ = true;
}

void C2DDriver::draw2DImage(ITexture* texture, const core::recti& destination, const core::recti& source,
                            const core::recti* clip, const SColor* colors, bool useAlpha) {
    if (!driver_) return;
    if (!initialised_) init();
    boost::intrusive_ptr<CMaterial> material = untextured_;
    if (texture) {
        material = useAlpha ? alphaTextured_ : textured_;
        const uint16_t parameter = useAlpha ? alphaTexturedParameter_ : texturedParameter_;
        if (material) material->setParameter(parameter, 0, texture);
    }
    // The technique is set on every draw because the material is shared: otherwise one image with
    // an alpha texture would leave technique 1 active for the next.
    if (material)
        material->setTechnique(texture && texture->getAlphaTexture() ? kAlphaTextureTechnique
                                                                     : kPlainTechnique);
    driver_->setMaterial(material, nullptr);
    driver_->draw2DRectangle(destination, source, colors ? colors : kOpaqueWhite, clip);
}

void C2DDriver::reset() {
    if (!driver_) return;
    // The flush comes first so that batched rectangles are drawn before their materials lose their
    // textures.
    driver_->flushBatch();
    // The untextured material is not listed because draw2DImage never gives it a texture.
    const struct {
        CMaterial* material;
        uint16_t parameter;
    } textured[] = {{alphaTextured_.get(), alphaTexturedParameter_}, {textured_.get(), texturedParameter_}};
    for (const auto& entry : textured) {
        if (!entry.material) continue;
        entry.material->setParameter(entry.parameter, 0, static_cast<ITexture*>(nullptr));
        entry.material->setTechnique(kPlainTechnique);
    }
}

void draw2DImage(IVideoDriver* driver, ITexture* texture, const core::recti& destination,
                 const core::recti& source, const core::recti* clip, const SColor* colors, bool useAlpha) {
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    if (C2DDriver* driver2D = device ? device->getVideo2DDriver() : nullptr)
        driver2D->draw2DImage(texture, destination, source, clip, colors, useAlpha);
}

} // namespace video
} // namespace lumora
