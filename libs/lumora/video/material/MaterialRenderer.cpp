#include "lumora/video/material/MaterialRenderer.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/MatrixPool.h"
#include "lumora/video/material/ParameterValues.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint16_t kRendererUnbound = 0xFFFF;
constexpr uint32_t kKeyHashMultiplier = 13;
constexpr int32_t kRendererAllocationHint = 0;

size_t alignUnits(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Sizes of one pass's arrays, in 16-bit units.
struct SPassCounts {
    uint16_t ids = 0;
    uint16_t bindings = 0;
    uint16_t automatic = 0;

    // Ids, then 32-bit bindings (4-byte aligned), then automatic ids; the next pass starts 4-byte aligned.
    size_t units() const { return alignUnits(ids, 2) + 2u * bindings + alignUnits(automatic, 2); }
};

SPassCounts countPass(const SRenderPassCreation& creation, const uint16_t* ids) {
    SPassCounts counts;
    const IShader* shader = creation.Shader.get();
    if (!shader) return counts;
    const uint16_t automatic =
        static_cast<uint16_t>(shader->getAutomaticParameterCount(0) + shader->getAutomaticParameterCount(1));
    if (!ids) {
        counts.automatic = creation.UnboundCount != 0 ? automatic : 0;
        return counts;
    }
    counts.ids =
        static_cast<uint16_t>(shader->getBindableParameterCount(0) + shader->getBindableParameterCount(1));
    const uint16_t unbound = static_cast<uint16_t>(std::count(ids, ids + counts.ids, kRendererUnbound));
    counts.bindings = static_cast<uint16_t>(counts.ids - unbound);
    counts.automatic = static_cast<uint16_t>(automatic + unbound);
    return counts;
}

// Material parameters whose binding goes with the textures: texture-like and light types, the
// texture-derived values, and texture matrices and coordinate transforms of a shader parameter that
// names its texture unit.
bool bindsWithTextures(uint8_t materialType, const SShaderParameterDef& shaderParameter) {
    if (isTextureLikeParameterType(materialType) || materialType == ESPT_LIGHT) return true;
    if (materialType >= ESPT_TEXTURE_BIAS && materialType <= ESPT_TEXTURE_SCALE_OFFSET) return true;
    const bool unitTransform =
        materialType == ESPT_TEXTURE_MATRIX ||
        (materialType >= ESPT_TEXCOORD_SCALE_OFFSET && materialType <= ESPT_TEXCOORD_OFFSET);
    return unitTransform && shaderParameter.SubID != 0xFF;
}

uint16_t foldKey(const detail::renderpass::SRenderState& state) {
    uint32_t hash = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&state);
    for (size_t i = 0; i < sizeof(state); ++i)
        hash = (bytes[i] + hash * kKeyHashMultiplier) & 0xFFFF;
    return static_cast<uint16_t>(hash);
}

} // namespace

struct CMaterialRenderer::SLayout {
    size_t techniques = 0;
    size_t parameters = 0;
    size_t defaults = 0;
    size_t keys = 0;
    size_t passes = 0;
    size_t arrays = 0;
    size_t name = 0;
    size_t total = 0;
    size_t passCount = 0;

    SLayout(const SMaterialRendererCreation& creation, const char* text) {
        constexpr size_t kAlignment = alignof(std::max_align_t);
        size_t arrayUnits = 0;
        const uint16_t* ids = creation.BindingIDs;
        for (uint8_t t = 0; t < creation.TechniqueCount; ++t) {
            for (uint8_t p = 0; p < creation.Techniques[t].PassCount; ++p) {
                const SRenderPassCreation& pass = creation.Techniques[t].Passes[p];
                const bool hasIds = pass.HasBindingIDs && ids;
                const SPassCounts counts = countPass(pass, hasIds ? ids : nullptr);
                if (hasIds) ids += counts.ids;
                arrayUnits += counts.units();
                ++passCount;
            }
        }
        size_t offset = alignUnits(sizeof(CMaterialRenderer), kAlignment);
        auto place = [&offset](size_t bytes) {
            const size_t at = offset;
            offset = alignUnits(offset + bytes, kAlignment);
            return at;
        };
        techniques = place(creation.TechniqueCount * sizeof(STechnique));
        parameters = place(creation.ParameterCount * sizeof(SShaderParameterDef));
        defaults = place(creation.ValueBlockSize);
        keys = place(creation.TechniqueCount * sizeof(uint32_t));
        passes = place(passCount * sizeof(SRenderPass));
        arrays = place(arrayUnits * sizeof(uint16_t));
        name = offset;
        total = name + std::strlen(text) + 1;
    }
};

