// CMaterial, part: batch hashes, batching order and equality and per-instance parameters.
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/Material.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kHashMultiplier = 13;
constexpr uint16_t kUnbound = 0xFFFF;
constexpr uint32_t kBitsPerWord = 64;

bool hasBit(const uint64_t* set, uint8_t bit) {
    return (set[bit / kBitsPerWord] >> (bit % kBitsPerWord) & 1) != 0;
}

void clearBit(uint64_t* set, uint8_t bit) {
    set[bit / kBitsPerWord] &= ~(1ull << (bit % kBitsPerWord));
}

bool isExcluded(uint8_t type, uint64_t excludedTypes) {
    return type < kBitsPerWord && (excludedTypes >> type & 1) != 0;
}

uint16_t fold(uint16_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t value = hash;
    for (size_t i = 0; i < size; ++i)
        value = (bytes[i] + value * kHashMultiplier) & 0xFFFF;
    return static_cast<uint16_t>(value);
}

bool isMaterialBinding(uint16_t id) {
    return id != kUnbound && !(id & CMaterialRenderer::kGlobalBindingBit);
}

uint32_t bindableCount(const SRenderPass& pass) {
    return pass.Shader ? pass.Shader->getBindableParameterCount(0) + pass.Shader->getBindableParameterCount(1)
                       : 0;
}

// The shader definition of bindable parameter k of a pass.
const SShaderParameterDef& bindableDef(const IShader& shader, uint32_t k) {
    const uint16_t firstStageCount = shader.getBindableParameterCount(0);
    const uint32_t stage = k < firstStageCount ? 0 : 1;
    const uint32_t j = stage == 0 ? k : k - firstStageCount;
    return shader.getParameters(stage)[shader.getAutomaticParameterCount(stage) + j];
}

const ITexture* textureIdentityAt(const SShaderParameterDef& def, const uint8_t* block, uint32_t index) {
    const ITexture* texture = detail::loadElement<ITexture*>(detail::elementAt(block, def, index));
    return texture ? texture->getIdentity() : nullptr;
}

// Textures by name, so that the order is the same in every run; two of one name by address.
bool textureOrderLess(const ITexture* a, const ITexture* b) {
    if (!a || !b) return !a && b;
    const int byName = a->getName().compare(b->getName());
    return byName != 0 ? byName < 0 : std::less<const ITexture*>()(a, b);
}

// Whether element i of two parameters of one value type holds the same value: textures by identity
// when asked, else by pointer; matrices as 16 floats, null as identity; the rest byte for byte.
bool elementsEqual(const SShaderParameterDef& a, const uint8_t* blockA, const SShaderParameterDef& b,
                   const uint8_t* blockB, uint32_t i, bool textureIdentity) {
    if (detail::isSamplerValueType(a.ValueType) && textureIdentity)
        return textureIdentityAt(a, blockA, i) == textureIdentityAt(b, blockB, i);
    const uint8_t* slotA = detail::elementAt(blockA, a, i);
    const uint8_t* slotB = detail::elementAt(blockB, b, i);
    if (a.ValueType == ESPVT_FLOAT4X4) return detail::loadMatrix(slotA) == detail::loadMatrix(slotB);
    return std::memcmp(slotA, slotB, getValueTypeSize(a.ValueType)) == 0;
}

// A memory comparison of two parameters' values; matrices by their 64 bytes, null as identity.
int compareValues(const SShaderParameterDef& a, const uint8_t* blockA, const SShaderParameterDef& b,
                  const uint8_t* blockB) {
    if (a.ValueType != b.ValueType) return a.ValueType < b.ValueType ? -1 : 1;
    const uint32_t count = std::min(a.ArraySize, b.ArraySize);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* slotA = detail::elementAt(blockA, a, i);
        const uint8_t* slotB = detail::elementAt(blockB, b, i);
        const int order = a.ValueType == ESPVT_FLOAT4X4
                              ? std::memcmp(detail::loadMatrix(slotA).pointer(),
                                            detail::loadMatrix(slotB).pointer(), sizeof(core::matrix4))
                              : std::memcmp(slotA, slotB, getValueTypeSize(a.ValueType));
        if (order != 0) return order;
    }
    return a.ArraySize == b.ArraySize ? 0 : (a.ArraySize < b.ArraySize ? -1 : 1);
}

// The passes of two techniques taken in step: both records and how many passes they share, at most
// passCount; no records when a technique is missing.
struct SPassPairs {
    const STechnique* mine = nullptr;
    const STechnique* theirs = nullptr;
    uint32_t count = 0;
};

