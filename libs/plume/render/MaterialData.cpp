/*
 * Resolves a material's shader parameters and technique variants to numbers when the slot is
 * filled, so that drawing can use the stored indices without looking up names again.
 */
#include "plume/render/MaterialData.h"

#include "plume/render/BlendSlots.h"

#include "lumora/video/ShaderParameters.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <string>

namespace plume {

void MaterialData::setMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& from) {
    using lumora::video::CMaterialRenderer;
    // Without a material or renderer the indices below keep their former values, so they mean
    // something only while renderer is set.
    material = from;
    renderer = from ? from->getRenderer() : nullptr;
    if (!renderer) return;
    texture = renderer->getParameterIDByType(lumora::video::ESPT_TEXTURE);
    component = renderer->getParameterIDByType(lumora::video::ESPT_DIFFUSE_COLOR);
    textureCb = renderer->getParameterID("texture-cb");
    textureCr = renderer->getParameterID("texture-cr");
    additiveColor = renderer->getParameterID("additive-color");
    blurSize = renderer->getParameterID("blur-size");
    colorMatrix = renderer->getParameterID("color-matrix");
    colorOffset = renderer->getParameterID("color-matrix2");
    textureMap = renderer->getParameterID("texture-map");
    mapComponent = renderer->getParameterID("component");
    scale = renderer->getParameterID("scale");
    mapPoint = renderer->getParameterID("map-point");
    mapScale = renderer->getParameterID("map-scale");
    // Has to be read before the twins are looked up, as it is what twinOf falls back on.
    technique = from->getOwnTechnique();
    const lumora::video::STechnique* own = renderer->getTechnique(technique);
    // The name's pointer may be null, which a std::string must not be built from.
    const std::string name = own && own->Name.c_str() ? own->Name.c_str() : "";
    // A twin is found by name: for a technique called "add", the suffix "-split" asks the renderer
    // for "add-split".
    const auto twinOf = [&](const char* suffix) {
        const uint8_t twin =
            own ? renderer->getTechniqueID((name + suffix).c_str()) : CMaterialRenderer::kNoTechnique;
        return twin == CMaterialRenderer::kNoTechnique ? technique : twin;
    };
    splitTechnique = twinOf(kSplitSuffix);
    fillTechnique = twinOf(kFillSuffix);
    alphaTechnique = twinOf(kAlphaSuffix);
    textureTechnique = twinOf(kTextureSuffix);
}

} // namespace plume
