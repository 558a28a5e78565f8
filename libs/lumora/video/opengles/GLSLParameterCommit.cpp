/*
 * Sends the parameter values of a draw to the uniforms of one GLSL shader. Material and global
 * bindings are resolved to a shader parameter, cut to the smaller array size and handed to upload,
 * which picks the GL call by the stored type. The next free texture unit is passed in and
 * returned, so that successive commits don't overwrite each other's textures. Automatic parameters
 * are computed from driver state instead. Vertex streams stored with a scale and offset are
 * compensated for in matrices and texture coordinate parameters, where a scale must be committed
 * before the offset that depends on it.
 */
#include "lumora/video/opengles/GLSLParameterCommit.h"

#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/core/Timer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/video/Light.h"
#include "lumora/video/RenderTarget.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {
namespace video {
namespace {

// Keeps the low 15 bits of a global's parameter ID, so 0x8005 refers to parameter 5.
constexpr uint16_t kIndexMask = 0x7FFF;
// Keeps the low 14 bits of an automatic ID, one fewer than above; the fragment stage bit is tested
// separately.
constexpr uint16_t kAutomaticIndexMask = 0x3FFF;
constexpr float kColorScale = 1.0f / 255.0f;
constexpr uint32_t kMatrixFloats = 16;
// Bounds a stack array of units in upload; elements beyond it are not bound.
constexpr uint32_t kMaxSamplerArray = 32;
constexpr uint32_t kMaxColorArray = 256;
constexpr uint8_t kNoStream = 0xFF;
// Becomes -1 as a GLint. bindSampler takes it to mean that a texture is to be bound without
// setting a uniform.
constexpr uint32_t kNoLocation = 0xFFFFFFFFu;
// Irradiance groups from cAr: six of four floats, then three of three.
constexpr uint32_t kIrradianceFourGroups = 6;

// Stored values are read by copy: value blocks need not be aligned for their element types.
template <class T> T readValue(const uint8_t* data, uint32_t element = 0) {
    T value;
    std::memcpy(&value, data + sizeof(T) * element, sizeof(T));
    return value;
}

// The attribute each normalizer type refers to, from Position Vertex Attribute Normalizer on.
constexpr uint8_t kNormalizerAttributes[] = {
    EVA_POSITION,      EVA_NORMAL,        EVA_TANGENT0,      EVA_TANGENT0 + 1,  EVA_TANGENT0 + 2,
    EVA_TANGENT0 + 3,  EVA_BINORMAL0,     EVA_BINORMAL0 + 1, EVA_BINORMAL0 + 2, EVA_BINORMAL0 + 3,
    EVA_COLOR0,        EVA_COLOR1,        EVA_TEXCOORD0,     EVA_TEXCOORD0 + 1, EVA_TEXCOORD0 + 2,
    EVA_TEXCOORD0 + 3, EVA_TEXCOORD0 + 4, EVA_TEXCOORD0 + 5, EVA_TEXCOORD0 + 6, EVA_TEXCOORD0 + 7,
    EVA_SKIN_WEIGHTS,  EVA_SKIN_INDICES};

// The scale that turns a stored component of the value type into [-1, 1] or [0, 1].
float getNormalizer(uint32_t valueType) {
    // A shader multiplies the raw component by this factor: an unsigned byte of 255 gives 1. As
    // floats, the two 32-bit divisors round up to 2^31 and 2^32. Types not listed, such as floats,
    // get 1 and pass unchanged.
    switch (valueType) {
    case EVAVT_BYTE:
        return 1.0f / 127.0f;
    case EVAVT_UBYTE:
        return 1.0f / 255.0f;
    case EVAVT_SHORT:
        return 1.0f / 32767.0f;
    case EVAVT_USHORT:
        return 1.0f / 65535.0f;
    case EVAVT_INT:
        return 1.0f / 2147483647.0f;
    case EVAVT_UINT:
        return 1.0f / 4294967295.0f;
    default:
        return 1.0f;
    }
}

// The 3x3 part of the matrix applied to the vector, w = 0.
void rotate(const core::matrix4& m, const float* v, float (&out)[4]) {
    // Matrices are column-major, so row r is at r, 4 + r and 8 + r. The output must not overlap
    // the input, which is still read after the first component is written.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2];
    out[3] = 0;
}

// Treats the vector as a point with w = 1, so the translation in elements 12 to 14 applies. The
// resulting w comes from the bottom row and is not divided out.
void transformPoint(const core::matrix4& m, const float* v, float (&out)[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r];
}

} // namespace

// Streams and attribute map may both be null. getDecode then finds nothing, and values are
// uploaded without any correction for encoded vertices.
CGLSLParameterCommit::CGLSLParameterCommit(CProgrammableGLDriver& driver, const CGLSLShader& shader,
                                           const CVertexStreams* streams, const uint8_t* attributeMap)
    : driver_(driver), shader_(shader), streams_(streams), attributeMap_(attributeMap) {}

// Splits an index into stage and entry, and gives null when the shader has no such entry. The
// stage bit must be a single bit, because subtracting one from it makes the mask: with a bit of
// 0x8000, index 0x8003 means entry 3 of stage 1.
const SShaderParameterDef* CGLSLParameterCommit::shaderParameter(uint16_t index, uint32_t stageBit) const {
    const uint32_t stage = (index & stageBit) ? 1 : 0;
    const uint16_t entry = index & static_cast<uint16_t>(stageBit - 1);
    return entry < shader_.getParameterCount(stage) ? &shader_.getParameters(stage)[entry] : nullptr;
}

// Commits the bindings from first up to but not including last, and returns the unit after the
// last one used. A material without a renderer has no parameter definitions, so the unit comes
// back unchanged. A binding that can't be resolved on either side is skipped and its uniform keeps
// its earlier value.
uint16_t CGLSLParameterCommit::commitMaterial(const CMaterial& material, const SShaderParameterBinding* first,
                                              const SShaderParameterBinding* last, uint16_t unit) {
    const CMaterialRenderer* renderer = material.getRenderer();
    if (!renderer) return unit;
    for (const SShaderParameterBinding* binding = first; binding < last; ++binding) {
        const SShaderParameterDef* target =
            shaderParameter(binding->getShaderIndex(), SShaderParameterBinding::kFragmentStageBit);
        if (!target || target->ValueType == ESPVT_NONE) continue;
        const SShaderParameterDef* source = renderer->getParameterDef(binding->getParameterID());
        if (!source) continue;
        SShaderParameterDef bounded = *target;
        // A shader array of 8 fed from a stored array of 4 uploads 4 elements; the other uniforms
        // stay as they were.
        bounded.ArraySize = std::min(target->ArraySize, source->ArraySize);
        // Index means two things here: in the source it is a byte offset into the material's
        // values, in the target the uniform's location.
        upload(bounded, source->ValueType, material.getValues() + source->Index, unit);
    }
    return unit;
}

uint16_t CGLSLParameterCommit::commitGlobals(const SShaderParameterBinding* first,
                                             const SShaderParameterBinding* last, uint16_t unit) {
    const CGlobalMaterialParameterManager& globals = driver_.getGlobalMaterialParameters();
    // Uploads work on a copy: binding a texture may load it, which the values' lock must not span.
    CGlobalValueCopy& value = driver_.globalValue_;
    for (const SShaderParameterBinding* binding = first; binding < last; ++binding) {
        const SShaderParameterDef* target =
            shaderParameter(binding->getShaderIndex(), SShaderParameterBinding::kFragmentStageBit);
        if (!target || target->ValueType == ESPVT_NONE) continue;
        // A global that can't be copied is skipped, which leaves its uniform untouched.
        if (!globals.copyValue(binding->getParameterID() & kIndexMask, value)) continue;
        SShaderParameterDef bounded = *target;
        bounded.ArraySize = std::min(target->ArraySize, value.getDef().ArraySize);
        upload(bounded, value.getDef().ValueType, value.getData(), unit);
    }
    // Copying no parameter empties the copy: no hold on a texture or light outlives the draw.
    globals.copyValue(CGlobalMaterialParameterManager::kNoParameter, value);
    return unit;
}

// Array sizes above the stored count were cut to it by the caller, so every read stays inside the value.
void CGLSLParameterCommit::upload(const SShaderParameterDef& target, uint8_t sourceValueType,
                                  const uint8_t* data, uint16_t& unit) {
    // The glUniform calls act on the program in use, so this shader's program must be current
    // before any commit.
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    const GLsizei count = target.ArraySize;
    const auto* ints = reinterpret_cast<const GLint*>(data);
    const auto* floats = reinterpret_cast<const GLfloat*>(data);
    // Relies on the three texture coordinate types being neighbours, with the plain scale between
    // the two ends. Without streams there is nothing to correct, and the value goes up like any
    // other vector.
    const bool texCoordTransform =
        streams_ && target.Type >= ESPT_TEXCOORD_SCALE_OFFSET && target.Type <= ESPT_TEXCOORD_OFFSET;
    switch (sourceValueType) {
    case ESPVT_INT:
        gl.Uniform1iv(location, count, ints);
        break;
    case ESPVT_INT2:
        gl.Uniform2iv(location, count, ints);
        break;
    case ESPVT_INT3:
        gl.Uniform3iv(location, count, ints);
        break;
    case ESPVT_INT4:
        gl.Uniform4iv(location, count, ints);
        break;
    case ESPVT_FLOAT:
        gl.Uniform1fv(location, count, floats);
        break;
    case ESPVT_FLOAT2:
        if (texCoordTransform)
            applyTexCoordScaleOffset(target, floats, 2);
        else
            gl.Uniform2fv(location, count, floats);
        break;
    case ESPVT_FLOAT3:
        if (texCoordTransform)
            applyTexCoordScaleOffset(target, floats, 3);
        else if (target.ValueType == ESPVT_FLOAT2)
            gl.Uniform2fv(location, 1, floats);
        else
            gl.Uniform3fv(location, count, floats);
        break;
    case ESPVT_FLOAT4:
    case ESPVT_COLORF:
        gl.Uniform4fv(location, count, floats);
        break;
    case ESPVT_FLOAT4X4:
        uploadMatrix(target, data);
        break;
    case ESPVT_SAMPLER1D:
    case ESPVT_SAMPLER2D:
    case ESPVT_SAMPLER3D:
    case ESPVT_SAMPLERCUBE:
    case ESPVT_SAMPLERRECT: {
        // Turns the sampler value type into a zero-based texture type by its distance from
        // SAMPLER1D, so the order of the sampler types matters.
        const uint32_t textureType = sourceValueType - ESPVT_SAMPLER1D;
        // Types derived from a texture, such as its size, describe one texture, so only the first
        // stored pointer is used.
        if (isTextureDerivedParameterType(target.Type)) {
            uploadTexture(target, readValue<ITexture*>(data), textureType, unit);
            break;
        }
        // Each element binds its own texture to the next unit; an array gets the units in order.
        const uint32_t elements = std::min<uint32_t>(target.ArraySize, kMaxSamplerArray);
        if (elements == 1) {
            uploadTexture(target, readValue<ITexture*>(data), textureType, unit);
            break;
        }
        if (elements == 0) break;
        GLint units[kMaxSamplerArray];
        SShaderParameterDef element = target;
        element.Index = kNoLocation; // the array's units are set below, all at once
        for (uint32_t k = 0; k < elements; ++k) {
            // Noted before the call, because uploadTexture moves unit on. Three textures starting
            // at unit 3 are recorded as 3, 4 and 5, and unit ends at 6.
            units[k] = unit;
            uploadTexture(element, readValue<ITexture*>(data, k), textureType, unit);
        }
        gl.Uniform1iv(location, static_cast<GLsizei>(elements), units);
        break;
    }
    case ESPVT_COLOR: {
        // Each element is its own stored colour.
        const uint32_t elements = std::min<uint32_t>(target.ArraySize, kMaxColorArray);
        // Large enough for the capped element count, so no heap memory is needed: 256 colours take
        // 1024 floats, or 4 KB of stack.
        GLfloat values[4 * kMaxColorArray];
        for (uint32_t k = 0; k < elements; ++k) {
            const SColor color = readValue<SColor>(data, k);
            const GLfloat components[4] = {color.r * kColorScale, color.g * kColorScale,
                                           color.b * kColorScale, color.a * kColorScale};
            std::copy(components, components + 4, values + 4 * k);
        }
        gl.Uniform4fv(location, static_cast<GLsizei>(elements), values);
        break;
    }
    case ESPVT_LIGHT:
        commitLight(target, readValue<CLight*>(data));
        break;
    default:
        break;
    }
}

// Matrices are stored as pointers, and a null one stands for the identity. Single matrices are the
// only ones corrected for encoded texture coordinates.
void CGLSLParameterCommit::uploadMatrix(const SShaderParameterDef& target, const uint8_t* data) {
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    const core::matrix4 identity;
    // An array cut to zero elements must not read a pointer from the data; GL accepts a count of
    // zero and changes nothing.
    if (target.ArraySize == 0) {
        gl.UniformMatrix4fv(location, 0, GL_FALSE, identity.pointer());
        return;
    }
    if (target.ArraySize == 1) {
        const core::matrix4* stored = readValue<const core::matrix4*>(data);
        core::matrix4 matrix = stored ? *stored : identity;
        const SDecodeRecord* decode =
            target.Type == ESPT_TEXTURE_MATRIX && streams_ ? getDecode(target.SubID) : nullptr;
        if (decode) {
            // The texture matrix applied after the coordinates' own decode.
            const core::matrix4 m = matrix;
            matrix[12] = m[12] + m[0] * decode->offset.X + m[4] * decode->offset.Y;
            matrix[13] = m[13] + m[1] * decode->offset.X + m[5] * decode->offset.Y;
            matrix[0] = m[0] * decode->scale.X;
            matrix[1] = m[1] * decode->scale.X;
            matrix[4] = m[4] * decode->scale.Y;
            matrix[5] = m[5] * decode->scale.Y;
        }
        gl.UniformMatrix4fv(location, 1, GL_FALSE, matrix.pointer());
        return;
    }
    // The stored pointers lead to matrices in different places, while GL wants one contiguous
    // block, so they are gathered here. If no memory is available, the uniform keeps its old
    // values.
    core::CScopedProcessBuffer block(size_t(target.ArraySize) * kMatrixFloats * sizeof(float));
    auto* matrices = static_cast<float*>(block.get());
    if (!matrices) return;
    for (uint32_t k = 0; k < target.ArraySize; ++k) {
        const core::matrix4* stored = readValue<const core::matrix4*>(data, k);
        std::memcpy(matrices + k * kMatrixFloats, (stored ? *stored : identity).pointer(),
                    kMatrixFloats * sizeof(float));
    }
    // The transpose argument must be GL_FALSE in ES 2.0; the matrices are already column-major.
    gl.UniformMatrix4fv(location, target.ArraySize, GL_FALSE, matrices);
}

// Uploads either a property of the texture or the texture itself, depending on the target's type.
// Only the sampler cases go through bindSampler and can advance unit; properties such as size or
// bias use none.
void CGLSLParameterCommit::uploadTexture(const SShaderParameterDef& target, ITexture* stored,
                                         uint32_t textureType, uint16_t& unit) {
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    boost::intrusive_ptr<ITexture> texture(stored);
    // A missing texture and one that failed to bind get different defaults. The argument is
    // evaluated before the assignment, so it still sees the original pointer.
    if (!texture || (texture->getFlags() & ETF_BIND_FAILED))
        texture = driver_.getTextureManager().getDefaultTexture(texture ? EDT_BIND_FAILED : EDT_NOT_FOUND,
                                                                textureType);
    if (!texture) return;
    float scale[3] = {1, 1, 1};
    float offset[3] = {0, 0, 0};
    const float size[3] = {float(texture->getWidth()), float(texture->getHeight()),
                           float(texture->getDepth())};
    const float inverse[3] = {1.0f / size[0], 1.0f / size[1], 1.0f / size[2]};
    const bool volume = texture->getType() == ETT_3D;
    switch (target.Type) {
    case ESPT_TEXTURE_BIAS:
        gl.Uniform1f(location, texture->getLODBias());
        break;
    case ESPT_TEXTURE_SIZE:
        // Only volume textures have a meaningful depth, so the shader must declare a vec3 for them
        // and a vec2 for the others.
        volume ? gl.Uniform3fv(location, 1, size) : gl.Uniform2fv(location, 1, size);
        break;
    case ESPT_TEXTURE_SIZE_INV:
        volume ? gl.Uniform3fv(location, 1, inverse) : gl.Uniform2fv(location, 1, inverse);
        break;
    case ESPT_TEXTURE_SIZE_PLUS_INV: {
        const float value[4] = {size[0], size[1], inverse[0], inverse[1]};
        gl.Uniform4fv(location, 1, value);
        break;
    }
    case ESPT_TEXTURE_WIDTH:
    case ESPT_TEXTURE_WIDTH_INV:
    case ESPT_TEXTURE_HEIGHT:
    case ESPT_TEXTURE_HEIGHT_INV:
    case ESPT_TEXTURE_DEPTH:
    case ESPT_TEXTURE_DEPTH_INV: {
        // The six types alternate between a size and its inverse, in the order width, height,
        // depth. HEIGHT_INV is step 3, which is odd and halves to 1, so it reads inverse[1].
        const uint32_t step = target.Type - ESPT_TEXTURE_WIDTH;
        gl.Uniform1f(location, (step & 1) ? inverse[step / 2] : size[step / 2]);
        break;
    }
    case ESPT_TEXTURE_ALPHA: {
        ITexture* alpha = texture->getAlphaTexture();
        // A texture without a separate alpha texture is bound itself, so the sampler still has
        // something to read.
        unit = bindSampler(target, alpha ? alpha : texture.get(), unit);
        break;
    }
    case ESPT_TEXTURE_ALPHA_CHANNEL:
        gl.Uniform1i(location, static_cast<GLint>(texture->getAlphaChannel()));
        break;
    case ESPT_TEXTURE_ALPHA_CHANNEL_MASK: {
        float mask[4] = {0, 0, 0, 0};
        const uint32_t channel = texture->getAlphaChannel();
        // The mask lets a shader pick the alpha channel with a dot product: channel 3 gives (0, 0,
        // 0, 1). A channel of 4 or more leaves the mask all zero.
        if (channel < 4) mask[channel] = 1;
        gl.Uniform4fv(location, 1, mask);
        break;
    }
    case ESPT_TEXTURE_OFFSET:
    case ESPT_TEXTURE_SCALE:
        texture->getTexCoordScaleOffset(scale, offset);
        gl.Uniform3fv(location, 1, target.Type == ESPT_TEXTURE_OFFSET ? offset : scale);
        break;
    case ESPT_TEXTURE_SCALE_OFFSET: {
        texture->getTexCoordScaleOffset(scale, offset);
        const float value[4] = {scale[0], scale[1], offset[0], offset[1]};
        gl.Uniform4fv(location, 1, value);
        break;
    }
    default:
        // Other types are treated as plain samplers, which includes the elements of sampler
        // arrays.
        unit = bindSampler(target, texture.get(), unit);
        break;
    }
}

// Binds the texture to the given unit and returns the next one. The local handle holds a reference
// while the texture is prepared. If it is null afterwards, the unit is returned unused and the
// uniform isn't set.
uint16_t CGLSLParameterCommit::bindSampler(const SShaderParameterDef& target, ITexture* texture,
                                           uint16_t unit) {
    boost::intrusive_ptr<ITexture> handle(texture);
    driver_.getTextureManager().prepareForBinding(handle);
    if (!handle) return unit;
    // A texture with a master is not bound itself; the master takes its place, and the type passed
    // to the driver is the master's too.
    const ITexture* bound = handle->getMaster() ? handle->getMaster() : handle.get();
    driver_.setTexture(unit, bound, bound->getType());
    if (target.Index != kNoLocation) driver_.gl().Uniform1i(static_cast<GLint>(target.Index), unit);
    return static_cast<uint16_t>(unit + 1);
}

// Writes nothing unless the uniform is a vec4 or vec3, so callers can prepare four floats and let
// the shader's declaration decide how many are used.
void CGLSLParameterCommit::uploadVector(const SShaderParameterDef& target, const float* value) {
    const GLint location = static_cast<GLint>(target.Index);
    if (target.ValueType == ESPVT_FLOAT4)
        driver_.gl().Uniform4fv(location, 1, value);
    else if (target.ValueType == ESPVT_FLOAT3)
        driver_.gl().Uniform3fv(location, 1, value);
}

void CGLSLParameterCommit::commitLight(const SShaderParameterDef& target, CLight* light) {
    if (!light || !isLightSubtype(target.Type)) return;
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    const core::matrix4& transformation = light->getTransformation();
    // Column 2 of the light's transformation is its direction and column 3 its position; each
    // starts four floats after the one before.
    const float* direction = transformation.pointer() + 8;
    const float* position = transformation.pointer() + 12;
    const bool directional = light->Type == ELK_DIRECTIONAL;
    float value[4] = {0, 0, 0, 0};
    switch (target.Type) {
    case ESPT_LIGHT_POSITION:
    case ESPT_LIGHT_DIRECTION: {
        // A directional light has no position, so a request for one yields its direction. The
        // fourth component tells the shader which it got: 0 for a direction, 1 for a point.
        const bool useDirection = directional || target.Type == ESPT_LIGHT_DIRECTION;
        std::copy(useDirection ? direction : position, (useDirection ? direction : position) + 3, value);
        value[3] = useDirection ? 0.0f : 1.0f;
        uploadVector(target, value);
        break;
    }
    case ESPT_LIGHT_POSITION_IN_OBJECT_SPACE:
    case ESPT_LIGHT_DIRECTION_IN_OBJECT_SPACE: {
        const core::matrix4& inverseWorld = driver_.getAutomaticMatrix(ESPT_MODEL_MATRIX_INVERSE);
        // For a directional light both types give the direction in object space, turned without
        // translation and with w = 0.
        if (directional) {
            rotate(inverseWorld, direction, value);
        } else {
            transformPoint(inverseWorld, position, value);
            if (target.Type == ESPT_LIGHT_DIRECTION_IN_OBJECT_SPACE) {
                const float length = std::sqrt(value[0] * value[0] + value[1] * value[1] +
                                               value[2] * value[2] + value[3] * value[3]);
                if (length != 0)
                    for (float& component : value)
                        component /= length;
            }
        }
        uploadVector(target, value);
        break;
    }
    case ESPT_LIGHT_ATTENUATION: {
        const float attenuation[3] = {light->Attenuation.X, light->Attenuation.Y, light->Attenuation.Z};
        gl.Uniform3fv(location, 1, attenuation);
        break;
    }
    case ESPT_LIGHT_INTENSITY:
        gl.Uniform1f(location, light->Intensity);
        break;
    case ESPT_LIGHT_AMBIENT_COLOR:
    case ESPT_LIGHT_DIFFUSE_COLOR:
    case ESPT_LIGHT_SPECULAR_COLOR:
    case ESPT_PREMULTIPLIED_LIGHT_AMBIENT_COLOR:
    case ESPT_PREMULTIPLIED_LIGHT_DIFFUSE_COLOR:
    case ESPT_PREMULTIPLIED_LIGHT_SPECULAR_COLOR: {
        const bool premultiplied = target.Type >= ESPT_PREMULTIPLIED_LIGHT_AMBIENT_COLOR;
        // The colours are ordered ambient, diffuse, specular in both type groups, so the distance
        // from the group's first type selects one.
        const uint32_t which =
            target.Type - (premultiplied ? ESPT_PREMULTIPLIED_LIGHT_AMBIENT_COLOR : ESPT_LIGHT_AMBIENT_COLOR);
        const SColorf& color = which == 0   ? light->AmbientColor
                               : which == 1 ? light->DiffuseColor
                                            : light->SpecularColor;
        // Intensity scales alpha as well as the colour: at intensity 2, a component of 0.25 is
        // uploaded as 0.5.
        const float factor = premultiplied ? light->Intensity : 1.0f;
        const float colour[4] = {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
        uploadVector(target, colour);
        break;
    }
    case ESPT_LIGHT_SPOT_EXPONENT:
        gl.Uniform1f(location, light->falloff());
        break;
    case ESPT_LIGHT_SPOT_CUTOFF:
        gl.Uniform1f(location, light->OuterConeAngle);
        break;
    case ESPT_LIGHT_ATENUATION_LOOKUPTABLE:
    case ESPT_LIGHT_SPOTLIGHT_LOOKUPTABLE: {
        const bool attenuation = target.Type == ESPT_LIGHT_ATENUATION_LOOKUPTABLE;
        // A stale table is rebuilt before it is fetched below, so the draw sees the light's
        // current settings.
        if (attenuation && (light->Flags & CLight::ELF_ATTENUATION_STALE))
            light->refreshAttenuationTexture(driver_);
        if (!attenuation && (light->Flags & CLight::ELF_LOOKUP_STALE)) light->refreshLookupTexture(driver_);
        const ITexture* table =
            (attenuation ? light->getAttenuationTexture() : light->getLookupTexture()).get();
        // The table's unit is fixed in the parameter, not taken from the running count.
        if (table) driver_.setTexture(target.SubID, table, table->getType());
        gl.Uniform1i(location, target.SubID);
        break;
    }
    default:
        break;
    }
}

// Goes from attribute to stream index through the map, then asks the streams whether that stream's
// attribute is encoded. Null means no correction, and covers missing streams, an unmapped
// attribute and an index past the last stream. The record is borrowed and must not be freed.
const SDecodeRecord* CGLSLParameterCommit::getDecode(uint32_t attribute) const {
    if (!streams_ || !attributeMap_ || attribute >= EVA_COUNT) return nullptr;
    const uint8_t index = attributeMap_[attribute];
    if (index == kNoStream || index >= streams_->getStreamCount()) return nullptr;
    const uint32_t streamAttribute = streams_->begin()[index].attribute;
    return streams_->isDecoded(streamAttribute) ? &streams_->getDecode(streamAttribute) : nullptr;
}

// Folds the vertex decode into a stored texture coordinate scale or offset. Applying s and o to a
// decoded coordinate q * ds + d gives q * (s * ds) + (s * d + o), so the offset needs the scale as
// well. With s = 2, ds = 0.5, d = 0.1 and o = 0.3, the shader receives scale 1 and offset 0.5.
void CGLSLParameterCommit::applyTexCoordScaleOffset(const SShaderParameterDef& target, const float* value,
                                                    uint32_t components) {
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    const SDecodeRecord* decode = getDecode(target.SubID);
    // The third value is read only when three components are stored; the data may end after two.
    float corrected[3] = {value[0], value[1], components > 2 ? value[2] : 0.0f};
    if (decode) {
        const float scale[3] = {decode->scale.X, decode->scale.Y, decode->scale.Z};
        const float offset[3] = {decode->offset.X, decode->offset.Y, decode->offset.Z};
        const uint32_t attribute = target.SubID;
        if (target.Type == ESPT_TEXCOORD_SCALE) {
            // Remembers the scale as the material gave it, not the corrected one, because the
            // offset formula needs the plain factor.
            std::copy(value, value + components, scales_[attribute]);
            scaleSeen_ |= 1u << attribute;
            for (uint32_t c = 0; c < components; ++c)
                corrected[c] = value[c] * scale[c];
        } else if (target.Type == ESPT_TEXCOORD_OFFSET) {
            // If no scale was committed for this attribute, its factor counts as 1 and the decode
            // offset is added as it is.
            const float* committedScale = (scaleSeen_ >> attribute & 1) ? scales_[attribute] : nullptr;
            for (uint32_t c = 0; c < components; ++c)
                corrected[c] = value[c] + (committedScale ? committedScale[c] * offset[c] : offset[c]);
        }
    }
    if (components == 2)
        gl.Uniform2fv(location, 1, corrected);
    else
        gl.Uniform3fv(location, 1, corrected);
}

// Commits the automatic parameters between first and last. Each ID carries its stage in one bit
// and its entry in the low bits; an entry outside the shader's list is skipped. Encoded positions
// are handled by changing the world matrix, so that matrices derived from it decode them without
// work in the shader.
void CGLSLParameterCommit::commitAutomatic(const SAutomaticParameterID* first,
                                           const SAutomaticParameterID* last) {
    const core::matrix4& plainWorld = driver_.getTransform(ETS_WORLD);
    const SDecodeRecord* position = getDecode(EVA_POSITION);
    if (position) {
        // The world matrix takes the positions' decode for the draw.
        core::matrix4& world = driver_.world_;
        // The translation needs the original columns, so the reads use this copy. For an identity
        // world, scale 2 and offset 10 on x, a stored 3 comes out as 3 * 2 + 10 = 16.
        const core::matrix4 w = world;
        const float offset[3] = {position->offset.X, position->offset.Y, position->offset.Z};
        const float scale[3] = {position->scale.X, position->scale.Y, position->scale.Z};
        for (int r = 0; r < 3; ++r)
            world[12 + r] = w[12 + r] + w[r] * offset[0] + w[4 + r] * offset[1] + w[8 + r] * offset[2];
        for (int column = 0; column < 3; ++column)
            for (int r = 0; r < 3; ++r)
                world[4 * column + r] = w[4 * column + r] * scale[column];
        // Matrices derived from the world may already be cached, so they are marked for
        // recalculation before any parameter reads them.
        driver_.markDirty(CProgrammableGLDriver::kWorldDependents);
    }
    for (const SAutomaticParameterID* id = first; id < last; ++id) {
        const uint32_t stage = (id->Value & SAutomaticParameterID::kFragmentStageBit) ? 1 : 0;
        const uint16_t entry = id->Value & kAutomaticIndexMask;
        if (entry < shader_.getParameterCount(stage))
            commitAutomaticValue(shader_.getParameters(stage)[entry]);
    }
    if (position) {
        driver_.world_ = plainWorld;
        driver_.markDirty(CProgrammableGLDriver::kWorldDependents);
    }
}

// Handles the three contiguous type ranges first, then single types. Several cases check the
// uniform's declared type and upload nothing if it doesn't fit, since GL would reject the call.
void CGLSLParameterCommit::commitAutomaticValue(const SShaderParameterDef& target) {
    const auto& gl = driver_.gl();
    const GLint location = static_cast<GLint>(target.Index);
    const uint8_t type = target.Type;
    const uint8_t valueType = target.ValueType;
    if (type >= ESPT_MODEL_MATRIX && type <= ESPT_PROJECTION_MATRIX_INVERSE_TRANSPOSE) {
        gl.UniformMatrix4fv(location, 1, GL_FALSE, driver_.getAutomaticMatrix(type).pointer());
        return;
    }
    if (type >= ESPT_POSITION_VERTEX_ATTRIBUTE_NORMALIZER &&
        type <= ESPT_SKIN_INDICES_VERTEX_ATTRIBUTE_NORMALIZER) {
        // The attribute table is indexed by distance from the position normalizer, so it must
        // follow the order of these types.
        const SVertexStream* stream =
            streams_
                ? streams_->getStream(kNormalizerAttributes[type - ESPT_POSITION_VERTEX_ATTRIBUTE_NORMALIZER])
                : nullptr;
        // A stream without a buffer counts as absent, and the factor of 1 leaves the value alone.
        gl.Uniform1f(location, stream && stream->buffer ? getNormalizer(stream->valueType) : 1.0f);
        return;
    }
    if (type >= ESPT_IRRADIANCE_CAR && type <= ESPT_IRRADIANCE_SPECULAR_INTENSITY) {
        // Once per commit: the node drawn may differ from the last commit's.
        if (!irradianceFresh_) {
            driver_.updateIrradiance();
            irradianceFresh_ = true;
        }
        const uint32_t group = type - ESPT_IRRADIANCE_CAR;
        const float* values = driver_.irradiance_.data();
        // Groups 0 to 5 take four floats each, 24 in all, and later groups take three. Group 7
        // therefore starts at 24 + 3 * 1 = 27.
        if (group < kIrradianceFourGroups)
            gl.Uniform4fv(location, 1, values + 4 * group);
        else
            gl.Uniform3fv(location, 1,
                          values + 4 * kIrradianceFourGroups + 3 * (group - kIrradianceFourGroups));
        return;
    }
    switch (type) {
    case ESPT_CAMERA_NEAR_AND_FAR: {
        const core::matrix4& p = driver_.getTransform(ETS_PROJECTION);
        // Recovers the clip distances from an OpenGL perspective matrix. Near 1 and far 3 give
        // p[10] = -2 and p[14] = -3, so the results are -3 / -3 = 1 and -3 / -1 = 3.
        const float values[2] = {p[14] / (p[10] - 1.0f), p[14] / (p[10] + 1.0f)};
        if (valueType == ESPVT_INT2) {
            const GLint truncated[2] = {static_cast<GLint>(values[0]), static_cast<GLint>(values[1])};
            gl.Uniform2iv(location, 1, truncated);
        } else if (valueType == ESPVT_FLOAT2) {
            gl.Uniform2fv(location, 1, values);
        }
        break;
    }
    case ESPT_EYE_POSITION:
    case ESPT_EYE_POSITION_IN_OBJECT_SPACE: {
        // The translation column of an inverse view matrix is the eye's position: in world space
        // from the inverse view, in object space from the inverse model-view.
        const core::matrix4& m = driver_.getAutomaticMatrix(
            type == ESPT_EYE_POSITION ? ESPT_VIEW_MATRIX_INVERSE : ESPT_MODEL_VIEW_INVERSE);
        if (valueType == ESPVT_FLOAT4)
            gl.Uniform4fv(location, 1, m.pointer() + 12);
        else
            gl.Uniform3fv(location, 1, m.pointer() + 12);
        break;
    }
    case ESPT_VIEWPORT:
    case ESPT_VIEWPORT_DIMENSIONS:
    case ESPT_VIEWPORT_DIMENSIONS_INVERSE: {
        const IRenderTarget* targetNow = driver_.getCurrentRenderTarget();
        const core::dimension2d<int32_t> size = driver_.getCurrentRenderTargetSize();
        // Without a render target the viewport covers the whole current surface, starting at 0, 0.
        const core::recti viewport =
            targetNow ? targetNow->getViewport() : core::recti(0, 0, size.Width, size.Height);
        const GLint rect[4] = {viewport.UpperLeftCorner.X, viewport.UpperLeftCorner.Y, viewport.getWidth(),
                               viewport.getHeight()};
        const GLfloat rectf[4] = {float(rect[0]), float(rect[1]), float(rect[2]), float(rect[3])};
        if (type == ESPT_VIEWPORT) {
            if (valueType == ESPVT_INT4) gl.Uniform4iv(location, 1, rect);
            if (valueType == ESPVT_FLOAT4) gl.Uniform4fv(location, 1, rectf);
        } else if (type == ESPT_VIEWPORT_DIMENSIONS) {
            // Skips x and y: width and height are the last two of the four values.
            if (valueType == ESPVT_INT2) gl.Uniform2iv(location, 1, rect + 2);
            if (valueType == ESPVT_FLOAT2) gl.Uniform2fv(location, 1, rectf + 2);
        } else if (valueType == ESPVT_FLOAT2) {
            const GLfloat inverse[2] = {1.0f / rectf[2], 1.0f / rectf[3]};
            gl.Uniform2fv(location, 1, inverse);
        }
        break;
    }
    case ESPT_POINT_SIZE:
        gl.Uniform1f(location, driver_.appliedPassState_.PointSize);
        break;
    case ESPT_TIME: {
        CDeviceStub* device = driver_.getDevice();
        const uint32_t now = device && device->getTimer() ? device->getTimer()->getTime() : 0;
        // An integer uniform gets the timer's count as it is, a float gets it divided by 1000:
        // 1500 becomes 1.5. Without a device or timer both are 0.
        if (valueType == ESPVT_INT) {
            const GLint value = static_cast<GLint>(now);
            gl.Uniform1iv(location, 1, &value);
        } else if (valueType == ESPVT_FLOAT) {
            gl.Uniform1f(location, static_cast<float>(now) / 1000.0f);
        }
        break;
    }
    case ESPT_TEXCOORD_SCALE_OFFSET:
    case ESPT_TEXCOORD_SCALE:
    case ESPT_TEXCOORD_OFFSET: {
        const SDecodeRecord* decode = getDecode(target.SubID);
        // Without a decode the shader gets scale 1 and offset 0, so its formula works the same for
        // plain and encoded coordinates.
        const SDecodeRecord identity{{1, 1, 1}, {0, 0, 0}};
        const SDecodeRecord& used = decode ? *decode : identity;
        if (type == ESPT_TEXCOORD_SCALE_OFFSET) {
            const float value[4] = {used.scale.X, used.scale.Y, used.offset.X, used.offset.Y};
            gl.Uniform4fv(location, 1, value);
            break;
        }
        const core::vector3df& v = type == ESPT_TEXCOORD_SCALE ? used.scale : used.offset;
        const float value[3] = {v.X, v.Y, v.Z};
        // A vec2 takes x and y from the front of the same array, so z is dropped.
        if (valueType == ESPVT_FLOAT2)
            gl.Uniform2fv(location, 1, value);
        else
            gl.Uniform3fv(location, 1, value);
        break;
    }
    default:
        break;
    }
}

} // namespace video
} // namespace lumora
