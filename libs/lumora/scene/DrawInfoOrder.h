#pragma once

#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

namespace lumora {
namespace scene {

// Material value types that differ from draw to draw without breaking a batch.
constexpr uint64_t kBatchCompatibilityExclusions = 0x22000;

// Whether draws with the two materials (their current techniques) can share a batch; two missing
// materials can, one missing cannot.
inline bool areBatchCompatible(const video::CMaterial* a, const video::CMaterial* b) {
    if (!a || !b) return a == b;
    return video::CMaterial::isBatchCompatible(*a, a->getTechnique(), *b, b->getTechnique(),
                                               kBatchCompatibilityExclusions, false);
}

// The order in which a batch driver draws its records (any record with `renderingLayer`, `material`,
// `vertexStreams` and `node`): higher layers first; within a layer, batch-compatible materials by
// vertex count (fewer first), other materials in the materials' batch order; a record without a
// material goes by material address (a missing one first), two without by node address.
template <class Draw> bool drawInfoLess(const Draw& a, const Draw& b) {
    if (a.renderingLayer != b.renderingLayer) return a.renderingLayer > b.renderingLayer;
    const boost::intrusive_ptr<video::CMaterial> materialA = a.material;
    const boost::intrusive_ptr<video::CMaterial> materialB = b.material;
    if (!materialA || !materialB) {
        if (materialA == materialB) return std::less<const void*>()(a.node, b.node);
        return std::less<const void*>()(materialA.get(), materialB.get());
    }
    if (video::CMaterial::isBatchCompatible(*materialA, materialA->getTechnique(), *materialB,
                                            materialB->getTechnique(), kBatchCompatibilityExclusions,
                                            false)) {
        const uint32_t countA = a.vertexStreams ? a.vertexStreams->getVertexCount() : 0;
        const uint32_t countB = b.vertexStreams ? b.vertexStreams->getVertexCount() : 0;
        return countA < countB;
    }
    return video::CMaterial::batchOrderLess(*materialA, *materialB);
}

} // namespace scene
} // namespace lumora
