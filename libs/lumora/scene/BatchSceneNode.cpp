/*
 * Collects the segments that pass culling, merges the index ranges of the opaque ones into one
 * buffer and draws them group by group. Registration stamps a group's record with the frame number
 * and lists its segments there; the first render call of the frame compares these lists with those
 * of the last merge and rewrites the indices if they differ. Drawing then reads the merged lists
 * and byte ranges, not the registered ones. Transparent segments bypass the merge: they gather in
 * a run that is drawn from a separate buffer. The records must be sized once the mesh has its
 * groups, and registration must come before rendering.
 */
#include "lumora/scene/BatchSceneNode.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/scene/CullingProcess.h"
#include "lumora/scene/INodeRegisterer.h"
#include "lumora/scene/SceneManager.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

constexpr uint32_t kIndexSize = 2;

// The registerer takes render data as a pointer, so the number travels inside one and comes back
// to render() as a number. It is not an address and must not be dereferenced.
void* renderDataOf(uint32_t value) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

// The end index is exclusive: a segment from index 6 to 12 has 6 indices, which take 12 bytes.
uint32_t indexBytesOf(const SBatchSegment& segment) {
    return (segment.endIndex - segment.firstIndex) * kIndexSize;
}

// The group's own 16-bit indices of the segment, or null when they are out of the client copy.
const uint8_t* sourceIndicesOf(const SBatchGroup& group, const SBatchSegment& segment) {
    const video::IBuffer* source = group.meshBuffer->getPrimitiveStream().indexBuffer.get();
    const auto* bytes = source ? static_cast<const uint8_t*>(source->getClientData()) : nullptr;
    // The end of the range is compared in bytes: a segment ending at index 12 needs a source
    // buffer of at least 24 bytes.
    if (!bytes || segment.endIndex * kIndexSize > source->getSize()) return nullptr;
    return bytes + segment.firstIndex * kIndexSize;
}

} // namespace

CBatchSceneNode::CBatchSceneNode(int32_t id, const boost::intrusive_ptr<video::IVideoDriver>& driver,
                                 const boost::intrusive_ptr<CBatchMesh>& mesh,
                                 video::E_BUFFER_USAGE mergedUsage, uint32_t mergedCapacity,
                                 bool mergedRegistration, bool callRenderables)
    : IMeshSceneNode(id, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)), mesh_(mesh),
      driver_(driver), mergedUsage_(mergedUsage) {
    // Bits are added with |= because options_ already starts with kRebuildIndices, which makes the
    // first render call check the indices.
    if (mergedRegistration) options_ |= kMergedRegistration;
    if (callRenderables) options_ |= kCallRenderables;
    for (auto& buffer : mergedBuffers_)
        buffer = driver_->createBuffer(video::EBT_INDEX, mergedUsage_, mergedCapacity, nullptr, false);
    runBuffer_ = driver_->createBuffer(video::EBT_INDEX, video::EBU_NONE, 0, nullptr, false);
}

// Has to run after the mesh's groups exist, since registerSegment() skips a segment whose group
// has no record. Running it again also drops the lists and byte ranges of the last merge.
void CBatchSceneNode::sizeGroupRecords() {
    records_.assign(mesh_->getGroupCount(), SGroupRecord());
    drawOrder_.clear();
    drawOrder_.reserve(mesh_->getOpaqueGroupCount());
}

// The returned pointer stays valid while the list grows, because the vector moves the owning
// pointers and not the renderables. It lives as long as this node.
CBatchSegmentRenderable* CBatchSceneNode::addRenderable(ISceneNode* source) {
    renderables_.emplace_back(new CBatchSegmentRenderable(*this, source));
    return renderables_.back().get();
}

// The result is compared for equality with the stamps in the records, so registration and
// rendering of one frame must see the same number.
uint32_t CBatchSceneNode::currentFrame() const {
    if (const CDeviceStub* device = driver_->getDevice()) return device->getFrameNumber();
    const CSceneManager* manager = getSceneManager();
    return manager ? manager->getFrameCount() : 0;
}

