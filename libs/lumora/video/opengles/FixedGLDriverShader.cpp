// Making a fixed-function shader current: its two states become OpenGL ES 1.1 state calls, each sent
// only when the mirror holds another value.
#include "lumora/video/opengles/FixedGLDriver.h"

#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/FixedGLEnumerants.h"

#include <algorithm>

namespace lumora {
namespace video {

namespace {

using SVertexState = SFixedGLShaderVertexState;
using SFragmentState = SFixedGLShaderFragmentState;
using STexEnv = SFixedGLShaderFragmentState::STexEnvState;

// Constant colour that applyVertexState puts in the mirror each time it takes a new vertex state.
constexpr SColor kOpaqueBlack(0, 0, 0, 255);
constexpr uint32_t kShaderPointSpriteCapability = 30;
constexpr uint32_t kShaderNormalArrayBit = 1u << EVA_NORMAL;
constexpr uint32_t kShaderColorArrayBit = 1u << EVA_COLOR0;

// Bit of a unit's texture coordinate array in the client array masks: unit 0 is bit 1 and unit 2
// is bit 3, value 8.
uint32_t shaderTexCoordArrayBit(uint32_t unit) {
    return 1u << (1 + unit);
}

} // namespace

// Without a material, a technique, a pass in range or a shader of this driver's type, it returns
// and leaves GL and currentShader_ as they were. The parameters are committed even when the shader
// is unchanged, since two materials can share one shader and differ in their values.
void CFixedGLDriver::applyPass(uint8_t pass) {
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique || pass >= technique->PassCount) return;
    const SRenderPass& record = technique->Passes[pass];
    const auto* shader = dynamic_cast<const CFixedGLShader*>(record.Shader.get());
    if (!shader) return;
    if (shader != currentShader_.get()) {
        // applyShader reads currentShader_ as the outgoing shader, so the assignment has to come
        // after the call; the other way round it would compare the shader with itself and send
        // nothing.
        applyShader(shader);
        currentShader_ = shader;
    }
    if (record.Bindings)
        commitCurrentMaterialParametersAux(*shader, *material, record.Bindings,
                                           record.Bindings + record.MaterialBindingCount);
}

// The two states are compared by identity first, so shaders that share a state skip it whole.
// Distinct states go to the apply methods, which send only what differs from the mirror.
void CFixedGLDriver::applyShader(const CFixedGLShader* shader) {
    if (!shader) return;
    const CFixedGLShader* previous = currentShader_.get();
    if (!previous || previous->getVertexState() != shader->getVertexState())
        applyVertexState(*shader->getVertexState());
    if (!previous || previous->getFragmentState() != shader->getFragmentState())
        applyFragmentState(*shader->getFragmentState());
    if (!previous) return;
    // Arrays the outgoing shader used, the new one does not, and that are still on. With masks
    // 0b0110 before, 0b0010 after and 0b0110 enabled, this is 0b0100, the coordinates of unit 1.
    // Arrays the new shader needs are not enabled here.
    const uint32_t dropped =
        previous->getClientArrayMask() & ~shader->getClientArrayMask() & enabledAttributeArrays_;
    for (uint32_t unit = 0; unit < kUnitCount; ++unit)
        if (dropped & shaderTexCoordArrayBit(unit)) {
            // GL_TEXTURE_COORD_ARRAY is switched per client-active unit, which is separate from
            // the active unit that selectTextureUnit deals with.
            clientActiveUnit(unit);
            gl_.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    if (dropped & kShaderNormalArrayBit) gl_.DisableClientState(GL_NORMAL_ARRAY);
    if (dropped & kShaderColorArrayBit) gl_.DisableClientState(GL_COLOR_ARRAY);
    enabledAttributeArrays_ &= ~dropped;
}

// Brings lighting, normalizing, shading, fog and texture generation in line with the state,
// updating the mirror alongside each call. A mirror field changed without its call would make
// later comparisons skip a needed one.
void CFixedGLDriver::applyVertexState(const SVertexState& state) {
    SFixedStateCache& c = cache_;
    const uint32_t lights = std::min(state.getLightCount(), kMaxLights);
    // With no lights only GL_LIGHTING goes off; the light count, two-sidedness and colour material
    // stay in both GL and the mirror. Going from 3 lights to 0 and then to 2 therefore turns
    // GL_LIGHT2 off only at the last step.
    if (lights > 0) {
        if (!c.Lighting) gl_.Enable(GL_LIGHTING);
        c.Lighting = true;
        setLightCount(lights);
        if (c.TwoSided != state.getLightModelTwoSideEnable()) {
            c.TwoSided = state.getLightModelTwoSideEnable();
            gl_.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, c.TwoSided ? 1.0f : 0.0f);
        }
        if (c.ColorMaterial != state.getColorMaterialEnable())
            setColorMaterial(state.getColorMaterialEnable());
    } else if (c.Lighting) {
        gl_.Disable(GL_LIGHTING);
        c.Lighting = false;
    }
    if (c.Normalize != state.getNormalizeEnable()) {
        c.Normalize = state.getNormalizeEnable();
        toggle(c.Normalize, GL_NORMALIZE);
    }
    if (c.SmoothShading != state.getSmoothShading()) {
        c.SmoothShading = state.getSmoothShading();
        gl_.ShadeModel(c.SmoothShading ? GL_SMOOTH : GL_FLAT);
    }
    const uint32_t fogMode = state.getFogMode();
    const uint32_t fogHint = state.getFogHint();
    // A hint that changes while fog is off is not recorded, so a mode change that leaves fog on
    // sends the hint without comparing it.
    if (fogMode != c.FogMode) {
        c.FogMode = fogMode;
        c.Fog = fogMode != SVertexState::EFM_NONE;
        toggle(c.Fog, GL_FOG);
        if (c.Fog) {
            sendFogMode(fogMode);
            c.FogHint = fogHint;
            gl_.Hint(GL_FOG_HINT, detail::kGLFogHints[fogHint]);
        }
    } else if (fogMode != SVertexState::EFM_NONE && fogHint != c.FogHint) {
        c.FogHint = fogHint;
        gl_.Hint(GL_FOG_HINT, detail::kGLFogHints[fogHint]);
    }
    // Becomes true at the first unit that needs a reset, so the matrix mode is switched at most
    // once, and not at all when no unit needs it.
    bool textureMode = false;
    for (uint32_t unit = 0; unit < SVertexState::kTexGenUnits; ++unit) {
        c.TexGen[unit] = state.getTexGen(unit);
        // A set bit in textureMatrixIdentity_ means the unit's texture matrix is already identity.
        // The shift binds tighter than the mask, so this tests the bit of this unit.
        if (c.TexGen[unit] == SVertexState::ETG_NONE || (textureMatrixIdentity_ >> unit & 1) != 0) continue;
        if (!textureMode) gl_.MatrixMode(GL_TEXTURE);
        textureMode = true;
        // Each texture unit has its own texture matrix, so the unit must be active before
        // LoadIdentity.
        selectTextureUnit(unit);
        gl_.LoadIdentity();
        textureMatrixIdentity_ |= 1u << unit;
    }
    // Modelview is set outright, without asking GL which mode was current before.
    if (textureMode) gl_.MatrixMode(GL_MODELVIEW);
    c.ColorGen = state.getColorGen();
    // The light and constant left from the previous state are dropped, so a newly applied state
    // starts with no light and opaque black.
    c.ColorGenLight.reset();
    c.ColorGenConstant = kOpaqueBlack;
}

// Keeps the enabled lights a run from GL_LIGHT0 up, so a count is enough to mirror them. At most
// one loop runs: 3 to 1 disables lights 1 and 2, and 1 to 3 enables them again.
void CFixedGLDriver::setLightCount(uint32_t count) {
    SFixedStateCache& c = cache_;
    for (uint32_t light = count; light < c.LightCount; ++light)
        gl_.Disable(GL_LIGHT0 + light);
    for (uint32_t light = c.LightCount; light < count; ++light)
        gl_.Enable(GL_LIGHT0 + light);
    c.LightCount = count;
}

void CFixedGLDriver::setColorMaterial(bool on) {
    cache_.ColorMaterial = on;
    if (on) {
        gl_.Enable(GL_COLOR_MATERIAL);
        return;
    }
    gl_.Disable(GL_COLOR_MATERIAL);
    // Colour material wrote the vertex colours into these: the material's own go back.
    float colour[4];
    // Both colours are sent without a comparison, because the mirror holds the material's values
    // and not what GL was left with.
    detail::toGLColor(cache_.MaterialAmbient, colour);
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    detail::toGLColor(cache_.MaterialDiffuse, colour);
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
}

// The mode must not be EFM_NONE, whose table entry is no GL mode; applyVertexState calls this only
// with fog on. The enumerants survive the cast to float exactly, GL_LINEAR being 9729.
void CFixedGLDriver::sendFogMode(uint32_t mode) {
    gl_.Fogf(GL_FOG_MODE, static_cast<GLfloat>(detail::kGLFogModes[mode]));
}

// Textured units are a run from unit 0, so EnabledUnitCount alone mirrors GL_TEXTURE_2D. Going
// from 1 unit to 3 enables units 1 and 2; going back disables them.
void CFixedGLDriver::applyFragmentState(const SFragmentState& state) {
    SFixedStateCache& c = cache_;
    const uint32_t count = std::min(state.getActiveUnitCount(), textureUnitCount_);
    for (uint32_t unit = 0; unit < count; ++unit) {
        // A matching environment needs no TexEnv calls, but a unit beyond the old count still has
        // to be enabled.
        if (state.Units[unit] == c.Units[unit]) {
            if (unit >= c.EnabledUnitCount) {
                selectTextureUnit(unit);
                gl_.Enable(GL_TEXTURE_2D);
            }
            continue;
        }
        selectTextureUnit(unit);
        if (unit >= c.EnabledUnitCount) gl_.Enable(GL_TEXTURE_2D);
        applyUnit(c.Units[unit], state.Units[unit]);
    }
    // Only texturing goes off; the environments stay in GL and in the mirror, so a unit that
    // returns with the same one needs just the enable.
    for (uint32_t unit = count; unit < c.EnabledUnitCount; ++unit) {
        selectTextureUnit(unit);
        gl_.Disable(GL_TEXTURE_2D);
    }
    // The loops above need the old count and applyPointSprites reads the new one, so the update
    // belongs between them.
    c.EnabledUnitCount = count;
    if (c.AlphaTest != state.getAlphaTestEnable()) {
        c.AlphaTest = state.getAlphaTestEnable();
        toggle(c.AlphaTest, GL_ALPHA_TEST);
    }
    applyClipPlanes(state);
    // Point sprites are an extension to OpenGL ES 1.1, and without it GL rejects their enumerants.
    if (queryCapability(kShaderPointSpriteCapability)) applyPointSprites(state);
}

// TexEnv calls act on the active unit, so the caller selects the unit that cached belongs to. Each
// field is copied into cached only when sent, which keeps cached a record of GL and not of the
// request.
void CFixedGLDriver::applyUnit(STexEnv& cached, const STexEnv& next) {
    const auto envi = [&](uint32_t name, uint32_t value) {
        gl_.TexEnvi(GL_TEXTURE_ENV, name, static_cast<GLint>(value));
    };
    if (next.EnvMode != cached.EnvMode) {
        envi(GL_TEXTURE_ENV_MODE, detail::kGLEnvModes[next.EnvMode]);
        cached.EnvMode = next.EnvMode;
        cached.updateUsage();
    }
    // GL ignores the combiner settings in other modes, so they are neither sent nor copied. If
    // cached holds GL_REPLACE and a GL_DECAL record asks for GL_ADD, cached keeps GL_REPLACE, and
    // a later combine record is compared with that.
    if (next.EnvMode == SFragmentState::EEM_COMBINE) {
        if (next.getRGBMode() != cached.getRGBMode()) {
            envi(GL_COMBINE_RGB, detail::kGLCombineFunctions[next.getRGBMode()]);
            cached.setRGBMode(next.getRGBMode());
            cached.updateUsage();
        }
        if (next.getAlphaMode() != cached.getAlphaMode()) {
            envi(GL_COMBINE_ALPHA, detail::kGLCombineFunctions[next.getAlphaMode()]);
            cached.setAlphaMode(next.getAlphaMode());
            cached.updateUsage();
        }
        for (uint32_t argument = 0; argument < SFragmentState::kCombinerArgumentCount; ++argument) {
            if (next.getRGBOperand(argument) != cached.getRGBOperand(argument)) {
                envi(detail::kGLOperandNames[argument][0], detail::kGLOperands[next.getRGBOperand(argument)]);
                // Operand changes do not call updateUsage, unlike changes of mode, function or
                // source.
                cached.setRGBOperand(argument, next.getRGBOperand(argument));
            }
            if (next.getAlphaOperand(argument) != cached.getAlphaOperand(argument)) {
                envi(detail::kGLOperandNames[argument][1],
                     detail::kGLOperands[next.getAlphaOperand(argument)]);
                cached.setAlphaOperand(argument, next.getAlphaOperand(argument));
            }
            if (next.getRGBSource(argument) != cached.getRGBSource(argument)) {
                envi(detail::kGLSourceNames[argument][0], detail::kGLSources[next.getRGBSource(argument)]);
                cached.setRGBSource(argument, next.getRGBSource(argument));
                cached.updateUsage();
            }
            if (next.getAlphaSource(argument) != cached.getAlphaSource(argument)) {
                envi(detail::kGLSourceNames[argument][1], detail::kGLSources[next.getAlphaSource(argument)]);
                cached.setAlphaSource(argument, next.getAlphaSource(argument));
                cached.updateUsage();
            }
        }
        if (next.RGBScale != cached.RGBScale) {
            gl_.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, next.RGBScale);
            cached.RGBScale = next.RGBScale;
        }
        if (next.AlphaScale != cached.AlphaScale) {
            gl_.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, next.AlphaScale);
            cached.AlphaScale = next.AlphaScale;
        }
    }
}

