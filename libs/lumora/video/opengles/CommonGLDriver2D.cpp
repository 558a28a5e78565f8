// CCommonGLDriverBase, part: 2D rectangles from the current material's texture.
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

const SColor kOpaqueWhite(255, 255, 255, 255);

} // namespace

// Only pass 0 is searched. The result is null when there is no material, no technique, no pass, no
// shader or no bindings, and also when no binding refers to a texture.
boost::intrusive_ptr<ITexture> CCommonGLDriverBase::getCurrentMaterialTexture() const {
    boost::intrusive_ptr<ITexture> texture;
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique || technique->PassCount == 0) return texture;
    const SRenderPass& pass = technique->Passes[0];
    if (!pass.Shader || !pass.Bindings) return texture;
    // Material and texture bindings come first, the global ones after them.
    const uint32_t ownBindings = uint32_t(pass.MaterialBindingCount) + pass.TextureBindingCount;
    const uint32_t bindings = ownBindings + pass.getGlobalBindingCount();
    for (uint32_t b = 0; b < bindings; ++b) {
        const SShaderParameterBinding& binding = pass.Bindings[b];
        const uint16_t index = binding.getShaderIndex();
        // One bit of the shader index carries the stage, and the remaining bits are the position
        // in that stage's parameter list, so the bit must be masked off before indexing.
        const uint32_t stage = (index & SShaderParameterBinding::kFragmentStageBit) != 0 ? 1 : 0;
        const uint16_t parameter = index & ~SShaderParameterBinding::kFragmentStageBit;
        if (pass.Shader->getParameters(stage)[parameter].Type != ESPT_TEXTURE) continue;
        // With 3 material and 1 texture bindings, b from 0 to 3 reads the material and b from 4 on
        // reads the global parameters.
        if (b < ownBindings)
            material->getParameter(binding.getParameterID(), 0, texture);
        else
            getGlobalMaterialParameters().getParameter(binding.getParameterID(), 0, texture);
        // The search ends at the first texture parameter even if its value is null; a later one is
        // not tried.
        break;
    }
    return texture;
}

// A non-null colors must point to four entries; null gives opaque white corners. Clipping works on
// local copies, so the caller's rectangle and colours stay unchanged.
void CCommonGLDriverBase::draw2DRectangle(const core::recti& destination, const core::recti& source,
                                          const SColor* colors, const core::recti* clip) {
    core::recti position = destination;
    float texCoords[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SColor corners[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
    if (colors) std::copy(colors, colors + 4, corners);
    const boost::intrusive_ptr<ITexture> texture = getCurrentMaterialTexture();
    if (!texture) {
        if (clip) {
            core::vector2di& upperLeft = position.UpperLeftCorner;
            core::vector2di& lowerRight = position.LowerRightCorner;
            lowerRight.X = std::min(lowerRight.X, clip->LowerRightCorner.X);
            lowerRight.Y = std::min(lowerRight.Y, clip->LowerRightCorner.Y);
            // Limiting the left edge to the right one, already clipped, keeps a rectangle outside
            // the clip from turning inside out. A destination of x 50 to 80 with a clip of 0 to 40
            // gets right 40 and left 40, so its width is 0.
            upperLeft.X = std::min(std::max(upperLeft.X, clip->UpperLeftCorner.X), lowerRight.X);
            upperLeft.Y = std::min(std::max(upperLeft.Y, clip->UpperLeftCorner.Y), lowerRight.Y);
        }
    } else {
        const float width = float(std::max(texture->getWidth(), 1u));
        const float height = float(std::max(texture->getHeight(), 1u));
        // Texels become fractions of the texture size: x 32 to 64 of a 128 wide texture gives 0.25
        // to 0.5.
        texCoords[0] = float(source.UpperLeftCorner.X) / width;
        texCoords[1] = float(source.UpperLeftCorner.Y) / height;
        texCoords[2] = float(source.LowerRightCorner.X) / width;
        texCoords[3] = float(source.LowerRightCorner.Y) / height;
        if (clip && !clipTexturedRectangle(position, texCoords, *clip, corners)) return;
    }
    draw2DQuad(position, texCoords, corners);
}

} // namespace video
} // namespace lumora