void CBatchSceneNode::enumerateParts(SCullingProcess& process) {
    for (uint32_t s = 0; s < mesh_->getSegmentCount(); ++s) {
        const SBatchSegment* segment = mesh_->getSegment(s);
        if (segment && (segment->flags & kBatchSegmentVisible)) process(this, s);
    }
}

void CBatchSceneNode::getPartAbsoluteBoundingBox(uint32_t part, core::aabbox3df& out) {
    const SBatchSegment* segment = mesh_->getSegment(part);
    // A static segment's box is made with the mesh's box.
    if (segment && !segment->boundingBox) getBoundingBox();
    if (segment && segment->boundingBox)
        out = *segment->boundingBox;
    else
        out = getAbsoluteBoundingBox();
}

// The part number is not used, and hidden segments are filtered out by registerSegment().
bool CBatchSceneNode::registerPartThroughDelegate(uint32_t part) {
    for (uint32_t s = 0; s < mesh_->getSegmentCount(); ++s)
        registerSegment(s);
    return true;
}

// Answers true even when the segment is skipped, so the result does not tell whether anything was
// registered.
bool CBatchSceneNode::registerSegment(uint32_t s) {
    const SBatchSegment* segment = mesh_->getSegment(s);
    CSceneManager* manager = getSceneManager();
    if (!segment || !(segment->flags & kBatchSegmentVisible) || !manager) return true;
    const uint32_t g = mesh_->getSegmentGroup(s);
    if (g >= records_.size()) return true;
    const uint32_t frame = currentFrame();
    // There is no separate start-of-frame call: the first shown segment registered under a new
    // frame number resets the byte total and asks for a new comparison of the indices.
    if (frame != registrationFrame_) {
        registrationFrame_ = frame;
        frameBytes_ = 0;
        options_ |= kRebuildIndices;
    }
    SGroupRecord& record = records_[g];
    // A record is emptied when its group is first met in a frame. Groups without segments this
    // frame keep their old list, which registeredSegments() hides by its stamp.
    const bool firstOfGroup = record.frame != frame;
    if (firstOfGroup) {
        record.frame = frame;
        record.segments.clear();
    }
    const SBatchGroup& group = mesh_->getGroup(g);
    INodeRegisterer* registerer = manager->getRegisterer();
    // Groups are numbered with the opaque ones first, so with 5 opaque groups, group 5 is the
    // first transparent one. Its segments register with their own number and box centre and return
    // before the opaque bookkeeping, so they never count towards frameBytes_.
    if (g >= mesh_->getOpaqueGroupCount()) {
        core::aabbox3df box;
        getPartAbsoluteBoundingBox(s, box);
        const core::vector3df centre = box.getCenter();
        const float point[3] = {centre.X, centre.Y, centre.Z};
        registerer->registerNodeForRendering(this, 0, group.material, renderDataOf(s), ERP_TRANSPARENT, point,
                                             segment->renderingLayer);
        return true;
    }
    if (options_ & kMergedRegistration) {
        // One entry a frame draws every opaque group.
        if (opaqueFrame_ != frame) {
            opaqueFrame_ = frame;
            registerer->registerNodeForRendering(this, 0, nullptr, renderDataOf(kAllOpaqueGroups),
                                                 ERP_AUTOMATIC, nullptr, INodeRegisterer::kNodeLayer);
        }
    } else if (firstOfGroup) {
        // Once per group: each entry draws all of the group's registered segments.
        registerer->registerNodeForRendering(this, 0, group.material, renderDataOf(g), ERP_SOLID, nullptr,
                                             segment->renderingLayer);
    }
    // The order of registration becomes the order of the indices in the merged buffer. The byte
    // total grows alongside: segments of 6 and 12 indices add up to 36 bytes.
    record.segments.push_back(s);
    frameBytes_ += indexBytesOf(*segment);
    return true;
}

