#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/math/Color.h"
#include "lumora/math/Matrix4.h"
#include "lumora/video/RenderState.h"
#include "lumora/video/ShaderParameters.h"
#include "lumora/video/material/Shader.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace lumora {
namespace video {

class IVideoDriver;
class ITexture;
class CLight;

// One bound shader parameter: the parameter's index in its stage (bit 15 set for stage 1) in the low
// half, the material parameter id or, for a global binding, the global parameter id in the high half.
struct SShaderParameterBinding {
    static constexpr uint16_t kFragmentStageBit = 0x8000;

    uint32_t Value;

    uint16_t getShaderIndex() const { return static_cast<uint16_t>(Value); }
    uint16_t getParameterID() const { return static_cast<uint16_t>(Value >> 16); }
};

// A shader parameter the driver computes itself: its index in its stage, bit 14 set for stage 1.
struct SAutomaticParameterID {
    static constexpr uint16_t kFragmentStageBit = 0x4000;

    uint16_t Value;
};

struct SRenderPass {
    detail::renderpass::SRenderState RenderState;
    boost::intrusive_ptr<IShader> Shader;
    // One id per bindable shader parameter (stage 0, then stage 1): a material parameter id, a global
    // parameter id with bit 15 set, or 0xFFFF; null when the creation supplied none.
    const uint16_t* BindingIDs;
    // Material bindings, then texture and light bindings, then global bindings.
    const SShaderParameterBinding* Bindings;
    const SAutomaticParameterID* AutomaticParameters;
    uint16_t MaterialBindingCount;
    uint16_t TextureBindingCount;
    uint16_t AutomaticCount;
    uint8_t StateChanged; // read and cleared by the driver when it sets the material
    uint8_t KeyDirty;     // cleared when the technique key is recomputed

    uint16_t getGlobalBindingCount() const;
};

struct STechnique {
    STechnique(const core::SSharedString& name, uint8_t passCount, SRenderPass* passes)
        : Name(name), Passes(passes), PassCount(passCount) {}

    core::SSharedString Name;
    SRenderPass* Passes;
    uint8_t PassCount;
    bool Flag = true;
};

// What a renderer is made from (the material renderer manager assembles it).
struct SRenderPassCreation {
    detail::renderpass::SRenderState RenderState;
    boost::intrusive_ptr<IShader> Shader;
    // The shader parameters left to the driver; without binding ids a non-zero count keeps the
    // shader's automatic parameters.
    uint16_t UnboundCount = 0;
    // Whether the id stream holds this pass's binding ids.
    bool HasBindingIDs = false;
};

struct STechniqueCreation {
    core::SSharedString Name;
    const SRenderPassCreation* Passes = nullptr;
    uint8_t PassCount = 0;
};

struct SMaterialRendererCreation {
    const STechniqueCreation* Techniques = nullptr;
    uint8_t TechniqueCount = 0;
    const SShaderParameterDef* Parameters = nullptr;
    uint16_t ParameterCount = 0;
    uint32_t ValueBlockSize = 0;
    // The binding ids of every pass that has them, pass after pass.
    const uint16_t* BindingIDs = nullptr;
};

// The shape of a kind of material: named techniques of render passes (render state, shader and the
// binding of each shader parameter to a material parameter, a global parameter or an automatic value),
// the material parameter definitions and their default values. One block holds everything; after
// allocate only pass render states, technique keys and default values change.
class CMaterialRenderer {
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;
    static constexpr uint8_t kNoTechnique = 255;
    static constexpr uint16_t kGlobalBindingBit = 0x8000;

    // A renderer at count 1; null when memory runs out.
    static boost::intrusive_ptr<CMaterialRenderer>
    allocate(IVideoDriver* driver, uint16_t id, const char* name, const SMaterialRendererCreation& creation);

    void grab() const { referenceCount_.fetch_add(1); }
    void drop() const;
    int32_t getReferenceCount() const { return referenceCount_.load(); }

