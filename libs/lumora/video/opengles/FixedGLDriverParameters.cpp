// Bound parameters of a fixed-function pass as OpenGL ES 1.1 material, light, fog, texture-environment,
// alpha and clip-plane calls and texture matrices.
#include "lumora/video/opengles/FixedGLDriver.h"

#include "lumora/video/TextureManager.h"
#include "lumora/video/material/GlobalMaterialParameterManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/FixedGLEnumerants.h"
#include "lumora/video/opengles/FixedGLMatrices.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace video {

namespace {

// Marks a shader index as belonging to the fragment stage; the remaining bits index that stage's
// parameter table.
constexpr uint16_t kStageBit = SShaderParameterBinding::kFragmentStageBit;
constexpr float kCachedAmbientEpsilon = 1e-6f;
constexpr float kColorMax = 255.0f;
constexpr uint32_t kLightDirectionRow = 8; // the third row of a transformation: its z axis
// GL's special cutoff for a light that shines in all directions.
constexpr float kNoSpotCutoff = 180.0f;

// Values of a material: definitions from its renderer.
struct SMaterialSource {
    const CMaterial& material;

    // The renderer hands out its own definition, so the caller's copy stays unused here;
    // SGlobalSource fills that copy instead and returns its address, which is valid only as long
    // as the copy is.
    const SShaderParameterDef* def(uint16_t id, SShaderParameterDef&) const {
        return material.getRenderer()->getParameterDef(id);
    }
    template <class Value> bool read(uint16_t id, Value& out) const {
        return material.getParameter(id, 0, out);
    }
};

// Values of the driver's global parameters.
struct SGlobalSource {
    CGlobalMaterialParameterManager& globals;

    const SShaderParameterDef* def(uint16_t id, SShaderParameterDef& copy) const {
        return globals.getParameterDef(id, copy) ? &copy : nullptr;
    }
    template <class Value> bool read(uint16_t id, Value& out) const {
        return globals.getParameter(id, 0, out);
    }
};

// Clamping comes before the cast, since a float outside the byte range has no defined conversion.
// 0.5 becomes 127.5 and is cut to 127; 1.2 becomes 306 and is held at 255.
uint8_t toByte(float component) {
    return static_cast<uint8_t>(std::clamp(component * kColorMax, 0.0f, kColorMax));
}

// A colour parameter as 8-bit RGBA; float colours are scaled by 255 and truncated.
template <class Source>
bool readColor(const Source& source, uint16_t id, const SShaderParameterDef& def, SColor& out) {
    if (def.ValueType == ESPVT_COLOR) return source.read(id, out);
    SColorf colour;
    if (def.ValueType == ESPVT_COLORF) {
        if (!source.read(id, colour)) return false;
    } else {
        // Any other type is read as a four-component vector, with X, Y, Z, W taken as red, green,
        // blue, alpha.
        core::vector4df v;
        if (!source.read(id, v)) return false;
        colour = SColorf(v.X, v.Y, v.Z, v.W);
    }
    out = SColor(toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a));
    return true;
}

// Takes a two-component value or, for any other type, a three-component one whose Z is ignored:
// (10, 50, 7) gives start 10 and end 50. On a failed read both outputs keep their values.
template <class Source>
bool readFogRange(const Source& source, uint16_t id, const SShaderParameterDef& def, float& start,
                  float& end) {
    if (def.ValueType == ESPVT_FLOAT2) {
        core::vector2df v;
        if (!source.read(id, v)) return false;
        start = v.X;
        end = v.Y;
        return true;
    }
    core::vector3df v;
    if (!source.read(id, v)) return false;
    start = v.X;
    end = v.Y;
    return true;
}

void copyFloats(const float* from, uint32_t count, float* to) {
    std::copy(from, from + count, to);
}

} // namespace

// The two overloads differ only in the adapter they wrap around the source; it borrows the source
// for the length of this call.
void CFixedGLDriver::commitCurrentMaterialParametersAux(const CFixedGLShader& shader, const CMaterial& source,
                                                        const SShaderParameterBinding* first,
                                                        const SShaderParameterBinding* end) {
    commitBindings(shader, SMaterialSource{source}, first, end);
}

void CFixedGLDriver::commitCurrentMaterialParametersAux(const CFixedGLShader& shader,
                                                        CGlobalMaterialParameterManager& source,
                                                        const SShaderParameterBinding* first,
                                                        const SShaderParameterBinding* end) {
    commitBindings(shader, SGlobalSource{source}, first, end);
}

