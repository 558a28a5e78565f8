/*
 * Prepares one segment for a slot of the coming draw, called by the batch node just before it
 * issues that draw. The slot number is written into the segment's vertices in the batch mesh,
 * while the transformation and material values go into the slot of the same number, so the
 * vertices can find them. One scratch stream is shared by all records, and each record remembers
 * the slot its vertices hold.
 */
#include "lumora/scene/BatchSegmentRenderable.h"

#include "lumora/scene/BatchSceneNode.h"

#include <algorithm>

namespace lumora {
namespace scene {
namespace {

constexpr uint32_t kSlotAttributeMask = 1u << video::EVA_INSTANCE_ID;

} // namespace

CBatchSegmentRenderable::CBatchSegmentRenderable(CBatchSceneNode& node, ISceneNode* source)
    : node_(&node), source_(source) {}

uint32_t CBatchSegmentRenderable::addRecord(SRecord record) {
    records_.push_back(std::move(record));
    return uint32_t(records_.size() - 1);
}

// The scratch buffer is replaced only when a segment needs more vertices than before: after one of
// 40, a segment of 24 reuses it. The vertex count is still set to 24, so that older bytes behind
// it are not part of the stream.
bool CBatchSegmentRenderable::fillSlots(uint32_t vertexCount, uint8_t value) {
    video::IVideoDriver& driver = *node_->getVideoDriver();
    if (!slotBuffer_ || slotBytes_.size() < vertexCount) {
        boost::intrusive_ptr<video::IBuffer> buffer = driver.createBuffer(
            video::EBT_VERTEX, video::EBU_NONE, std::max<uint32_t>(1, vertexCount), nullptr, false);
        slotStreams_ = video::CVertexStreams::create(kSlotAttributeMask);
        video::SVertexStream* stream =
            slotStreams_ ? slotStreams_->getStream(video::EVA_INSTANCE_ID) : nullptr;
        if (!buffer || !stream) return false;
        buffer->resetClientData(std::max<uint32_t>(1, vertexCount),
                                new uint8_t[std::max<uint32_t>(1, vertexCount)](), true, false);
        stream->buffer = buffer;
        stream->offset = 0;
        stream->valueType = video::EVAVT_UBYTE;
        stream->componentCount = 1;
        stream->stride = 1;
        slotStreams_->updateFlags(false);
        slotBuffer_ = new CMeshBuffer(slotStreams_, video::CPrimitiveStream());
        slotBytes_.resize(vertexCount);
    }
    std::fill(slotBytes_.begin(), slotBytes_.begin() + vertexCount, value);
    slotStreams_->setVertexCount(vertexCount);
    video::CPrimitiveStream& primitives = slotBuffer_->getPrimitiveStream();
    primitives.firstVertex = 0;
    primitives.endVertex = vertexCount;
    if (vertexCount)
        slotStreams_->getStream(video::EVA_INSTANCE_ID)
            ->buffer->subData(0, vertexCount, slotBytes_.data(), 0, 0);
    return true;
}

void CBatchSegmentRenderable::render(uint32_t part) {
    CBatchMesh* mesh = node_->getBatchMesh();
    SRecord* record = part < records_.size() ? &records_[part] : nullptr;
    const SBatchSegment* segment = record && mesh ? mesh->getSegment(record->segment) : nullptr;
    if (!segment || !record->material) return;
    const SBatchGroup& group = mesh->getGroup(mesh->getSegmentGroup(record->segment));
    video::IVideoDriver& driver = *node_->getVideoDriver();
    driver.setMaterial(group.material, group.attributeMap);
    // The place in the chunk is the slot. A new record holds kNoSlot, so a first draw in slot 0
    // writes the vertices. lastSlot changes only after a successful rewrite; a failed one is tried
    // again at the next draw.
    const auto slot = uint8_t(node_->getPositionInChunk());
    // Kept per segment: a value of the renderable alone would leave a segment of this node that moved
    // to the slot another of its segments held with its old slot.
    if (slot != record->lastSlot && fillSlots(segment->endVertex - segment->firstVertex, slot) &&
        mesh->rewriteSegment(record->segment, *slotStreams_, slotBuffer_->getPrimitiveStream(),
                             kSlotAttributeMask, false, *record->material, record->technique, driver))
        record->lastSlot = slot;
    // Set for each draw even if the slot is unchanged, since the source node may have moved and
    // other segments use the same slot in other draws.
    if (source_) driver.setTransform(video::ETS_WORLD, source_->getAbsoluteTransformation(), slot);
    if (group.material)
        group.material->copyInstanceParameters(group.material->getTechnique(), 0, *record->material,
                                               record->technique, 0, slot);
}

} // namespace scene
} // namespace lumora
