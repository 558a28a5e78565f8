/*
 * Computes each technique's batching signature once, at construction, and finds parameters by type
 * with a linear search.
 */
#include "lumora/video/MaterialRenderer.h"

namespace lumora {
namespace video {
namespace {

// FNV-1a over the words of every pass state, folded to 16 bits.
uint32_t digestPassStates(const std::vector<SRenderPass>& passes) {
    uint32_t hash = 2166136261u;
    for (const SRenderPass& pass : passes) {
        const uint32_t words[2] = {pass.renderState.Word0, pass.renderState.Word1};
        for (uint32_t word : words) {
            for (int byte = 0; byte < 4; ++byte) {
                // Takes the low byte first by shifting, so the digest does not depend on the
                // host's byte order.
                hash ^= word >> (8 * byte) & 0xFF;
                hash *= 16777619u;
            }
        }
    }
    // Mixes the upper half into the lower one: 0x12345678 gives 0x1234 ^ 0x5678 = 0x444C. With no
    // passes the start value folds to 0x1CD9, so the signature is not 0 even then.
    return (hash ^ hash >> 16) & 0xFFFF;
}

} // namespace

CMaterialRenderer::CMaterialRenderer(std::string name, std::vector<STechnique> techniques,
                                     std::vector<SShaderParameterDef> parameters)
    : name_(std::move(name)), techniques_(std::move(techniques)), parameters_(std::move(parameters)) {
    for (STechnique& technique : techniques_) {
        const CShader* shader = technique.passes.empty() ? nullptr : technique.passes.front().shader.get();
        technique.signature =
            (shader ? uint32_t(shader->getID()) << 16 : 0) | digestPassStates(technique.passes);
    }
}

uint16_t CMaterialRenderer::getParameterIDByType(uint8_t type, uint32_t index) const {
    for (size_t id = 0; id < parameters_.size(); ++id) {
        if (parameters_[id].Type != type) continue;
        // The index counts down on matching types only: for types 7, 3, 7, asking for type 7 with
        // index 1 returns id 2.
        if (index == 0) return static_cast<uint16_t>(id);
        --index;
    }
    return 0xFFFF;
}

} // namespace video
} // namespace lumora