SPassPairs pairPasses(const CMaterialRenderer& a, uint8_t techniqueA, const CMaterialRenderer& b,
                      uint8_t techniqueB, uint32_t passCount) {
    SPassPairs pairs;
    pairs.mine = a.getTechnique(techniqueA);
    pairs.theirs = b.getTechnique(techniqueB);
    if (pairs.mine && pairs.theirs)
        pairs.count = std::min<uint32_t>({passCount, pairs.mine->PassCount, pairs.theirs->PassCount});
    return pairs;
}

// Calls visit(definition in a, definition in b) for each bindable shader parameter that both passes
// bind to a material parameter, in order, while it answers true; false when a visit stopped the walk.
template <class Visitor>
bool forEachMaterialPair(const CMaterialRenderer& a, const SRenderPass& passA, const CMaterialRenderer& b,
                         const SRenderPass& passB, Visitor&& visit) {
    if (!passA.BindingIDs || !passB.BindingIDs) return true;
    const uint32_t bindable = std::min(bindableCount(passA), bindableCount(passB));
    for (uint32_t k = 0; k < bindable; ++k) {
        const uint16_t idA = passA.BindingIDs[k];
        const uint16_t idB = passB.BindingIDs[k];
        const SShaderParameterDef* defA = isMaterialBinding(idA) ? a.getParameterDef(idA) : nullptr;
        const SShaderParameterDef* defB = isMaterialBinding(idB) ? b.getParameterDef(idB) : nullptr;
        if (defA && defB && !visit(*defA, *defB)) return false;
    }
    return true;
}

} // namespace

void detail::copyElement(CMaterial& destination, uint16_t destinationId, uint32_t slot,
                         const SShaderParameterDef& def, const uint8_t* block, uint32_t index) {
    alignas(core::matrix4) uint8_t value[sizeof(core::matrix4)];
    const uint8_t* element = detail::elementAt(block, def, index);
    if (def.ValueType == ESPVT_FLOAT4X4)
        std::memcpy(value, detail::loadMatrix(element).pointer(), sizeof(core::matrix4));
    else
        std::memcpy(value, element, std::min<size_t>(getValueTypeSize(def.ValueType), sizeof(value)));
    destination.setParameter(destinationId, slot, def.ValueType, value);
}

bool CMaterial::hasValuesChanged(uint8_t technique) const {
    return hasBit(valuesChanged_, technique);
}

void CMaterial::clearValuesChanged(uint8_t technique) {
    clearBit(valuesChanged_, technique);
}

bool CMaterial::isHashStale(uint8_t technique) const {
    return hasBit(hashStale_, technique);
}

const SRenderPass* CMaterial::firstPass(uint8_t technique) const {
    const STechnique* found = renderer_->getTechnique(technique);
    return found && found->PassCount > 0 ? &found->Passes[0] : nullptr;
}

uint32_t CMaterial::hashPass(const SRenderPass& pass, uint64_t excludedTypes) const {
    uint16_t textures = 0;
    uint16_t others = 0;
    if (!pass.BindingIDs) return 0;
    const uint8_t* block = values();
    for (uint32_t k = 0; k < bindableCount(pass); ++k) {
        const uint16_t id = pass.BindingIDs[k];
        const SShaderParameterDef* def = isMaterialBinding(id) ? findDef(id) : nullptr;
        if (!def) continue;
        if (isTextureLikeParameterType(def->Type)) {
            // By the texture's name, not its address: the batch keeps its order from run to run.
            for (uint32_t i = 0; i < def->ArraySize; ++i) {
                const ITexture* identity = textureIdentityAt(*def, block, i);
                if (identity)
                    textures = fold(textures, identity->getName().data(), identity->getName().size());
            }
        } else if (!isExcluded(def->Type, excludedTypes)) {
            if (def->ValueType == ESPVT_FLOAT4X4) {
                for (uint32_t i = 0; i < def->ArraySize; ++i)
                    others = fold(others, detail::loadMatrix(detail::elementAt(block, *def, i)).pointer(),
                                  sizeof(core::matrix4));
            } else {
                others = fold(others, detail::elementAt(block, *def, 0), detail::getValueByteCount(*def));
            }
        }
    }
    return uint32_t(textures) << 16 | others;
}

void CMaterial::computeBatchHash(uint8_t technique, uint64_t excludedTypes) {
    if (const SRenderPass* pass = firstPass(technique))
        batchHashes_[technique] = hashPass(*pass, excludedTypes);
}

void CMaterial::updateBatchHash(uint8_t technique, uint64_t excludedTypes) {
    refreshBatchHash(technique, excludedTypes);
}