uint16_t SRenderPass::getGlobalBindingCount() const {
    if (!Shader || !BindingIDs) return 0;
    const uint32_t bound = Shader->getParameterCount(0) + Shader->getParameterCount(1);
    return static_cast<uint16_t>(bound - AutomaticCount - MaterialBindingCount - TextureBindingCount);
}

boost::intrusive_ptr<CMaterialRenderer>
CMaterialRenderer::allocate(IVideoDriver* driver, uint16_t id, const char* name,
                            const SMaterialRendererCreation& creation) {
    const char* text = name ? name : "";
    const SLayout layout(creation, text);
    auto* block = static_cast<uint8_t*>(EngineAlloc(layout.total, kRendererAllocationHint));
    if (!block) return nullptr;
    auto* renderer = new (block) CMaterialRenderer();
    renderer->driver_ = driver;
    renderer->id_ = id;
    renderer->parameterCount_ = creation.ParameterCount;
    renderer->techniqueCount_ = creation.TechniqueCount;
    renderer->valueBlockSize_ = creation.ValueBlockSize;
    renderer->techniques_ = reinterpret_cast<STechnique*>(block + layout.techniques);
    renderer->parameterDefs_ = reinterpret_cast<SShaderParameterDef*>(block + layout.parameters);
    renderer->defaultValues_ = block + layout.defaults;
    renderer->techniqueKeys_ = reinterpret_cast<uint32_t*>(block + layout.keys);
    renderer->passes_ = reinterpret_cast<SRenderPass*>(block + layout.passes);

    // The definitions first: building the passes groups their bindings by parameter type.
    for (uint16_t i = 0; i < creation.ParameterCount; ++i)
        new (&renderer->parameterDefs_[i]) SShaderParameterDef(creation.Parameters[i]);
    auto* arrays = reinterpret_cast<uint16_t*>(block + layout.arrays);
    const uint16_t* ids = creation.BindingIDs;
    SRenderPass* pass = renderer->passes_;
    for (uint8_t t = 0; t < creation.TechniqueCount; ++t) {
        const STechniqueCreation& technique = creation.Techniques[t];
        new (&renderer->techniques_[t]) STechnique(technique.Name, technique.PassCount, pass);
        renderer->techniqueKeys_[t] = 0;
        for (uint8_t p = 0; p < technique.PassCount; ++p)
            renderer->buildPass(*pass++, technique.Passes[p], ids, arrays);
    }
    std::memset(renderer->defaultValues_, 0, creation.ValueBlockSize);
    char* copy = reinterpret_cast<char*>(block + layout.name);
    std::memcpy(copy, text, std::strlen(text) + 1);
    renderer->name_ = copy;
    renderer->referenceCount_ = 1;
    return boost::intrusive_ptr<CMaterialRenderer>(renderer, false);
}

