#pragma once

#include "lumora/video/ShaderParameters.h"
#include "lumora/video/material/FixedGLShaderStates.h"
#include "lumora/video/material/Shader.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

// What the driver can do for fixed-function shaders: texture units, hardware lights and user clip
// planes. A shader builds its parameters for no more than these.
struct SFixedGLDriverLimits {
    static constexpr uint32_t kMaxTextureUnits = 8;
    static constexpr uint32_t kMaxLights = 8;
    static constexpr uint32_t kMaxClipPlanes = 6;

    uint32_t textureUnits = kMaxTextureUnits;
    uint32_t lights = kMaxLights;
    uint32_t clipPlanes = kMaxClipPlanes;
};

// A description of fixed-function pipeline state that the OpenGL ES 1.1 driver turns into state calls.
// From its two states it derives, as a compiled program would, the vertex attributes it reads and the
// parameters materials bind to it, the client arrays the driver enables and the texture units fed from
// arrays (first run of TexCoordUnits) and from coordinates computed on the CPU (second run).
class CFixedGLShader : public IShader {
public:
    static constexpr uint8_t kNoUnit = 255;
    static constexpr uint32_t kUnitCount = SFixedGLShaderFragmentState::kUnitCount;

    // Built on states the manager keeps; they are not owned and outlive the shader.
    CFixedGLShader(uint16_t id, const char* name, IVideoDriver* driver,
                   const SFixedGLShaderVertexState* vertexState,
                   const SFixedGLShaderFragmentState* fragmentState, const SFixedGLDriverLimits& limits);
    // Empty (for deserialization): name "", id 0, default states of its own, no parameters.
    CFixedGLShader(IVideoDriver* driver, const SFixedGLDriverLimits& limits);
    CFixedGLShader(const CFixedGLShader&) = delete;
    CFixedGLShader& operator=(const CFixedGLShader&) = delete;

    // The shader's attributes, then "FixedGLShader" with "VertexAttributes" and "FragmentAttributes".
    void serializeAttributes(io::IAttributes* out) const override;
    // Reading the states gives the shader states of its own and rebuilds what derives from them.
    void deserializeAttributes(io::IAttributes* in) override;
    void unload() override {}

    const SFixedGLShaderVertexState* getVertexState() const { return vertexState_; }
    const SFixedGLShaderFragmentState* getFragmentState() const { return fragmentState_; }
    // Bit 0 positions, 1 + u coordinates of unit u, 16 and up the attribute bits (normal, colours ...).
    uint32_t getClientArrayMask() const { return clientArrayMask_; }
    // Units fed from arrays in [0, SoftTexGenStart), computed ones in [SoftTexGenStart, TexCoordUnitsEnd).
    const uint8_t* getTexCoordUnits() const { return texCoordUnits_; }
    uint32_t getSoftTexGenStart() const { return softTexGenStart_; }
    uint32_t getTexCoordUnitsEnd() const { return texCoordUnitsEnd_; }

private:
    void build();

    SFixedGLDriverLimits limits_;
    SFixedGLShaderVertexState ownVertexState_;
    SFixedGLShaderFragmentState ownFragmentState_;
    const SFixedGLShaderVertexState* vertexState_;
    const SFixedGLShaderFragmentState* fragmentState_;
    uint32_t clientArrayMask_ = 0;
    uint8_t texCoordUnits_[kUnitCount];
    uint8_t softTexGenStart_ = 0;
    uint8_t texCoordUnitsEnd_ = 0;
    std::vector<SShaderVertexAttributeDef> attributes_;
    std::vector<SShaderParameterDef> parameters_;
    std::vector<uint16_t> attributeLinks_;
};

} // namespace video
} // namespace lumora
