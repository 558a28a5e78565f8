#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/ShaderParameters.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

class IVideoDriver;
class CDriverBinding;

// The driver-independent face of a shader: its name and id in the driver's shader manager, the vertex
// attributes it reads, its parameter definitions in two stages (each stage lists its automatic
// parameters first, the driver's to fill, then the bindable ones) and two flags: whether its fragment
// stage discards and whether passes drawn with it belong to the second solid list. The subclass that
// builds the definitions owns their storage.
class IShader : public virtual IReferenceCounted {
public:
    static constexpr uint32_t kStageCount = 2;
    static constexpr uint16_t kNoIndex = 0xFFFF;
    static constexpr uint8_t kNoLightIndex = 255;

    IShader(uint16_t id, const char* name, IVideoDriver* driver);

    // "Name", the vertex attributes, "VertexAttributeMask", both stages with their parameters and
    // "HasDiscard".
    virtual void serializeAttributes(io::IAttributes* out) const;
    // Refills the existing definitions in place (nothing is allocated) and renames the shader.
    virtual void deserializeAttributes(io::IAttributes* in);
    // Releases the device objects of the shader.
    virtual void unload() = 0;

    IVideoDriver* getDriver() const { return driver_; }
    const std::string& getName() const { return name_; }
    uint16_t getID() const { return id_; }

    const SShaderParameterDef* getParameters(uint32_t stage) const;
    uint16_t getParameterCount(uint32_t stage) const;
    uint16_t getAutomaticParameterCount(uint32_t stage) const;
    uint16_t getBindableParameterCount(uint32_t stage) const;
    const SShaderVertexAttributeDef* getVertexAttributes() const { return attributes_; }
    uint8_t getAttributeCount() const { return attributeCount_; }
    // Per vertex attribute, the parameter definitions tied to it.
    const uint16_t* getAttributeLinks() const { return attributeLinks_; }
    uint32_t getVertexAttributeMask() const { return vertexAttributeMask_; }
    uint8_t getLowestLightIndex() const { return lowestLightIndex_; }
    bool isValid() const { return valid_ != 0; }
    bool hasDiscard() const { return hasDiscard_ != 0; }
    bool isSecondSolid() const { return secondSolid_ != 0; }
    bool hasPerInstanceParameters() const;

    // The first definition of the stage from the first index on with the type; kNoIndex when none.
    uint16_t getParameterIndex(uint8_t type, uint32_t stage, uint16_t first) const;
    // The same by name, compared as interned strings; a name never interned is never a parameter.
    uint16_t getParameterIndexByName(const char* name, uint32_t stage, uint16_t first) const;

    // Gives a parameter whose meaning a renderer binding makes precise its new type (extra and flags
    // cleared); its value type, array size, index and sub id stay.
    void specializeParameter(uint32_t stage, uint16_t index, uint8_t type);

    // The binding its driver's shader manager keeps for it, made on first request; null when the
    // shader is not in that manager.
    boost::intrusive_ptr<CDriverBinding> getDriverBinding() const;

protected:
    // Definitions of one stage: the first automaticCount of count are automatic.
    void setStage(uint32_t stage, SShaderParameterDef* parameters, uint16_t automaticCount, uint16_t count);
    // The vertex attribute definitions; the mask follows their types.
    void setVertexAttributes(SShaderVertexAttributeDef* attributes, uint8_t count, const uint16_t* links);
    void setValid(bool valid) { valid_ = valid ? 1 : 0; }
    void setHasDiscard(bool discard) { hasDiscard_ = discard ? 1 : 0; }
    void setSecondSolid(bool secondSolid) { secondSolid_ = secondSolid ? 1 : 0; }
    void setVertexAttributeMask(uint32_t mask) { vertexAttributeMask_ = mask; }

private:
    struct SStage {
        SShaderParameterDef* parameters = nullptr;
        uint16_t automaticCount = 0;
        uint16_t count = 0;
    };

    void updateLowestLightIndex();
    void rebuildVertexAttributeMask();

    IVideoDriver* driver_;
    std::string name_;
    SStage stages_[kStageCount];
    SShaderVertexAttributeDef* attributes_ = nullptr;
    const uint16_t* attributeLinks_ = nullptr;
    uint32_t vertexAttributeMask_ = 0;
    uint8_t attributeCount_ = 0;
    uint8_t lowestLightIndex_ = kNoLightIndex;
    uint8_t valid_ = 1;
    uint8_t hasDiscard_ = 0;
    uint8_t secondSolid_ = 0;
    uint16_t id_;
};

// A shader without any program: what the null driver draws with, and what a manager makes for a
// name it does not know (getOrCreateShader).
class CNullShader : public IShader {
public:
    // Named: reads the position only. Empty (for deserialization): name "", id 0, no attributes.
    CNullShader(uint16_t id, const char* name, IVideoDriver* driver);
    explicit CNullShader(IVideoDriver* driver);

    void unload() override {}
};

} // namespace video
} // namespace lumora