// Sends the whole record to the active unit, combiner fields included in every mode, without
// reading or writing the mirror. The caller has to keep the mirror in agreement.
void CFixedGLDriver::sendTexEnv(const STexEnv& record) {
    const auto envi = [&](uint32_t name, uint32_t value) {
        gl_.TexEnvi(GL_TEXTURE_ENV, name, static_cast<GLint>(value));
    };
    envi(GL_TEXTURE_ENV_MODE, detail::kGLEnvModes[record.EnvMode]);
    envi(GL_COMBINE_RGB, detail::kGLCombineFunctions[record.getRGBMode()]);
    envi(GL_COMBINE_ALPHA, detail::kGLCombineFunctions[record.getAlphaMode()]);
    for (uint32_t argument = 0; argument < SFragmentState::kCombinerArgumentCount; ++argument) {
        envi(detail::kGLOperandNames[argument][0], detail::kGLOperands[record.getRGBOperand(argument)]);
        envi(detail::kGLOperandNames[argument][1], detail::kGLOperands[record.getAlphaOperand(argument)]);
        envi(detail::kGLSourceNames[argument][0], detail::kGLSources[record.getRGBSource(argument)]);
        envi(detail::kGLSourceNames[argument][1], detail::kGLSources[record.getAlphaSource(argument)]);
    }
    gl_.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, record.RGBScale);
    gl_.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, record.AlphaScale);
}

