#include "lumora/scene/BatchSceneNode.h"

#include "lumora/scene/INodeRegisterer.h"
#include "lumora/scene/SceneManager.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

constexpr uint32_t kIndexSize = 2;

void* renderDataOf(uint32_t value) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

} // namespace

CBatchSceneNode::CBatchSceneNode(int32_t id, const boost::intrusive_ptr<video::IVideoDriver>& driver,
                                 const boost::intrusive_ptr<CBatchMesh>& mesh,
                                 video::E_BUFFER_USAGE mergedUsage, uint32_t mergedCapacity)
    : IMeshSceneNode(id, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)), mesh_(mesh),
      driver_(driver), mergedUsage_(mergedUsage) {
    for (auto& buffer : mergedBuffers_)
        buffer = driver_->createBuffer(video::EBT_INDEX, mergedUsage_, mergedCapacity, nullptr, false);
}

void CBatchSceneNode::sizeGroupRecords() {
    records_.assign(mesh_->getGroupCount(), SGroupRecord());
}

void CBatchSceneNode::beginFrameIfDrawn() {
    if (!frameDrawn_) return;
    frameDrawn_ = false;
    opaqueRegistered_ = false;
    frameBytes_ = 0;
    for (SGroupRecord& record : records_)
        record.segments.clear();
}

bool CBatchSceneNode::registerPart(uint32_t part) {
    for (uint32_t s = 0; s < mesh_->getSegmentCount(); ++s)
        registerSegment(s);
    return true;
}

void CBatchSceneNode::registerSegment(uint32_t s) {
    const SBatchSegment* segment = mesh_->getSegment(s);
    CSceneManager* manager = getSceneManager();
    if (!segment || !(segment->flags & kBatchSegmentVisible) || !manager) return;
    beginFrameIfDrawn();
    const uint32_t g = mesh_->getSegmentGroup(s);
    if (g >= records_.size()) return;
    const SBatchGroup& group = mesh_->getGroup(g);
    INodeRegisterer* registerer = manager->getRegisterer();
    if (g >= mesh_->getOpaqueGroupCount()) {
        const core::vector3df centre = segment->boundingBox.getCenter();
        const float point[3] = {centre.X, centre.Y, centre.Z};
        registerer->registerNodeForRendering(this, 0, group.material, renderDataOf(s), ERP_TRANSPARENT, point,
                                             segment->renderingLayer);
        return;
    }
    if (!opaqueRegistered_) {
        opaqueRegistered_ = true;
        registerer->registerNodeForRendering(this, 0, nullptr, renderDataOf(kAllOpaqueGroups), ERP_AUTOMATIC,
                                             nullptr, INodeRegisterer::kNodeLayer);
    }
    SGroupRecord& record = records_[g];
    record.segments.push_back(s);
    frameBytes_ += (segment->endIndex - segment->firstIndex) * kIndexSize;
}

bool CBatchSceneNode::mergedIndicesChanged() const {
    if (!everMerged_ || frameBytes_ != mergedBytes_) return true;
    // The exact lists: equal counts and folded hashes do not make equal sets.
    for (const SGroupRecord& record : records_)
        if (record.segments != record.mergedSegments) return true;
    return false;
}

void CBatchSceneNode::mergeIndices() {
    std::vector<uint8_t> merged(frameBytes_);
    uint32_t offset = 0;
    for (uint32_t g = 0; g < records_.size(); ++g) {
        SGroupRecord& record = records_[g];
        record.byteOffset = offset;
        const SBatchGroup& group = mesh_->getGroup(g);
        const video::IBuffer* source = group.meshBuffer->getPrimitiveStream().indexBuffer.get();
        const auto* sourceBytes = source ? static_cast<const uint8_t*>(source->getClientData()) : nullptr;
        for (uint32_t s : record.segments) {
            const SBatchSegment* segment = mesh_->getSegment(s);
            const uint32_t bytes = (segment->endIndex - segment->firstIndex) * kIndexSize;
            if (sourceBytes && segment->endIndex * kIndexSize <= source->getSize())
                std::memcpy(merged.data() + offset, sourceBytes + segment->firstIndex * kIndexSize, bytes);
            offset += bytes;
        }
        record.byteCount = offset - record.byteOffset;
        record.mergedSegments = record.segments;
    }
    boost::intrusive_ptr<video::IBuffer>& target = mergedBuffers_[currentBuffer_];
    if (!target || target->getSize() < frameBytes_) {
        const uint32_t grown = std::max(frameBytes_, target ? target->getSize() * 2 : frameBytes_);
        target = driver_->createBuffer(video::EBT_INDEX, mergedUsage_, grown, nullptr, false);
    }
    if (target && frameBytes_) target->subData(0, frameBytes_, merged.data(), 0, 0);
    mergedBytes_ = frameBytes_;
    drawnBuffer_ = currentBuffer_;
    currentBuffer_ ^= 1;
    everMerged_ = true;
    ++mergeCount_;
}

void CBatchSceneNode::render(uint32_t renderData) {
    frameDrawn_ = true;
    driver_->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    if (renderData == kAllOpaqueGroups) {
        drawOpaqueGroups();
        return;
    }
    const SBatchSegment* segment = mesh_->getSegment(renderData);
    if (!segment) return;
    const SBatchGroup& group = mesh_->getGroup(mesh_->getSegmentGroup(renderData));
    drawRange(group, group.meshBuffer->getPrimitiveStream().indexBuffer.get(),
              segment->firstIndex * kIndexSize, segment->endIndex - segment->firstIndex);
}

void CBatchSceneNode::drawOpaqueGroups() {
    if (mergedIndicesChanged()) mergeIndices();
    for (uint32_t g = 0; g < records_.size() && g < mesh_->getOpaqueGroupCount(); ++g) {
        const SGroupRecord& record = records_[g];
        if (record.byteCount == 0) continue;
        drawRange(mesh_->getGroup(g), mergedBuffers_[drawnBuffer_].get(), record.byteOffset,
                  record.byteCount / kIndexSize);
    }
}

void CBatchSceneNode::drawRange(const SBatchGroup& group, video::IBuffer* indices, uint32_t byteOffset,
                                uint32_t indexCount) {
    const bool batching = driver_->isOptionOn(video::EDO_BATCHING);
    if (batching) driver_->setOption(video::EDO_BATCHING, false);
    driver_->setMaterial(group.material, group.attributeMap);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = indices;
    primitives.indexOffset = byteOffset;
    primitives.indexCount = indexCount;
    primitives.firstVertex = 0;
    primitives.endVertex = group.meshBuffer->getVertexStreams()->getVertexCount();
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    driver_->draw(group.meshBuffer->getVertexStreams(), primitives, nullptr, nullptr);
    if (batching) driver_->setOption(video::EDO_BATCHING, true);
}

} // namespace scene
} // namespace lumora