// The empty list is static because a reference is returned; a temporary would be gone before the
// caller reads it.
const std::vector<uint32_t>& CBatchSceneNode::registeredSegments(const SGroupRecord& record,
                                                                 uint32_t frame) const {
    static const std::vector<uint32_t> kNone;
    return record.frame == frame ? record.segments : kNone;
}

// The byte total is a cheap first test, and the lists settle the rest: swapping one 12-byte
// segment for another keeps the total but changes the list. everMerged_ is needed because both
// totals start at 0 and would look equal before the first merge. A group marked as changed forces
// a rewrite even if the same segments are registered.
bool CBatchSceneNode::mergedIndicesChanged(uint32_t frame) const {
    if (!everMerged_ || frameBytes_ != mergedBytes_) return true;
    // The exact lists: equal counts and folded indices do not make equal sets.
    for (uint32_t g = 0; g < records_.size() && g < mesh_->getOpaqueGroupCount(); ++g)
        if (registeredSegments(records_[g], frame) != records_[g].mergedSegments ||
            mesh_->getGroup(g).changed)
            return true;
    return false;
}

// Writes the groups' indices one after another and notes where each group lies: groups of 24 and
// 36 bytes get offsets 0 and 24. Transparent groups get an empty range, as do opaque groups that
// registered nothing this frame.
void CBatchSceneNode::mergeIndices(uint32_t frame) {
    std::vector<uint8_t> merged;
    merged.reserve(frameBytes_);
    for (uint32_t g = 0; g < records_.size(); ++g) {
        SGroupRecord& record = records_[g];
        record.byteOffset = uint32_t(merged.size());
        record.mergedSegments.clear();
        if (g < mesh_->getOpaqueGroupCount()) record.mergedSegments = registeredSegments(record, frame);
        const SBatchGroup& group = mesh_->getGroup(g);
        for (uint32_t s : record.mergedSegments) {
            const SBatchSegment* segment = mesh_->getSegment(s);
            const uint8_t* source = sourceIndicesOf(group, *segment);
            // Unavailable indices are replaced by zeros, not left out. drawOpaqueGroup() steps
            // through the buffer by the segments' sizes, so a gap would shift all later segments
            // of the group; triangles made of three equal indices draw nothing.
            if (source)
                merged.insert(merged.end(), source, source + indexBytesOf(*segment));
            else
                merged.resize(merged.size() + indexBytesOf(*segment));
        }
        record.byteCount = uint32_t(merged.size()) - record.byteOffset;
    }
    frameBytes_ = uint32_t(merged.size());
    // Cleared only after the indices are copied, because mergedIndicesChanged() relies on these
    // marks to notice the change.
    mesh_->clearGroupsChanged();
    boost::intrusive_ptr<video::IBuffer>& target = mergedBuffers_[currentBuffer_];
    if (!target || target->getSize() < frameBytes_) {
        // Growth at least doubles the size, so that a slowly growing scene does not need a new
        // buffer at each merge: from 1000 bytes, a need of 1200 gives 2000 and a need of 2500
        // gives 2500.
        const uint32_t grown = std::max(frameBytes_, target ? target->getSize() * 2 : frameBytes_);
        target = driver_->createBuffer(video::EBT_INDEX, mergedUsage_, grown, nullptr, false);
    }
    if (target && frameBytes_) target->subData(0, frameBytes_, merged.data(), 0, 0);
    mergedBytes_ = frameBytes_;
    // The two buffers take turns, so a merge does not overwrite the indices that the previous
    // frames drew from. Frames without a merge keep drawing from drawnBuffer_, while
    // currentBuffer_ already names the other one for the next write.
    drawnBuffer_ = currentBuffer_;
    currentBuffer_ ^= 1;
    everMerged_ = true;
    ++mergeCount_;
}

