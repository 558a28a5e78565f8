/*
 * Skins meshes in the vertex shader: the technique is first checked for the needed inputs, the
 * buffer is set up once, and the bone palette is then uploaded as material parameters when the
 * draw pass is rendered. Parameter ids are looked up once per material renderer and kept in
 * hardwareData_.
 */
#include "lumora/collada/SkinTechnique.h"

#include "lumora/video/IVideoDriver.h"

namespace lumora {
namespace collada {
namespace detail {

namespace {

constexpr uint32_t kSkinAttributes = 1u << video::EVA_SKIN_WEIGHTS | 1u << video::EVA_SKIN_INDICES;
constexpr uint16_t kNoParameter = 0xFFFF;
constexpr uint32_t kDrawPass = 1;

// The first parameter of the type among the renderer's definitions.
uint16_t findParameter(const video::CMaterialRenderer& renderer, uint8_t type) {
    for (uint16_t id = 0; id < renderer.getParameterCount(); ++id) {
        const video::SShaderParameterDef* def = renderer.getParameterDef(id);
        if (def && def->Type == type) return id;
    }
    return kNoParameter;
}

} // namespace

// The weight and index attributes may come from different passes, but the bone matrices are looked
// for only in the first pass, which must have a shader.
bool CHardwareMatrixSkinTechnique::acceptsTechnique(const video::STechnique& technique, uint32_t boneCount) {
    if (technique.PassCount == 0 || !technique.Passes) return false;
    uint32_t attributes = 0;
    for (uint8_t p = 0; p < technique.PassCount; ++p)
        if (technique.Passes[p].Shader) attributes |= technique.Passes[p].Shader->getVertexAttributeMask();
    const video::IShader* shader = technique.Passes[0].Shader.get();
    if ((attributes & kSkinAttributes) != kSkinAttributes || !shader) return false;
    for (uint32_t stage = 0; stage < video::IShader::kStageCount; ++stage) {
        const video::SShaderParameterDef* parameters = shader->getParameters(stage);
        // The first bone array found decides: one of 64 matrices accepts 64 bones and refuses 65.
        for (uint16_t i = 0; parameters && i < shader->getParameterCount(stage); ++i)
            if (parameters[i].Type == video::ESPT_BONE_MATRICES) return parameters[i].ArraySize >= boneCount;
    }
    return false;
}

bool CHardwareMatrixSkinTechnique::prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    setUpSkinnedBuffer(buffer, driver, 0);
    return false; // the shader moves the vertices
}

void CHardwareMatrixSkinTechnique::skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!buffer.skin || !buffer.material) return;
    // Must run before the palette is read below, or the upload could use an outdated pose.
    updatePalette();
    const video::CMaterialRenderer& renderer = *buffer.material->getRenderer();
    // A missing parameter is cached as kNoParameter too, so the search is not repeated.
    auto found = hardwareData_.find(renderer.getID());
    if (found == hardwareData_.end())
        found =
            hardwareData_
                .emplace(renderer.getID(), SHardwareData{findParameter(renderer, video::ESPT_BONE_MATRICES),
                                                         findParameter(renderer, video::ESPT_WEIGHT_MASK)})
                .first;
    const SHardwareData& data = found->second;
    const std::vector<core::matrix4>& palette = getState()->palette;
    if (data.boneMatrices != kNoParameter)
        for (uint32_t i = 0; i < palette.size(); ++i)
            buffer.material->setParameter(data.boneMatrices, i, palette[i]);
    if (data.weightMask != kNoParameter) {
        const uint32_t influences = getSkin()->maxInfluences;
        // Turns the influence count into a mask: 2 influences give (1, 1, 0, 0).
        const auto on = [influences](uint32_t n) { return influences >= n ? 1.0f : 0.0f; };
        buffer.material->setParameterCvt(data.weightMask, 0, core::vector4df(on(1), on(2), on(3), on(4)));
    }
}

uint32_t CHardwareMatrixSkinTechnique::renderBuffer(uint32_t pass, SSkinBuffer& buffer,
                                                    video::IVideoDriver* driver) {
    // Other passes skip the upload but still report kRenderDraw.
    if (pass == kDrawPass) skinBuffer(buffer, driver);
    return kRenderDraw;
}

} // namespace detail
} // namespace collada
} // namespace lumora
