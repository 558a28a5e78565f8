/*
 * Decides which materials can be drawn together and in what order they sort. Both decisions use a
 * 32-bit signature stored in the technique and a 32-bit hash of the parameter values, computed
 * afresh on each call, and both compare the passes when these keys agree. The compatibility test
 * ends with a value by value comparison, so a hash collision cannot join different materials. The
 * order has no such last step, so materials whose keys and passes agree count as equivalent.
 */
#include "lumora/video/Material.h"

#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kFnvBasis = 2166136261u;

uint32_t fold(uint32_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

bool isIgnored(uint8_t type, uint64_t ignoreMask) {
    // The bound comes first because shifting a 64-bit value by 64 or more is undefined; types from
    // 64 up are thus never ignored. A mask of 4 ignores type 2 alone.
    return type < 64 && (ignoreMask >> type & 1) != 0;
}

// The engine's pass order: by shader id, then by the packed state words.
bool passLess(const SRenderPass& a, const SRenderPass& b) {
    const uint16_t shaderA = a.shader ? a.shader->getID() : 0;
    const uint16_t shaderB = b.shader ? b.shader->getID() : 0;
    if (shaderA != shaderB) return shaderA < shaderB;
    if (a.renderState.Word0 != b.renderState.Word0) return a.renderState.Word0 < b.renderState.Word0;
    return a.renderState.Word1 < b.renderState.Word1;
}

} // namespace

uint32_t CMaterial::getParameterHash(uint8_t technique) const {
    const STechnique* t = renderer_ ? renderer_->getTechnique(technique) : nullptr;
    // Materials with several passes all share this one hash, so only valuesEqual tells their
    // values apart.
    if (t && t->passes.size() >= 2) return 0xFFFFFFFFu;
    uint32_t hash = kFnvBasis;
    for (size_t id = 0; id < values_.size(); ++id) {
        if (isIgnored(renderer_->getParameters()[id].Type, kPerDrawParameterTypes)) continue;
        for (const SValue& value : values_[id]) {
            const ITexture* texture = value.texture.get();
            // Hashes the texture's address, not its contents, so the result holds only within one
            // run of the program.
            hash = fold(hash, &texture, sizeof(texture));
            hash = fold(hash, &value.color, sizeof(value.color));
        }
    }
    return hash;
}

bool CMaterial::valuesEqual(const CMaterial& other, uint64_t ignoreMask) const {
    // Sharing the renderer means sharing the parameter list, which lets the loops index
    // other.values_ by this material's sizes.
    if (renderer_ != other.renderer_) return false;
    for (size_t id = 0; id < values_.size(); ++id) {
        if (isIgnored(renderer_->getParameters()[id].Type, ignoreMask)) continue;
        for (size_t i = 0; i < values_[id].size(); ++i) {
            if (values_[id][i].texture != other.values_[id][i].texture ||
                values_[id][i].color != other.values_[id][i].color)
                return false;
        }
    }
    return true;
}

bool CMaterial::isBatchCompatible(const CMaterial& a, uint8_t techniqueA, const CMaterial& b,
                                  uint8_t techniqueB, uint64_t ignoreMask, bool skipHashes) {
    const STechnique* ta = a.renderer_ ? a.renderer_->getTechnique(techniqueA) : nullptr;
    const STechnique* tb = b.renderer_ ? b.renderer_->getTechnique(techniqueB) : nullptr;
    if (!ta || !tb) return false;
    // The hash leaves out only kPerDrawParameterTypes. With a wider ignoreMask, a difference in an
    // ignored value can still fail here unless skipHashes is set.
    if (!skipHashes &&
        (ta->signature != tb->signature || a.getParameterHash(techniqueA) != b.getParameterHash(techniqueB)))
        return false;
    if (ta->passes.size() != tb->passes.size()) return false;
    for (size_t i = 0; i < ta->passes.size(); ++i) {
        if (ta->passes[i].shader != tb->passes[i].shader ||
            ta->passes[i].renderState != tb->passes[i].renderState)
            return false;
    }
    return a.valuesEqual(b, ignoreMask);
}

bool CMaterial::batchOrderLess(const CMaterial& a, const CMaterial& b) {
    const STechnique* ta = a.getEffectiveTechnique();
    const STechnique* tb = b.getEffectiveTechnique();
    const uint32_t signatureA = ta ? ta->signature : 0;
    const uint32_t signatureB = tb ? tb->signature : 0;
    const uint32_t hashA = a.getParameterHash(a.getTechnique());
    const uint32_t hashB = b.getParameterHash(b.getTechnique());
    // The upper halves of both keys are compared before the lower ones: signature 0x00120034 and
    // hash 0xABCD5678 give primary 0x0012ABCD and secondary 0x00345678. The shader id therefore
    // weighs most.
    const uint32_t primaryA = (signatureA & 0xFFFF0000u) | hashA >> 16;
    const uint32_t primaryB = (signatureB & 0xFFFF0000u) | hashB >> 16;
    if (primaryA != primaryB) return primaryA < primaryB;
    const uint32_t secondaryA = signatureA << 16 | (hashA & 0xFFFF);
    const uint32_t secondaryB = signatureB << 16 | (hashB & 0xFFFF);
    if (secondaryA != secondaryB) return secondaryA < secondaryB;
    const size_t passesA = ta ? ta->passes.size() : 0;
    const size_t passesB = tb ? tb->passes.size() : 0;
    if (passesA != passesB) return passesA < passesB;
    for (size_t i = 0; i < passesA; ++i) {
        // Testing both directions finds equal passes, where neither is less, and moves on to the
        // next pass.
        if (passLess(ta->passes[i], tb->passes[i])) return true;
        if (passLess(tb->passes[i], ta->passes[i])) return false;
    }
    return false;
}

} // namespace video
} // namespace lumora