void CBatchSceneNode::render(uint32_t renderData) {
    const uint32_t frame = currentFrame();
    // The merge waits until the first render call, when the frame's segments have been registered.
    // Clearing the bit spares the frame's other entries the comparison.
    if (options_ & kRebuildIndices) {
        if (mergedIndicesChanged(frame)) mergeIndices(frame);
        options_ &= ~kRebuildIndices;
    }
    driver_->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    if (renderData == kAllOpaqueGroups) {
        orderOpaqueGroups();
        for (const SGroupOrder& order : drawOrder_)
            drawOpaqueGroup(order.group);
        return;
    }
    const CSceneManager* manager = getSceneManager();
    // The pass decides what the number means: 3 is segment 3 in the transparent pass and group 3
    // otherwise. The marker for all opaque groups is therefore tested before this.
    if (manager && manager->getCurrentPass() == ERP_TRANSPARENT) {
        addToTransparentRun(renderData);
        return;
    }
    if (renderData < records_.size() && renderData < mesh_->getOpaqueGroupCount())
        drawOpaqueGroup(renderData);
}

void CBatchSceneNode::orderOpaqueGroups() {
    const CSceneManager* manager = getSceneManager();
    const core::vector3df eye = manager ? manager->getCameraPosition() : core::vector3df();
    drawOrder_.clear();
    for (uint32_t g = 0; g < records_.size() && g < mesh_->getOpaqueGroupCount(); ++g) {
        const SGroupRecord& record = records_[g];
        if (record.byteCount == 0 || record.mergedSegments.empty()) continue;
        // By the segments' centres: a wide plane reaching under the eye (the sea) has its nearest
        // point at the eye, and drawn first it would be shaded wherever nearer groups later cover it.
        float nearest = core::LARGEST_FLOAT;
        for (uint32_t s : record.mergedSegments) {
            core::aabbox3df box;
            getPartAbsoluteBoundingBox(s, box);
            // Squared distances give the same order as real ones and need no square root.
            nearest = std::min(nearest, box.getCenter().getDistanceFromSQ(eye));
        }
        drawOrder_.push_back({g, mesh_->getSegment(record.mergedSegments.front())->renderingLayer, nearest});
    }
    // The layer outranks the distance: a group in layer 1 at squared distance 900 is drawn before
    // one in layer 0 at 4. The group number breaks ties, so equal groups do not change places
    // between frames.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const SGroupOrder& a, const SGroupOrder& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.group < b.group;
    });
}

// Draws from the ranges noted at the last merge. For segments of 12 and 24 bytes at offset 100, a
// whole chunk is one draw of 18 indices at 100; drawn one by one they are 6 indices at 100 and 12
// at 112.
void CBatchSceneNode::drawOpaqueGroup(uint32_t g) {
    const SGroupRecord& record = records_[g];
    if (record.byteCount == 0) return;
    const SBatchGroup& group = mesh_->getGroup(g);
    video::IBuffer* merged = mergedBuffers_[drawnBuffer_].get();
    beginGroupDraw(group);
    if (!group.perSegmentDrawing && !(options_ & kCallRenderables)) {
        drawIndices(group, merged, record.byteOffset, record.byteCount / kIndexSize);
    } else {
        // The whole list in one chunk, or one segment a chunk when the material places each segment.
        const size_t chunk = group.perSegmentDrawing ? 1 : std::max<size_t>(1, record.mergedSegments.size());
        uint32_t offset = record.byteOffset;
        for (size_t first = 0; first < record.mergedSegments.size(); first += chunk) {
            uint32_t bytes = 0;
            for (size_t i = first; i < record.mergedSegments.size() && i < first + chunk; ++i) {
                const SBatchSegment& segment = *mesh_->getSegment(record.mergedSegments[i]);
                // All segments of a chunk are prepared before its single draw, each with its place
                // in the chunk; in chunks of one segment that place is 0.
                prepareSegment(segment, uint32_t(i - first));
                bytes += indexBytesOf(segment);
            }
            drawIndices(group, merged, offset, bytes / kIndexSize);
            offset += bytes;
        }
    }
    endGroupDraw();
}