    IVideoDriver* getDriver() const { return driver_; }
    // The driver's manager forgets the renderers it leaves behind.
    void clearDriver() { driver_ = nullptr; }
    const char* getName() const { return name_; }
    uint16_t getID() const { return id_; }
    void setID(uint16_t id) { id_ = id; }
    uint16_t getParameterCount() const { return parameterCount_; }
    // Null for an id the renderer does not have.
    const SShaderParameterDef* getParameterDef(uint16_t id) const;
    uint8_t getTechniqueCount() const { return techniqueCount_; }
    // Null for an index the renderer does not have.
    const STechnique* getTechnique(uint8_t technique) const;
    uint32_t getValueBlockSize() const { return valueBlockSize_; }
    const uint8_t* getDefaultValues() const { return defaultValues_; }

    // The first parameter at or after start with the name, compared as interned strings; a name never
    // interned is no parameter.
    uint16_t getParameterID(const char* name, uint16_t start = 0) const;
    // The first parameter at or after start of the type; with the texture family switch, a texture-like
    // type also finds the other texture-like types.
    uint16_t getParameterIDByType(uint8_t type, uint16_t start = 0, bool textureFamily = false) const;
    uint8_t getTechniqueID(const char* name) const;
    // The id of the first parameter bound in stages [firstStage, endStage) of the pass that matches the
    // type (global ids keep bit 15); kNoParameter when none does.
    uint16_t findPassParameter(uint8_t technique, uint8_t pass, uint32_t firstStage, uint32_t endStage,
                               uint8_t type, bool textureFamily) const;
    // The number of distinct Light parameters bound in the pass.
    uint32_t getPassLightCount(uint8_t technique, uint8_t pass) const;

    // A different record replaces the pass's state and marks it changed.
    void setRenderState(uint8_t technique, uint8_t pass, const detail::renderpass::SRenderState& state);
    // The batching key: the first pass's shader id above, a rolling hash of its render state below.
    // Recomputed for several passes or after a change of the first pass's state.
    void updateTechniqueKey(uint8_t technique);
    uint32_t getTechniqueKey(uint8_t technique) const;

    // Writers of the default values, with the acceptance rules of the material writers.
    bool setParameterCvt(uint16_t id, uint32_t index, const SColor& value);
    bool setParameter(uint16_t id, uint32_t index, ITexture* value);
    bool setParameter(uint16_t id, uint32_t index, CLight* value);
    bool setParameter(uint16_t id, uint32_t index, const core::matrix4& value);
    bool setParameterArray(uint16_t id, uint32_t valueType, const void* source, uint32_t stride);
    // Every element 0 back to its type's default: zeros, (1, 1, 1, 1) for float4 and colorf, opaque white
    // for color, null (identity, no texture, no light) for matrices, samplers and lights.
    void initDefaultParameterValues();

private:
    CMaterialRenderer() = default;
    ~CMaterialRenderer();
    CMaterialRenderer(const CMaterialRenderer&) = delete;
    CMaterialRenderer& operator=(const CMaterialRenderer&) = delete;

    struct SLayout;

    void buildPass(SRenderPass& pass, const SRenderPassCreation& creation, const uint16_t*& ids,
                   uint16_t*& arrays);
    bool matchesType(uint16_t id, uint8_t type, bool textureFamily) const;
    const SRenderPass* findPass(uint8_t technique, uint8_t pass) const;
    uint8_t* writableDefault(uint16_t id) const;

    mutable std::atomic<int32_t> referenceCount_{0};
    IVideoDriver* driver_ = nullptr;
    const char* name_ = nullptr;
    uint16_t id_ = 0;
    uint16_t parameterCount_ = 0;
    uint8_t techniqueCount_ = 0;
    uint32_t valueBlockSize_ = 0;
    STechnique* techniques_ = nullptr;
    SRenderPass* passes_ = nullptr;
    SShaderParameterDef* parameterDefs_ = nullptr;
    uint8_t* defaultValues_ = nullptr;
    uint32_t* techniqueKeys_ = nullptr;
};

inline void intrusive_ptr_add_ref(const CMaterialRenderer* renderer) {
    renderer->grab();
}

inline void intrusive_ptr_release(const CMaterialRenderer* renderer) {
    renderer->drop();
}

} // namespace video
} // namespace lumora