// OpenGL ES 1.1 accepts material values only for both faces together. Nothing is compared here:
// callers check and update the cache first.
void CFixedGLDriver::sendMaterialColor(uint32_t name, const SColor& color) {
    float values[4];
    detail::toGLColor(color, values);
    gl_.Materialfv(GL_FRONT_AND_BACK, name, values);
}

// Each binding joins two definitions: the source's one gives the kind of value and selects the
// case, while the shader's one gives the place, with SubID as the texture unit, light or clip
// plane. A binding whose index or definition cannot be found is skipped and the rest still go out.
// The range is half open, so equal pointers send nothing.
template <class Source>
void CFixedGLDriver::commitBindings(const CFixedGLShader& shader, const Source& source,
                                    const SShaderParameterBinding* first,
                                    const SShaderParameterBinding* end) {
    SFixedStateCache& c = cache_;
    bool textureMode = false;
    for (const SShaderParameterBinding* binding = first; binding < end; ++binding) {
        const uint16_t shaderIndex = binding->getShaderIndex();
        const uint32_t stage = (shaderIndex & kStageBit) ? 1 : 0;
        const uint16_t index = shaderIndex & ~kStageBit;
        if (index >= shader.getParameterCount(stage)) continue;
        const SShaderParameterDef& target = shader.getParameters(stage)[index];
        const uint16_t id = binding->getParameterID();
        SShaderParameterDef copy;
        const SShaderParameterDef* def = source.def(id, copy);
        if (!def) continue;
        const uint32_t sub = target.SubID;
        SColor colour;
        float value = 0.0f;
        switch (def->Type) {
        case ESPT_TEXTURE: {
            if (sub >= textureUnitCount_) break;
            CTextureManager::TexturePtr texture;
            // The result may be ignored: a failed read leaves the pointer null, and the default
            // texture below takes over.
            source.read(id, texture);
            // Sampler types run in the same order as texture types, so the distance from
            // ESPVT_SAMPLER1D is the texture type; a target that is no sampler counts as 2D. The
            // type also selects a default texture that fits the target.
            const uint32_t type = target.ValueType >= ESPVT_SAMPLER1D && target.ValueType <= ESPVT_SAMPLERRECT
                                      ? target.ValueType - ESPVT_SAMPLER1D
                                      : uint32_t(ETT_2D);
            CTextureManager& textures = getTextureManager();
            if (!texture)
                texture = textures.getDefaultTexture(EDT_NOT_FOUND, type);
            else if (texture->getFlags() & ETF_BIND_FAILED)
                texture = textures.getDefaultTexture(EDT_BIND_FAILED, type);
            if (texture) textures.prepareForBinding(texture);
            setTexture(sub, texture.get(), texture ? texture->getType() : type);
            break;
        }
        // Sent without comparison, since the cache holds no texture matrices. An unset value still
        // loads a matrix, so the unit does not keep one from an earlier material. For unit 2 the
        // identity mask loses bit 4.
        case ESPT_TEXTURE_MATRIX: {
            if (sub >= textureUnitCount_) break;
            core::matrix4 stored;
            const bool has = source.read(id, stored);
            selectTextureUnit(sub);
            if (!textureMode) gl_.MatrixMode(GL_TEXTURE);
            textureMode = true;
            gl_.LoadMatrixf(fixedgl::makeTextureCoordinateMatrix(has ? &stored : nullptr).pointer());
            textureMatrixIdentity_ &= static_cast<uint8_t>(~(1u << sub));
            break;
        }
        case ESPT_TEXTURE_ENV_COLOR:
            if (sub >= textureUnitCount_ || !readColor(source, id, *def, colour)) break;
            // TexEnvfv acts on the active unit, so the unit is selected before the colour is sent.
            selectTextureUnit(sub);
            if (colour != c.EnvColor[sub]) {
                float values[4];
                detail::toGLColor(colour, values);
                gl_.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, values);
                c.EnvColor[sub] = colour;
            }
            break;
        case ESPT_AMBIENT_COLOR:
        case ESPT_SPECULAR_COLOR:
        case ESPT_EMSISSION_COLOR: {
            if (!readColor(source, id, *def, colour)) break;
            SColor& cached = def->Type == ESPT_AMBIENT_COLOR    ? c.MaterialAmbient
                             : def->Type == ESPT_SPECULAR_COLOR ? c.MaterialSpecular
                                                                : c.MaterialEmission;
            if (colour == cached) break;
            cached = colour;
            sendMaterialColor(def->Type == ESPT_AMBIENT_COLOR    ? GL_AMBIENT
                              : def->Type == ESPT_SPECULAR_COLOR ? GL_SPECULAR
                                                                 : GL_EMISSION,
                              colour);
            break;
        }
        case ESPT_DIFFUSE_COLOR:
            if (!readColor(source, id, *def, colour)) break;
            // Without lighting, or with colour material on, GL takes the diffuse colour from the
            // vertex colour. The value is then only stored, and setupVertexArrays sends it if no
            // colour array is used. The shader's lighting state must therefore be in the cache
            // before its bindings are committed.
            if (!c.Lighting || c.ColorMaterial) {
                c.VertexColor = colour;
            } else if (colour != c.MaterialDiffuse) {
                c.MaterialDiffuse = colour;
                sendMaterialColor(GL_DIFFUSE, colour);
            }
            break;
        case ESPT_SHININESS:
            if (!source.read(id, value) || value == c.Shininess) break;
            c.Shininess = value;
            gl_.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, value);
            break;
        case ESPT_ALPHA_REF: {
            if (!source.read(id, value)) break;
            // GL sets function and reference in one call, so the bound reference is paired with
            // the shader's function, and a change in either one sends both.
            const uint32_t function = shader.getFragmentState()->getAlphaFunc();
            if (function == c.AlphaFunc && value == c.AlphaRef) break;
            c.AlphaFunc = function;
            c.AlphaRef = value;
            gl_.AlphaFunc(detail::kGLCompareFunctions[function], value);
            break;
        }
        case ESPT_COLORGEN_CONSTANT_COLOR:
            // Only stored; setupVertexArrays makes it the current colour when the shader asks for
            // a constant one.
            if (readColor(source, id, *def, colour)) c.ColorGenConstant = colour;
            break;
        case ESPT_LIGHT: {
            boost::intrusive_ptr<CLight> light;
            if (!source.read(id, light) || !light) break;
            // With a colour generation mode set, the light feeds the colours computed at draw time
            // and no GL light is touched. Otherwise the target's type says which property of the
            // light this binding sends, so one light may be bound several times.
            if (c.ColorGen != SFixedGLShaderVertexState::ECG_NONE)
                c.ColorGenLight = light;
            else if (sub < kMaxLights)
                commitLightParameter(sub, *light, target.Type);
            break;
        }
        case ESPT_SCENE_AMBIENT_LIGHT: {
            SColorf ambient;
            if (!source.read(id, ambient)) break;
            const SColorf& cached = c.LightModelAmbient;
            // The cache holds the value last sent, not the value last seen, so small steps still
            // add up: three rises of 4e-7 come to 1.2e-6, and the third one is sent.
            if (std::fabs(ambient.r - cached.r) <= kCachedAmbientEpsilon &&
                std::fabs(ambient.g - cached.g) <= kCachedAmbientEpsilon &&
                std::fabs(ambient.b - cached.b) <= kCachedAmbientEpsilon &&
                std::fabs(ambient.a - cached.a) <= kCachedAmbientEpsilon)
                break;
            c.LightModelAmbient = ambient;
            const GLfloat values[4] = {ambient.r, ambient.g, ambient.b, ambient.a};
            gl_.LightModelfv(GL_LIGHT_MODEL_AMBIENT, values);
            break;
        }
        case ESPT_FOG_COLOR:
            if (!readColor(source, id, *def, colour) || colour == c.FogColor) break;
            c.FogColor = colour;
            {
                float values[4];
                detail::toGLColor(colour, values);
                gl_.Fogfv(GL_FOG_COLOR, values);
            }
            break;
        case ESPT_FOG_DENSITY:
            if (!source.read(id, value) || value == c.FogDensity) break;
            c.FogDensity = value;
            gl_.Fogf(GL_FOG_DENSITY, value);
            break;
        case ESPT_FOG_START_END: {
            float start = 0.0f, finish = 0.0f;
            if (!readFogRange(source, id, *def, start, finish)) break;
            // Each end is compared on its own: going from (0, 1) to (0, 50) sends only GL_FOG_END.
            if (start != c.FogStart) gl_.Fogf(GL_FOG_START, start);
            if (finish != c.FogEnd) gl_.Fogf(GL_FOG_END, finish);
            c.FogStart = start;
            c.FogEnd = finish;
            break;
        }
        case ESPT_CLIP_PLANE: {
            core::vector4df plane;
            if (sub >= kMaxClipPlanes || !source.read(id, plane)) break;
            const GLfloat equation[4] = {plane.X, plane.Y, plane.Z, plane.W};
            // GL transforms the plane by the modelview in force at this call, so an equal equation
            // can mean another plane later. That is why it is sent without a cache check.
            gl_.ClipPlanef(GL_CLIP_PLANE0 + sub, equation);
            break;
        }
        default:
            break;
        }
    }
    // Loads and pushes elsewhere in the driver, such as the first load in commitMatrices, count on
    // GL_MODELVIEW being the current mode.
    if (textureMode) gl_.MatrixMode(GL_MODELVIEW);
}