void CMaterialRenderer::buildPass(SRenderPass& pass, const SRenderPassCreation& creation,
                                  const uint16_t*& ids, uint16_t*& arrays) {
    const bool hasIds = creation.HasBindingIDs && ids;
    const SPassCounts counts = countPass(creation, hasIds ? ids : nullptr);
    new (&pass) SRenderPass{creation.RenderState, creation.Shader, nullptr, nullptr, nullptr, 0, 0, 0, 1, 1};
    const IShader* shader = creation.Shader.get();
    uint16_t* bindingIds = arrays;
    auto* bindings = reinterpret_cast<SShaderParameterBinding*>(arrays + alignUnits(counts.ids, 2));
    auto* automatic =
        reinterpret_cast<SAutomaticParameterID*>(arrays + alignUnits(counts.ids, 2) + 2u * counts.bindings);
    arrays += counts.units();
    pass.AutomaticParameters = automatic;
    pass.AutomaticCount = counts.automatic;
    if (!shader) return;

    const uint16_t stageBits[IShader::kStageCount] = {0, SAutomaticParameterID::kFragmentStageBit};
    const uint16_t bindingBits[IShader::kStageCount] = {0, SShaderParameterBinding::kFragmentStageBit};
    uint16_t written = 0;
    if (hasIds) {
        std::copy(ids, ids + counts.ids, bindingIds);
        pass.BindingIDs = bindingIds;
        ids += counts.ids;
    }
    for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage) {
        const uint16_t first = shader->getAutomaticParameterCount(stage);
        for (uint16_t i = 0; i < first && written < counts.automatic; ++i)
            automatic[written++].Value = static_cast<uint16_t>(stageBits[stage] | i);
        if (!hasIds) continue;
        const uint16_t* stageIds = bindingIds + (stage == 0 ? 0 : shader->getBindableParameterCount(0));
        for (uint16_t j = 0; j < shader->getBindableParameterCount(stage); ++j)
            if (stageIds[j] == kRendererUnbound)
                automatic[written++].Value = static_cast<uint16_t>(stageBits[stage] | (first + j));
    }
    if (!hasIds) return;

    // Bindings in three groups, each in shader parameter order: material, texture and light, global.
    enum { kMaterialGroup, kTextureGroup, kGlobalGroup, kGroupCount };
    uint16_t groupSizes[kGroupCount] = {};
    uint16_t bound = 0;
    for (int group = 0; group < kGroupCount; ++group) {
        for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage) {
            const uint16_t first = shader->getAutomaticParameterCount(stage);
            const uint16_t* stageIds = bindingIds + (stage == 0 ? 0 : shader->getBindableParameterCount(0));
            for (uint16_t j = 0; j < shader->getBindableParameterCount(stage); ++j) {
                const uint16_t id = stageIds[j];
                if (id == kRendererUnbound) continue;
                const bool global = (id & kGlobalBindingBit) != 0;
                const SShaderParameterDef& shaderParameter = shader->getParameters(stage)[first + j];
                const SShaderParameterDef* materialParameter = global ? nullptr : getParameterDef(id);
                const int idGroup =
                    global ? kGlobalGroup
                    : materialParameter && bindsWithTextures(materialParameter->Type, shaderParameter)
                        ? kTextureGroup
                        : kMaterialGroup;
                if (idGroup != group) continue;
                const uint16_t parameterId = global ? static_cast<uint16_t>(id & ~kGlobalBindingBit) : id;
                bindings[bound++].Value =
                    uint32_t(parameterId) << 16 | uint16_t(bindingBits[stage] | (first + j));
                ++groupSizes[group];
                if (global && driver_) driver_->getGlobalMaterialParameters().incrementUseCount(parameterId);
            }
        }
    }
    pass.Bindings = bindings;
    pass.MaterialBindingCount = groupSizes[kMaterialGroup];
    pass.TextureBindingCount = groupSizes[kTextureGroup];
}

CMaterialRenderer::~CMaterialRenderer() {
    for (uint16_t i = 0; i < parameterCount_; ++i)
        detail::releaseValue(parameterDefs_[i], defaultValues_);
    for (uint8_t t = 0; t < techniqueCount_; ++t) {
        for (uint8_t p = 0; p < techniques_[t].PassCount; ++p) {
            SRenderPass& pass = techniques_[t].Passes[p];
            if (driver_ && pass.Bindings) {
                const uint16_t first =
                    static_cast<uint16_t>(pass.MaterialBindingCount + pass.TextureBindingCount);
                for (uint16_t b = first; b < first + pass.getGlobalBindingCount(); ++b)
                    driver_->getGlobalMaterialParameters().decrementUseCount(
                        pass.Bindings[b].getParameterID());
            }
            pass.~SRenderPass();
        }
    }
    for (uint8_t t = 0; t < techniqueCount_; ++t)
        techniques_[t].~STechnique();
    for (uint16_t i = 0; i < parameterCount_; ++i)
        parameterDefs_[i].~SShaderParameterDef();
}

void CMaterialRenderer::drop() const {
    if (referenceCount_.fetch_sub(1) != 1) return;
    auto* self = const_cast<CMaterialRenderer*>(this);
    self->~CMaterialRenderer();
    EngineFree(self);
}

