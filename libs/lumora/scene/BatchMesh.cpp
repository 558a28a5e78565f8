#include "lumora/scene/BatchMesh.h"

#include <algorithm>

namespace lumora {
namespace scene {

bool isTransparentBatchMaterial(const video::CMaterial* material) {
    const video::STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    return technique && technique->PassCount > 0 &&
           technique->Passes[0].RenderState.is(video::detail::renderpass::BlendEnable);
}

void CBatchMesh::build(std::vector<SCompiledBatchGroup> groups, uint32_t segmentCount) {
    std::stable_partition(groups.begin(), groups.end(), [](const SCompiledBatchGroup& group) {
        return !isTransparentBatchMaterial(group.material.get());
    });
    opaqueGroupCount_ = 0;
    for (const SCompiledBatchGroup& group : groups)
        if (!isTransparentBatchMaterial(group.material.get())) ++opaqueGroupCount_;
    groups_.clear();
    groups_.resize(groups.size());
    segmentTable_.assign(segmentCount, {0, 0});
    bool boxStarted = false;
    for (uint32_t g = 0; g < groups.size(); ++g) {
        SBatchGroup& target = groups_[g];
        target.material = groups[g].material;
        target.meshBuffer = groups[g].meshBuffer;
        target.attributeMap = groups[g].attributeMap;
        for (auto& entry : groups[g].segments) {
            if (entry.first >= segmentCount) continue;
            SBatchSegment segment = entry.second;
            segment.endIndexLimit = segment.endIndex;
            segment.endVertexLimit = segment.endVertex;
            if (!segment.sourceMeshBuffer) {
                ++target.staticSegmentCount;
                // A static segment without a box of its own gets the box of its written vertices.
                if (segment.boundingBox.isEmpty() && target.meshBuffer &&
                    target.meshBuffer->getVertexStreams())
                    target.meshBuffer->getVertexStreams()->computeBoundingBox(
                        segment.firstVertex, segment.endVertex, segment.boundingBox);
            }
            segmentTable_[entry.first] = {g, uint32_t(target.segments.size())};
            if (boxStarted)
                box_.addInternalBox(segment.boundingBox);
            else
                box_ = segment.boundingBox;
            boxStarted = true;
            target.segments.push_back(segment);
        }
    }
}

SBatchSegment* CBatchMesh::getSegment(uint32_t index) {
    if (index >= segmentTable_.size()) return nullptr;
    SBatchGroup& group = groups_[segmentTable_[index].first];
    return segmentTable_[index].second < group.segments.size() ? &group.segments[segmentTable_[index].second]
                                                               : nullptr;
}

const SBatchSegment* CBatchMesh::getSegment(uint32_t index) const {
    return const_cast<CBatchMesh*>(this)->getSegment(index);
}

void CBatchMesh::setSegmentVisible(uint32_t index, bool visible) {
    if (SBatchSegment* segment = getSegment(index))
        segment->flags =
            visible ? segment->flags | kBatchSegmentVisible : segment->flags & ~kBatchSegmentVisible;
}

boost::intrusive_ptr<CMeshBuffer> CBatchMesh::getMeshBuffer(uint32_t index) const {
    return index < groups_.size() ? groups_[index].meshBuffer : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CBatchMesh::getMaterial(uint32_t index) const {
    return index < groups_.size() ? groups_[index].material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
CBatchMesh::getMaterialVertexAttributeMap(uint32_t index) const {
    return index < groups_.size() ? groups_[index].attributeMap : nullptr;
}

void CBatchMesh::setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                             const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    if (index >= groups_.size()) return;
    groups_[index].material = material;
    groups_[index].attributeMap = attributeMap;
}

} // namespace scene
} // namespace lumora