// Sends the one property that type names; an unknown type sends nothing. The index must be below
// kMaxLights, which commitBindings checks before it calls.
void CFixedGLDriver::commitLightParameter(uint32_t index, CLight& light, uint8_t type) {
    SLightCache& cached = cache_.Lights[index];
    const GLenum name = GL_LIGHT0 + index;
    const core::matrix4& transformation = light.getTransformation();
    const float* direction = transformation.pointer() + kLightDirectionRow;
    // Intensity scales all four components, alpha included: 0.5 at intensity 2 goes out as 1.0.
    // Colours are sent each time, while the scalars of sendFloat go out only on a change.
    const auto sendColor = [&](const SColorf& colour, GLenum parameter, float* cache) {
        const float i = light.Intensity;
        const float values[4] = {colour.r * i, colour.g * i, colour.b * i, colour.a * i};
        copyFloats(values, 4, cache);
        gl_.Lightfv(name, parameter, values);
    };
    const auto sendFloat = [&](GLenum parameter, float next, float& cache) {
        if (next == cache) return;
        cache = next;
        gl_.Lightf(name, parameter, next);
    };
    switch (type) {
    case ESPT_LIGHT_POSITION: {
        // A fourth component of 0 makes GL treat the vector as a direction, 1 as a point: a point
        // light at (3, 4, 5) sends (3, 4, 5, 1), a directional one its z axis with 0. GL applies
        // the current modelview at the call, so equal values must be sent again once the camera
        // has moved, with the view matrix loaded by commitDrawParameters.
        const core::vector3df at = transformation.getTranslation();
        const float position[4] = {light.Type == ELK_DIRECTIONAL ? direction[0] : at.X,
                                   light.Type == ELK_DIRECTIONAL ? direction[1] : at.Y,
                                   light.Type == ELK_DIRECTIONAL ? direction[2] : at.Z,
                                   light.Type == ELK_DIRECTIONAL ? 0.0f : 1.0f};
        copyFloats(position, 4, cached.Position);
        gl_.Lightfv(name, GL_POSITION, position);
        break;
    }
    case ESPT_LIGHT_DIRECTION:
        copyFloats(direction, 3, cached.SpotDirection);
        gl_.Lightfv(name, GL_SPOT_DIRECTION, direction);
        break;
    case ESPT_LIGHT_AMBIENT_COLOR:
        sendColor(light.AmbientColor, GL_AMBIENT, cached.Ambient);
        break;
    case ESPT_LIGHT_DIFFUSE_COLOR:
        sendColor(light.DiffuseColor, GL_DIFFUSE, cached.Diffuse);
        break;
    case ESPT_LIGHT_SPECULAR_COLOR:
        sendColor(light.SpecularColor, GL_SPECULAR, cached.Specular);
        break;
    case ESPT_LIGHT_ATTENUATION:
        // GL divides the light by constant + linear * d + quadratic * d * d: with (1, 0, 0.25) at
        // distance 2 the divisor is 2, so half the light arrives.
        sendFloat(GL_CONSTANT_ATTENUATION, light.Attenuation.X, cached.ConstantAttenuation);
        sendFloat(GL_LINEAR_ATTENUATION, light.Attenuation.Y, cached.LinearAttenuation);
        sendFloat(GL_QUADRATIC_ATTENUATION, light.Attenuation.Z, cached.QuadraticAttenuation);
        break;
    case ESPT_LIGHT_SPOT_EXPONENT:
        // Other kinds of light send 0, which clears the exponent a spot light may have left in the
        // same slot.
        sendFloat(GL_SPOT_EXPONENT, light.Type == ELK_SPOT ? light.falloff() : 0.0f, cached.SpotExponent);
        break;
    case ESPT_LIGHT_SPOT_CUTOFF:
        // GL reads the angle in degrees. Sending 180 for other kinds of light removes the cone of
        // a spot light that used this slot before.
        sendFloat(GL_SPOT_CUTOFF, light.Type == ELK_SPOT ? light.OuterConeAngle : kNoSpotCutoff,
                  cached.SpotCutoff);
        break;
    default:
        break;
    }
}

} // namespace video
} // namespace lumora
