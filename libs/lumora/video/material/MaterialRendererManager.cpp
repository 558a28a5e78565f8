#include "lumora/video/material/MaterialRendererManager.h"

#include "lumora/core/EngineModules.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/ShaderManager.h"

namespace lumora {
namespace video {
namespace {

// A texture drawn unlit at the far plane: depth tested, never written.
boost::intrusive_ptr<CMaterialRenderer> makeUnlitTexturedOnFar(IVideoDriver& driver) {
    const char* const name = getDefaultEffectNames()[EDR_UNLIT_TEXTURED_ON_FAR];
    SRenderPassCreation pass;
    pass.RenderState.set(detail::renderpass::DepthWriteEnable, 0);
    pass.Shader = driver.getShaderManager()->getOrCreateShader(name);
    STechniqueCreation technique;
    technique.Name = core::SSharedString::intern("Default", true);
    technique.Passes = &pass;
    technique.PassCount = 1;
    const uint32_t colourAt = getValueTypeSize(ESPVT_SAMPLER2D);
    const SShaderParameterDef parameters[] = {
        {"texture0", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0},
        {"diffuseColor", ESPT_DIFFUSE_COLOR, ESPVT_COLOR, 1, colourAt},
    };
    SMaterialRendererCreation creation;
    creation.Techniques = &technique;
    creation.TechniqueCount = 1;
    creation.Parameters = parameters;
    creation.ParameterCount = 2;
    creation.ValueBlockSize = colourAt + getValueTypeSize(ESPVT_COLOR);
    return CMaterialRenderer::allocate(&driver, CMaterialRendererManager::kNoRenderer, name, creation);
}

} // namespace

CMaterialRendererManager::~CMaterialRendererManager() {
    for (const boost::intrusive_ptr<CMaterialRenderer>& renderer : renderers_)
        renderer->clearDriver();
}

uint16_t CMaterialRendererManager::addRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
    renderers_.push_back(renderer);
    const auto id = static_cast<uint16_t>(renderers_.size() - 1);
    renderer->setID(id);
    return id;
}

CMaterialRenderer* CMaterialRendererManager::getRenderer(uint16_t id) const {
    return id < renderers_.size() ? renderers_[id].get() : nullptr;
}

uint16_t CMaterialRendererManager::getDefaultRendererID(IVideoDriver& driver, uint32_t number,
                                                        bool loadFromDatabase) {
    if (number != EDR_UNLIT_TEXTURED_ON_FAR) return kNoRenderer;
    if (defaultIds_[number] == kNoRenderer) {
        const boost::intrusive_ptr<CMaterialRenderer> renderer = makeUnlitTexturedOnFar(driver);
        if (renderer) defaultIds_[number] = addRenderer(renderer);
    }
    return defaultIds_[number];
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createDefaultMaterial(IVideoDriver& driver,
                                                                                uint32_t number,
                                                                                bool loadFromDatabase) {
    CMaterialRenderer* renderer = getRenderer(getDefaultRendererID(driver, number, loadFromDatabase));
    return renderer ? CMaterial::allocate(renderer, nullptr, 0) : nullptr;
}

} // namespace video
} // namespace lumora