void CMaterial::refreshBatchHash(uint8_t technique, uint64_t excludedTypes) const {
    const STechnique* found = renderer_->getTechnique(technique);
    if (!found) return;
    if (found->PassCount >= 2)
        batchHashes_[technique] = kSeveralPassesHash;
    else if (found->PassCount == 1 && hasBit(valuesChanged_, technique))
        batchHashes_[technique] = hashPass(found->Passes[0], excludedTypes);
    clearBit(hashStale_, technique);
}

uint32_t CMaterial::getBatchHash(uint8_t technique) const {
    if (technique >= renderer_->getTechniqueCount()) return 0;
    if (hasBit(hashStale_, technique)) {
        const boost::intrusive_ptr<CDriverBinding> binding = getDriverBinding(technique);
        refreshBatchHash(technique, binding ? binding->getBatchFlags() : kPerDrawParameterTypes);
    }
    return batchHashes_[technique];
}

bool CMaterial::isLessForBatching(uint8_t technique, uint8_t passCount, const CMaterial& other,
                                  uint8_t otherTechnique) const {
    const SPassPairs pairs = pairPasses(*renderer_, technique, *other.renderer_, otherTechnique, passCount);
    for (uint32_t p = 0; p < pairs.count; ++p) {
        const SRenderPass& a = pairs.mine->Passes[p];
        const SRenderPass& b = pairs.theirs->Passes[p];
        const uint16_t shaderA = a.Shader ? a.Shader->getID() : 0;
        const uint16_t shaderB = b.Shader ? b.Shader->getID() : 0;
        if (shaderA != shaderB) return shaderA < shaderB;
        int remembered = 0;
        bool textureLess = false;
        const bool textureDecided =
            !forEachMaterialPair(*renderer_, a, *other.renderer_, b,
                                 [&](const SShaderParameterDef& defA, const SShaderParameterDef& defB) {
                                     if (!isTextureLikeParameterType(defA.Type)) {
                                         if (remembered == 0)
                                             remembered = compareValues(defA, values(), defB, other.values());
                                         return true;
                                     }
                                     const uint32_t elements = std::min(defA.ArraySize, defB.ArraySize);
                                     for (uint32_t i = 0; i < elements; ++i) {
                                         const ITexture* textureA = textureIdentityAt(defA, values(), i);
                                         const ITexture* textureB =
                                             textureIdentityAt(defB, other.values(), i);
                                         if (textureA == textureB) continue;
                                         textureLess = textureOrderLess(textureA, textureB);
                                         return false;
                                     }
                                     return true;
                                 });
        if (textureDecided) return textureLess;
        const uint8_t firstA = *reinterpret_cast<const uint8_t*>(&a.RenderState);
        const uint8_t firstB = *reinterpret_cast<const uint8_t*>(&b.RenderState);
        if (firstA != firstB) return firstA < firstB;
        if (remembered != 0) return remembered < 0;
    }
    return false;
}

bool CMaterial::isBatchEqual(uint8_t technique, uint8_t passCount, const CMaterial& other,
                             uint8_t otherTechnique, uint64_t excludedTypes, bool skipPerInstance) const {
    const SPassPairs pairs = pairPasses(*renderer_, technique, *other.renderer_, otherTechnique, passCount);
    if (!pairs.mine || !pairs.theirs) return false;
    for (uint32_t p = 0; p < pairs.count; ++p) {
        const bool equal =
            forEachMaterialPair(*renderer_, pairs.mine->Passes[p], *other.renderer_, pairs.theirs->Passes[p],
                                [&](const SShaderParameterDef& defA, const SShaderParameterDef& defB) {
                                    if ((skipPerInstance && (defA.Flags & ESPF_PER_INSTANCE)) ||
                                        isExcluded(defA.Type, excludedTypes))
                                        return true;
                                    if (defA.ValueType != defB.ValueType || defA.ArraySize != defB.ArraySize)
                                        return false;
                                    for (uint32_t i = 0; i < defA.ArraySize; ++i)
                                        if (!elementsEqual(defA, values(), defB, other.values(), i, true))
                                            return false;
                                    return true;
                                });
        if (!equal) return false;
    }
    return true;
}

boost::intrusive_ptr<CDriverBinding> CMaterial::getDriverBinding(uint8_t technique) const {
    const SRenderPass* pass = firstPass(technique);
    return pass && pass->Shader ? pass->Shader->getDriverBinding() : nullptr;
}

