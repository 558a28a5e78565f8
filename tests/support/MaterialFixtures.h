#pragma once

#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/material/Shader.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace testsupport {

// The parameter definitions of one shader stage, the automatic ones first.
struct SShaderStageDefs {
    uint16_t automaticCount = 0;
    std::vector<lumora::video::SShaderParameterDef> parameters;
};

// A shader with the parameter definitions a test gives.
class ShaderDouble : public lumora::video::IShader {
public:
    using SStage = SShaderStageDefs;

    ShaderDouble(uint16_t id, const char* name, lumora::video::IVideoDriver* driver, SStage stage0 = SStage(),
                 SStage stage1 = SStage(), bool secondSolid = false);

    void unload() override { ++unloads; }

    int unloads = 0;

private:
    SStage stages_[kStageCount];
};

// Builds a renderer the way the renderer manager does: parameters stored one after the other in the
// order given, techniques of passes, each pass with its shader and, when given, the binding ids of its
// bindable shader parameters (stage 0, then stage 1; 0x8000 + id for a global parameter, 0xFFFF for
// none).
class RendererBuilder {
public:
    RendererBuilder& parameter(const char* name, uint8_t type, uint8_t valueType, uint16_t arraySize = 1,
                               uint8_t flags = 0);
    RendererBuilder& technique(const char* name);
    // Without ids the pass keeps the shader's automatic parameters and binds nothing.
    RendererBuilder& pass(const boost::intrusive_ptr<lumora::video::IShader>& shader,
                          const lumora::video::detail::renderpass::SRenderState& state = {});
    RendererBuilder& pass(const boost::intrusive_ptr<lumora::video::IShader>& shader,
                          std::vector<uint16_t> bindingIds,
                          const lumora::video::detail::renderpass::SRenderState& state = {});
    boost::intrusive_ptr<lumora::video::CMaterialRenderer> build(lumora::video::IVideoDriver* driver,
                                                                 const char* name) const;

private:
    struct STechnique {
        const char* name;
        std::vector<lumora::video::SRenderPassCreation> passes;
    };

    std::vector<lumora::video::SShaderParameterDef> parameters_;
    uint32_t valueBytes_ = 0;
    std::vector<STechnique> techniques_;
    std::vector<uint16_t> bindingIds_;
};

} // namespace testsupport
