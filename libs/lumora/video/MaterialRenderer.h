#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/RenderState.h"
#include "lumora/video/ShaderParameters.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// A compiled shader as materials see it: its id and whether a pass using it belongs to the second
// solid list.
class CShader : public IReferenceCounted {
public:
    explicit CShader(uint16_t id, bool secondSolid = false) : id_(id), secondSolid_(secondSolid) {}

    uint16_t getID() const { return id_; }
    bool isSecondSolid() const { return secondSolid_; }

private:
    uint16_t id_;
    bool secondSolid_;
};

struct SRenderPass {
    detail::renderpass::SRenderState renderState;
    boost::intrusive_ptr<CShader> shader;
};

struct STechnique {
    std::string name;
    std::vector<SRenderPass> passes;
    // Batching key: the first pass's shader id in the upper half, a digest of the pass states below.
    uint32_t signature = 0;
};

// The techniques a material chooses from and the parameters every material of the renderer holds.
class CMaterialRenderer : public IReferenceCounted {
public:
    CMaterialRenderer(std::string name, std::vector<STechnique> techniques,
                      std::vector<SShaderParameterDef> parameters);

    const std::string& getName() const { return name_; }
    uint32_t getTechniqueCount() const { return static_cast<uint32_t>(techniques_.size()); }
    // Null for an index the renderer does not have.
    const STechnique* getTechnique(uint32_t index) const {
        return index < techniques_.size() ? &techniques_[index] : nullptr;
    }
    const std::vector<SShaderParameterDef>& getParameters() const { return parameters_; }
    // The id of the index-th parameter of the type, 0xFFFF when there is none.
    uint16_t getParameterIDByType(uint8_t type, uint32_t index = 0) const;

private:
    std::string name_;
    std::vector<STechnique> techniques_;
    std::vector<SShaderParameterDef> parameters_;
};

} // namespace video
} // namespace lumora