void CFixedGLDriver::applyClipPlanes(const SFragmentState& state) {
    // Enabled planes take the hardware planes from 0 up, in index order.
    uint32_t enabled = 0;
    // A plane's hardware index is its rank among the enabled ones: with planes 1 and 3 on,
    // hardware planes 0 and 1 are used. The rank never exceeds the plane index, so it stays below
    // clipPlaneLimit_.
    for (uint32_t plane = 0; plane < clipPlaneLimit_; ++plane)
        if (state.getClipPlaneEnable(plane)) {
            if (!cache_.ClipPlanes[enabled]) gl_.Enable(GL_CLIP_PLANE0 + enabled);
            cache_.ClipPlanes[enabled++] = true;
        }
    for (uint32_t plane = enabled; plane < clipPlaneLimit_; ++plane) {
        if (cache_.ClipPlanes[plane]) gl_.Disable(GL_CLIP_PLANE0 + plane);
        cache_.ClipPlanes[plane] = false;
    }
}

void CFixedGLDriver::applyPointSprites(const SFragmentState& state) {
    uint32_t mask = 0;
    for (uint32_t unit = 0; unit <= std::min(cache_.EnabledUnitCount, kUnitCount - 1); ++unit)
        if (state.getPointSpriteEnable(unit)) mask |= 1u << unit;
    // CoordReplaceMask is left alone here because the units keep their GL_COORD_REPLACE_OES values
    // while sprites are off; the next non-zero mask is compared with it.
    if (mask == 0) {
        if (cache_.PointSprite) gl_.Disable(GL_POINT_SPRITE_OES);
        cache_.PointSprite = false;
        return;
    }
    if (!cache_.PointSprite) gl_.Enable(GL_POINT_SPRITE_OES);
    cache_.PointSprite = true;
    for (uint32_t unit = 0; unit < kUnitCount; ++unit) {
        // Only units whose bit changed are touched. A new mask of 0b01 against a mirrored 0b10
        // sends 1 to unit 0 and 0 to unit 1.
        if (((mask ^ cache_.CoordReplaceMask) >> unit & 1) == 0) continue;
        selectTextureUnit(unit);
        gl_.TexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, static_cast<GLint>(mask >> unit & 1));
    }
    cache_.CoordReplaceMask = mask;
}

} // namespace video
} // namespace lumora