uint32_t CMaterial::getInstanceCapacity(uint8_t technique) const {
    const SRenderPass* pass = firstPass(technique);
    if (!pass || !pass->Shader) return 0;
    uint32_t capacity = 0;
    for (uint32_t stage = 0; stage < IShader::kStageCount; ++stage) {
        const SShaderParameterDef* parameters = pass->Shader->getParameters(stage);
        for (uint16_t i = 0; i < pass->Shader->getParameterCount(stage); ++i)
            if (parameters[i].Flags & ESPF_PER_INSTANCE)
                capacity = capacity == 0 ? parameters[i].ArraySize
                                         : std::min<uint32_t>(capacity, parameters[i].ArraySize);
    }
    return capacity;
}

void CMaterial::copyInstanceParameters(uint8_t technique, uint8_t passIndex, const CMaterial& source,
                                       uint8_t sourceTechnique, uint8_t sourcePass, uint32_t slot) {
    const STechnique* mine = renderer_->getTechnique(technique);
    const STechnique* theirs = source.renderer_->getTechnique(sourceTechnique);
    if (!mine || !theirs || passIndex >= mine->PassCount || sourcePass >= theirs->PassCount) return;
    const SRenderPass& pass = mine->Passes[passIndex];
    const SRenderPass& from = theirs->Passes[sourcePass];
    if (!pass.BindingIDs || !from.BindingIDs || !pass.Shader) return;
    const uint32_t bindable = std::min(bindableCount(pass), bindableCount(from));
    for (uint32_t k = 0; k < bindable; ++k) {
        if (!(bindableDef(*pass.Shader, k).Flags & ESPF_PER_INSTANCE)) continue;
        const uint16_t target = pass.BindingIDs[k];
        const uint16_t origin = from.BindingIDs[k];
        const SShaderParameterDef* def = isMaterialBinding(origin) ? source.findDef(origin) : nullptr;
        if (def && isMaterialBinding(target))
            detail::copyElement(*this, target, slot, *def, source.values(), 0);
    }
}

bool CMaterial::isBatchCompatible(const CMaterial& a, uint8_t techniqueA, const CMaterial& b,
                                  uint8_t techniqueB, uint64_t excludedTypes, bool skipPerInstance) {
    const STechnique* mine = a.renderer_->getTechnique(techniqueA);
    const STechnique* theirs = b.renderer_->getTechnique(techniqueB);
    if (!mine || !theirs) return false;
    // The quick keys fold per-instance values in, so a caller skipping those skips the keys too.
    if (!skipPerInstance) {
        a.renderer_->updateTechniqueKey(techniqueA);
        b.renderer_->updateTechniqueKey(techniqueB);
        if (a.renderer_->getTechniqueKey(techniqueA) != b.renderer_->getTechniqueKey(techniqueB))
            return false;
        if (a.getBatchHash(techniqueA) != b.getBatchHash(techniqueB)) return false;
    }
    if (mine->PassCount != theirs->PassCount) return false;
    for (uint8_t p = 0; p < mine->PassCount; ++p)
        if (mine->Passes[p].Shader != theirs->Passes[p].Shader ||
            mine->Passes[p].RenderState != theirs->Passes[p].RenderState)
            return false;
    return a.isBatchEqual(techniqueA, mine->PassCount, b, techniqueB, excludedTypes, skipPerInstance);
}

bool CMaterial::batchOrderLess(const CMaterial& a, const CMaterial& b) {
    struct SKeys {
        uint32_t signature = 0;
        uint32_t hash = 0;
        uint8_t passes = 0;
    };
    auto keysOf = [](const CMaterial& material) {
        SKeys keys;
        const uint8_t technique = material.getTechnique();
        const STechnique* found = material.renderer_->getTechnique(technique);
        if (!found) return keys;
        material.renderer_->updateTechniqueKey(technique);
        keys.signature = material.renderer_->getTechniqueKey(technique);
        keys.hash = material.getBatchHash(technique);
        keys.passes = found->PassCount;
        return keys;
    };
    const SKeys ka = keysOf(a);
    const SKeys kb = keysOf(b);
    const uint32_t primaryA = (ka.signature & 0xFFFF0000u) | ka.hash >> 16;
    const uint32_t primaryB = (kb.signature & 0xFFFF0000u) | kb.hash >> 16;
    if (primaryA != primaryB) return primaryA < primaryB;
    const uint32_t secondaryA = ka.signature << 16 | (ka.hash & 0xFFFF);
    const uint32_t secondaryB = kb.signature << 16 | (kb.hash & 0xFFFF);
    if (secondaryA != secondaryB) return secondaryA < secondaryB;
    if (ka.passes != kb.passes) return ka.passes < kb.passes;
    return a.isLessForBatching(a.getTechnique(), ka.passes, b, b.getTechnique());
}

} // namespace video
} // namespace lumora
