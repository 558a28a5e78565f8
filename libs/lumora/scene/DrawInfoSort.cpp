/*
 * Sorts draw records through small keys that refer back to them by index. A first pass numbers the
 * distinct materials and fills the keys, the comparator then asks CMaterialPairAnswers about pairs
 * of those numbers, and the resulting order is applied to the records.
 */
#include "lumora/scene/DrawInfoSort.h"

#include "lumora/scene/MaterialPairAnswers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace lumora {
namespace scene {
namespace {

// Holds bare addresses; the records keep their materials alive while the keys are compared.
struct SSortKey {
    int32_t renderingLayer;
    uint32_t material; // index among the distinct materials
    const video::CMaterial* materialAddress;
    const void* node;
    uint32_t vertexCount;
    uint32_t record;
};

} // namespace

void sortDrawInfos(std::vector<SDrawInfo>& draws) {
    std::vector<SSortKey> keys;
    keys.reserve(draws.size());
    std::unordered_map<const video::CMaterial*, uint32_t> indices;
    std::vector<const video::CMaterial*> materials;
    for (size_t i = 0; i < draws.size(); ++i) {
        const SDrawInfo& draw = draws[i];
        const video::CMaterial* material = draw.material.get();
        keys.push_back({draw.renderingLayer, CMaterialPairAnswers::indexOf(material, indices, materials),
                        material, draw.node, draw.vertexCount, uint32_t(i)});
    }
    // Takes over the material list, so every record must have been through indexOf by now.
    CMaterialPairAnswers pairs(std::move(materials));
    // drawInfoLess on the keys.
    std::stable_sort(keys.begin(), keys.end(), [&pairs](const SSortKey& a, const SSortKey& b) {
        if (a.renderingLayer != b.renderingLayer) return a.renderingLayer > b.renderingLayer;
        if (a.material == CMaterialPairAnswers::kNoMaterial ||
            b.material == CMaterialPairAnswers::kNoMaterial) {
            // std::less orders unrelated pointers consistently, which a bare < does not promise.
            if (a.material == b.material) return std::less<const void*>()(a.node, b.node);
            return std::less<const void*>()(a.materialAddress, b.materialAddress);
        }
        if (pairs.compatible(a.material, b.material)) return a.vertexCount < b.vertexCount;
        return pairs.orderLess(a.material, b.material);
    });
    std::vector<SDrawInfo> sorted;
    sorted.reserve(draws.size());
    // Each key has its own record index, so no record is moved from twice.
    for (const SSortKey& key : keys)
        sorted.push_back(std::move(draws[key.record]));
    draws.swap(sorted);
}

} // namespace scene
} // namespace lumora