void CBatchSceneNode::prepareSegment(const SBatchSegment& segment, uint32_t position) {
    positionInChunk_ = position;
    if (segment.renderable) segment.renderable->render(segment.renderData);
}

// Holds segments back until the run must end: the group changes, the next entry belongs to another
// node, or the length limit is reached. If segments 4 and 5 of group 2 are followed by segment 9
// of group 3 and then a foreign node, 4 and 5 are drawn together when 9 arrives, and 9 is drawn at
// once. Without a scene manager each segment is drawn immediately.
void CBatchSceneNode::addToTransparentRun(uint32_t s) {
    const SBatchSegment* segment = mesh_->getSegment(s);
    if (!segment) return;
    const uint32_t g = mesh_->getSegmentGroup(s);
    if (runGroup_ != g && !runSegments_.empty()) drawTransparentRun();
    if (runSegments_.empty()) {
        runGroup_ = g;
        runLength_ = mesh_->getGroup(g).perSegmentDrawing ? 1 : 0;
    }
    runSegments_.push_back(s);
    const CSceneManager* manager = getSceneManager();
    const bool nextIsMine = manager && manager->getNextRenderEntry(nullptr, nullptr) == this;
    if (!nextIsMine || (runLength_ && runSegments_.size() >= runLength_)) drawTransparentRun();
}

void CBatchSceneNode::drawTransparentRun() {
    const SBatchGroup& group = mesh_->getGroup(runGroup_);
    runBytes_.clear();
    beginGroupDraw(group);
    for (uint32_t i = 0; i < runSegments_.size(); ++i) {
        const SBatchSegment* segment = mesh_->getSegment(runSegments_[i]);
        prepareSegment(*segment, i);
        // Segments without readable indices can be left out here, unlike in the merge, because the
        // run is drawn whole and nobody looks up offsets in it.
        if (const uint8_t* source = sourceIndicesOf(group, *segment))
            runBytes_.insert(runBytes_.end(), source, source + indexBytesOf(*segment));
    }
    runSegments_.clear();
    runGroup_ = kNoFrame;
    if (!runBytes_.empty() && runBuffer_) {
        runBuffer_->resetClientData(uint32_t(runBytes_.size()), runBytes_.data(), false, false);
        drawIndices(group, runBuffer_.get(), 0, uint32_t(runBytes_.size()) / kIndexSize);
    }
    endGroupDraw();
}

// The previous batching state is kept in a single member, so each call needs its endGroupDraw()
// before the next one; nesting would lose the state to restore.
void CBatchSceneNode::beginGroupDraw(const SBatchGroup& group) {
    batchingWasOn_ = driver_->isOptionOn(video::EDO_BATCHING);
    if (batchingWasOn_) driver_->setOption(video::EDO_BATCHING, false);
    driver_->setMaterial(group.material, group.attributeMap);
}

void CBatchSceneNode::endGroupDraw() {
    if (batchingWasOn_) driver_->setOption(video::EDO_BATCHING, true);
}

// The offset is in bytes but the count is in indices. The vertex range spans the whole group,
// because the merged segments may lie anywhere in its vertex buffer.
void CBatchSceneNode::drawIndices(const SBatchGroup& group, video::IBuffer* indices, uint32_t byteOffset,
                                  uint32_t indexCount) {
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = indices;
    primitives.indexOffset = byteOffset;
    primitives.indexCount = indexCount;
    primitives.firstVertex = 0;
    primitives.endVertex = group.meshBuffer->getVertexStreams()->getVertexCount();
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    driver_->draw(group.meshBuffer->getVertexStreams(), primitives, nullptr, nullptr);
}

} // namespace scene
} // namespace lumora