const SShaderParameterDef* CMaterialRenderer::getParameterDef(uint16_t id) const {
    return id < parameterCount_ ? &parameterDefs_[id] : nullptr;
}

const STechnique* CMaterialRenderer::getTechnique(uint8_t technique) const {
    return technique < techniqueCount_ ? &techniques_[technique] : nullptr;
}

const SRenderPass* CMaterialRenderer::findPass(uint8_t technique, uint8_t pass) const {
    const STechnique* found = getTechnique(technique);
    return found && pass < found->PassCount ? &found->Passes[pass] : nullptr;
}

uint16_t CMaterialRenderer::getParameterID(const char* name, uint16_t start) const {
    const core::SSharedString interned = core::SSharedString::intern(name, false);
    if (interned.isNull()) return kNoParameter;
    for (uint16_t id = start; id < parameterCount_; ++id)
        if (parameterDefs_[id].Name == interned) return id;
    return kNoParameter;
}

bool CMaterialRenderer::matchesType(uint16_t id, uint8_t type, bool textureFamily) const {
    const uint8_t defined = parameterDefs_[id].Type;
    if (defined == type) return true;
    return textureFamily && isTextureLikeParameterType(type) && isTextureLikeParameterType(defined);
}

uint16_t CMaterialRenderer::getParameterIDByType(uint8_t type, uint16_t start, bool textureFamily) const {
    for (uint16_t id = start; id < parameterCount_; ++id)
        if (matchesType(id, type, textureFamily)) return id;
    return kNoParameter;
}

uint8_t CMaterialRenderer::getTechniqueID(const char* name) const {
    const core::SSharedString interned = core::SSharedString::intern(name, false);
    if (interned.isNull()) return kNoTechnique;
    for (uint8_t t = 0; t < techniqueCount_; ++t)
        if (techniques_[t].Name == interned) return t;
    return kNoTechnique;
}

uint16_t CMaterialRenderer::findPassParameter(uint8_t technique, uint8_t passIndex, uint32_t firstStage,
                                              uint32_t endStage, uint8_t type, bool textureFamily) const {
    const SRenderPass* pass = findPass(technique, passIndex);
    if (!pass || !pass->BindingIDs || !pass->Shader) return kNoParameter;
    const IShader& shader = *pass->Shader;
    const uint32_t end = std::min(endStage, IShader::kStageCount);
    uint32_t begin = 0;
    for (uint32_t stage = 0; stage < firstStage && stage < end; ++stage)
        begin += shader.getBindableParameterCount(stage);
    uint32_t stop = begin;
    for (uint32_t stage = firstStage; stage < end; ++stage)
        stop += shader.getBindableParameterCount(stage);
    for (uint32_t i = begin; i < stop; ++i) {
        const uint16_t id = pass->BindingIDs[i];
        if (id == kRendererUnbound) continue;
        if (!(id & kGlobalBindingBit)) {
            if (id < parameterCount_ && matchesType(id, type, textureFamily)) return id;
            continue;
        }
        SShaderParameterDef global;
        if (!driver_ ||
            !driver_->getGlobalMaterialParameters().getParameterDef(id & ~kGlobalBindingBit, global) ||
            !global.hasName())
            continue;
        if (global.Type == type ||
            (textureFamily && isTextureLikeParameterType(type) && isTextureLikeParameterType(global.Type)))
            return id;
    }
    return kNoParameter;
}

uint32_t CMaterialRenderer::getPassLightCount(uint8_t technique, uint8_t passIndex) const {
    const SRenderPass* pass = findPass(technique, passIndex);
    if (!pass || !pass->BindingIDs || !pass->Shader) return 0;
    const uint32_t count =
        pass->Shader->getBindableParameterCount(0) + pass->Shader->getBindableParameterCount(1);
    uint32_t lights = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t id = pass->BindingIDs[i];
        if (id >= parameterCount_ || parameterDefs_[id].Type != ESPT_LIGHT) continue;
        if (std::find(pass->BindingIDs, pass->BindingIDs + i, id) == pass->BindingIDs + i) ++lights;
    }
    return lights;
}

