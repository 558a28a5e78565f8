/*
 * Keeps the material renderers in a list whose positions serve as their ids, and builds the
 * default renderer the first time it is asked for. A default material is made in three steps:
 * number to id, id to renderer, renderer to material.
 */
#include "lumora/video/MaterialRendererManager.h"

#include "lumora/core/EngineModules.h"

namespace lumora {
namespace video {
namespace {

// A texture drawn unlit at the far plane: depth tested, never written.
boost::intrusive_ptr<CMaterialRenderer> makeUnlitTexturedOnFar() {
    SRenderPass pass;
    // Only depth writing is changed here; the other state bits stay as SRenderPass sets them up.
    pass.renderState.set(detail::renderpass::DepthWriteEnable, 0);
    pass.shader = new CShader(EDR_UNLIT_TEXTURED_ON_FAR);
    STechnique technique;
    technique.name = "Default";
    technique.passes.push_back(pass);
    std::vector<SShaderParameterDef> parameters = {{"texture0", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
                                                   {"diffuseColor", ESPT_DIFFUSE_COLOR, ESPVT_COLOR, 1}};
    return new CMaterialRenderer(getDefaultEffectNames()[EDR_UNLIT_TEXTURED_ON_FAR], {technique},
                                 std::move(parameters));
}

} // namespace

uint16_t CMaterialRendererManager::addRenderer(const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
    renderers_.push_back(renderer);
    // The id is the position just filled, so removing or reordering entries would make ids already
    // handed out point elsewhere.
    return static_cast<uint16_t>(renderers_.size() - 1);
}

CMaterialRenderer* CMaterialRendererManager::getRenderer(uint16_t id) const {
    return id < renderers_.size() ? renderers_[id].get() : nullptr;
}

uint16_t CMaterialRendererManager::getDefaultRendererID(IVideoDriver& driver, uint32_t number,
                                                        bool loadFromDatabase) {
    if (number != EDR_UNLIT_TEXTURED_ON_FAR) return kNoRenderer;
    // The id is remembered, so later calls share one renderer instead of adding another to the
    // list each time.
    if (defaultIds_[number] == kNoRenderer) defaultIds_[number] = addRenderer(makeUnlitTexturedOnFar());
    return defaultIds_[number];
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createDefaultMaterial(IVideoDriver& driver,
                                                                                uint32_t number,
                                                                                bool loadFromDatabase) {
    CMaterialRenderer* renderer = getRenderer(getDefaultRendererID(driver, number, loadFromDatabase));
    // A number without a default renderer arrives here as null and gives a null material.
    return renderer ? new CMaterial(renderer) : nullptr;
}

} // namespace video
} // namespace lumora
