#pragma once

#include "lumora/video/ShaderParameters.h"
#include "lumora/video/VertexAttributes.h"

#include <cstdint>

namespace lumora {
namespace video {

class CProgrammableGLDriver;
class CGLSLShader;
class CMaterial;
class CLight;
class ITexture;
class CVertexStreams;
struct SDecodeRecord;
struct SShaderParameterBinding;
struct SAutomaticParameterID;

// One upload of values to the uniforms of the current program: material or global bindings, or the
// driver's automatic values. Texture-coordinate scales committed in one call correct the offsets that
// follow them.
class CGLSLParameterCommit {
public:
    CGLSLParameterCommit(CProgrammableGLDriver& driver, const CGLSLShader& shader,
                         const CVertexStreams* streams, const uint8_t* attributeMap);

    // Each answers the next free texture unit.
    uint16_t commitMaterial(const CMaterial& material, const SShaderParameterBinding* first,
                            const SShaderParameterBinding* last, uint16_t unit);
    uint16_t commitGlobals(const SShaderParameterBinding* first, const SShaderParameterBinding* last,
                           uint16_t unit);
    void commitAutomatic(const SAutomaticParameterID* first, const SAutomaticParameterID* last);

private:
    const SShaderParameterDef* shaderParameter(uint16_t index, uint32_t stageBit) const;
    void upload(const SShaderParameterDef& target, uint8_t sourceValueType, const uint8_t* data,
                uint16_t& unit);
    void uploadMatrix(const SShaderParameterDef& target, const uint8_t* data);
    void uploadTexture(const SShaderParameterDef& target, ITexture* texture, uint32_t textureType,
                       uint16_t& unit);
    uint16_t bindSampler(const SShaderParameterDef& target, ITexture* texture, uint16_t unit);
    void commitLight(const SShaderParameterDef& target, CLight* light);
    void applyTexCoordScaleOffset(const SShaderParameterDef& target, const float* value, uint32_t components);
    void uploadVector(const SShaderParameterDef& target, const float* value);
    // The decode record of the attribute's stream when that stream is quantized; null otherwise.
    const SDecodeRecord* getDecode(uint32_t attribute) const;
    void commitAutomaticValue(const SShaderParameterDef& target);

    CProgrammableGLDriver& driver_;
    const CGLSLShader& shader_;
    const CVertexStreams* streams_;
    const uint8_t* attributeMap_;
    float scales_[EVA_COUNT][3] = {};
    uint32_t scaleSeen_ = 0;
    bool irradianceFresh_ = false;
};

} // namespace video
} // namespace lumora