void CMaterialRenderer::setRenderState(uint8_t technique, uint8_t passIndex,
                                       const detail::renderpass::SRenderState& state) {
    SRenderPass* pass = const_cast<SRenderPass*>(findPass(technique, passIndex));
    if (!pass || pass->RenderState == state) return;
    pass->RenderState = state;
    pass->StateChanged = 1;
    pass->KeyDirty = 1;
}

void CMaterialRenderer::updateTechniqueKey(uint8_t technique) {
    const STechnique* found = getTechnique(technique);
    if (!found || found->PassCount == 0) return;
    SRenderPass& first = found->Passes[0];
    if (found->PassCount < 2 && !first.KeyDirty) return;
    const uint32_t shaderId = first.Shader ? first.Shader->getID() : 0;
    techniqueKeys_[technique] = shaderId << 16 | foldKey(first.RenderState);
    first.KeyDirty = 0;
}

uint32_t CMaterialRenderer::getTechniqueKey(uint8_t technique) const {
    return technique < techniqueCount_ ? techniqueKeys_[technique] : 0;
}

uint8_t* CMaterialRenderer::writableDefault(uint16_t id) const {
    return id < parameterCount_ ? defaultValues_ : nullptr;
}

bool CMaterialRenderer::setParameterCvt(uint16_t id, uint32_t index, const SColor& value) {
    uint8_t* block = writableDefault(id);
    return block && detail::writeConverted(parameterDefs_[id], block, index, value) != detail::EWR_REFUSED;
}

bool CMaterialRenderer::setParameter(uint16_t id, uint32_t index, ITexture* value) {
    uint8_t* block = writableDefault(id);
    return block && detail::writeValue(parameterDefs_[id], block, index, value) != detail::EWR_REFUSED;
}

bool CMaterialRenderer::setParameter(uint16_t id, uint32_t index, CLight* value) {
    uint8_t* block = writableDefault(id);
    return block && detail::writeValue(parameterDefs_[id], block, index, value) != detail::EWR_REFUSED;
}

bool CMaterialRenderer::setParameter(uint16_t id, uint32_t index, const core::matrix4& value) {
    uint8_t* block = writableDefault(id);
    return block && detail::writeValue(parameterDefs_[id], block, index, value) != detail::EWR_REFUSED;
}

bool CMaterialRenderer::setParameterArray(uint16_t id, uint32_t valueType, const void* source,
                                          uint32_t stride) {
    uint8_t* block = writableDefault(id);
    return block && detail::writeArray(parameterDefs_[id], block, valueType, source, stride);
}

void CMaterialRenderer::initDefaultParameterValues() {
    static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (uint16_t id = 0; id < parameterCount_; ++id) {
        const SShaderParameterDef& def = parameterDefs_[id];
        if (def.ArraySize == 0) continue;
        uint8_t* slot = detail::elementAt(defaultValues_, def, 0);
        switch (def.ValueType) {
        case ESPVT_UBYTE:
        case ESPVT_INT:
        case ESPVT_INT2:
        case ESPVT_INT3:
        case ESPVT_INT4:
        case ESPVT_FLOAT:
        case ESPVT_FLOAT2:
        case ESPVT_FLOAT3:
            std::memset(slot, 0, getValueTypeSize(def.ValueType));
            break;
        case ESPVT_FLOAT4:
        case ESPVT_COLORF:
            std::memcpy(slot, kOnes, sizeof(kOnes));
            break;
        case ESPVT_COLOR:
            detail::storeElement(slot, SColor(255, 255, 255, 255));
            break;
        case ESPVT_FLOAT4X4:
            givePooledMatrix(detail::loadElement<core::matrix4*>(slot));
            detail::storeElement<core::matrix4*>(slot, nullptr);
            break;
        case ESPVT_LIGHT:
            detail::writeValue(def, defaultValues_, 0, static_cast<CLight*>(nullptr));
            break;
        default:
            if (detail::isSamplerValueType(def.ValueType))
                detail::writeValue(def, defaultValues_, 0, static_cast<ITexture*>(nullptr));
            break; // float2x2 and float3x3 stay as they are
        }
    }
}

} // namespace video
} // namespace lumora
