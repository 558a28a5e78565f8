/*
 * Holds batched geometry as groups, one material and mesh buffer each, divided into segments that
 * own a vertex and an index range. build sorts opaque groups before transparent ones and static
 * segments before those with a source mesh buffer, then fills a table from segment index to its
 * place. Later calls use that table to hide a segment or rewrite its contents within its reserved
 * room. Bounding boxes are cached in two levels, static segments and the whole mesh, and refreshed
 * on demand.
 */
#include "lumora/scene/BatchMesh.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/BatchMeshLink.h"
#include "lumora/video/TriangleList.h"
#include "lumora/video/material/DriverBinding.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

// Batched indices are plain triangle lists, whatever primitive type the source used.
constexpr uint32_t kBatchIndicesPerTriangle = 3;

// Empty boxes add nothing (their corners would span every other box).
void addBox(core::aabbox3df& to, const core::aabbox3df* box) {
    if (box && !box->isEmpty()) to.addInternalBox(*box);
}

// A segment without a source mesh buffer is static; one with a source stays linked to it and can
// be updated later.
bool isStatic(const SCompiledBatchSegment& compiled) {
    return !compiled.segment.sourceMeshBuffer;
}

} // namespace

// Judged by blending in the first pass of the effective technique alone. A null material, or a
// technique without passes, counts as opaque.
bool isTransparentBatchMaterial(const video::CMaterial* material) {
    const video::STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    return technique && technique->PassCount > 0 &&
           technique->Passes[0].RenderState.is(video::detail::renderpass::BlendEnable);
}

CBatchMesh::~CBatchMesh() {
    releaseSegments();
}

void CBatchMesh::releaseSegments() {
    // The segments hold the pointers to their pool boxes, so the boxes go back before the groups
    // are cleared.
    for (SBatchGroup& group : groups_)
        for (SBatchSegment& segment : group.segments)
            boxPool_.release(segment.boundingBox);
    // A source that outlives the mesh keeps no link to it.
    for (const boost::intrusive_ptr<CMeshBuffer>& source : sources_) {
        // The source may carry another kind of driver data or a link to a different mesh by now;
        // only a link to this mesh is removed.
        const auto* link = dynamic_cast<const CBatchMeshLink*>(source->getDriverData());
        if (link && link->getMesh() == this) source->replaceDriverData(nullptr);
    }
    sources_.clear();
    groups_.clear();
    segmentTable_.clear();
}

// Replaces the whole content. The old boxes and links go first, as the new groups may use the same
// sources again. Segment pointers obtained before this call are invalid afterwards.
void CBatchMesh::build(std::vector<SCompiledBatchGroup> groups, uint32_t segmentCount,
                       video::IVideoDriver* driver, video::E_BUFFER_USAGE indexUsage) {
    releaseSegments();
    driver_ = driver;
    // The stable partition keeps the given order within each part: glass, stone, wood with only
    // glass blended becomes stone, wood, glass, and opaqueGroupCount_ 2 is then the index of the
    // first transparent group.
    std::stable_partition(groups.begin(), groups.end(), [](const SCompiledBatchGroup& group) {
        return !isTransparentBatchMaterial(group.material.get());
    });
    opaqueGroupCount_ = 0;
    for (const SCompiledBatchGroup& group : groups)
        if (!isTransparentBatchMaterial(group.material.get())) ++opaqueGroupCount_;
    groups_.resize(groups.size());
    segmentTable_.assign(segmentCount, {0, 0});
    for (uint32_t g = 0; g < groups.size(); ++g) {
        // Must run before the group is copied, because it may replace the mesh buffer and change
        // the segments' ranges.
        placeStaticSegmentsFirst(groups[g], driver, indexUsage);
        SBatchGroup& target = groups_[g];
        target.material = groups[g].material;
        target.meshBuffer = groups[g].meshBuffer;
        target.attributeMap = groups[g].attributeMap;
        target.perSegmentDrawing = uint8_t(groups[g].slotCount);
        for (SCompiledBatchSegment& compiled : groups[g].segments) {
            if (compiled.index >= segmentCount) continue;
            SBatchSegment segment = compiled.segment;
            // The ranges at build time become the reserved room. rewriteSegment may shrink the end
            // and grow it again, but not past these limits.
            segment.endIndexLimit = segment.endIndex;
            segment.endVertexLimit = segment.endVertex;
            segment.boundingBox = nullptr;
            // An empty box is stored as null, which makes updateBoundingBox compute it from the
            // vertices if the segment is static.
            if (!compiled.box.isEmpty()) {
                segment.boundingBox = boxPool_.allocate();
                *segment.boundingBox = compiled.box;
            }
            if (segment.sourceMeshBuffer) {
                // The reference keeps the source alive until releaseSegments has removed its link.
                // Without a driver no link is made, but the source is still held.
                sources_.emplace_back(segment.sourceMeshBuffer);
                if (driver)
                    segment.sourceMeshBuffer->replaceDriverData(
                        driver->createMeshBufferLink(*this, compiled.index));
            } else {
                ++target.staticSegmentCount;
            }
            // Maps the caller's segment index to group and position, since the sorting above has
            // changed the order.
            segmentTable_[compiled.index] = {g, uint32_t(target.segments.size())};
            target.segments.push_back(segment);
        }
    }
    // Forces the next box query to recompute both levels.
    staticBoxDirty_ = true;
    boxFrame_ = kNoFrame;
}

// Reorders the segments and, to match, the vertex and index data. Say a sourced segment has
// vertices 0 to 4 and indices 0 to 6, and a static one vertices 4 to 7 and indices 6 to 9, ends
// excluded. The static one moves to vertices 0 to 3 and indices 0 to 3, its index values dropping
// by 4; the other moves to vertices 3 to 7 and indices 3 to 9, its values rising by 3.
void CBatchMesh::placeStaticSegmentsFirst(SCompiledBatchGroup& group, video::IVideoDriver* driver,
                                          video::E_BUFFER_USAGE indexUsage) {
    std::vector<SCompiledBatchSegment>& segments = group.segments;
    // Already in order, which includes groups of one kind only: no buffer is copied.
    if (std::is_partitioned(segments.begin(), segments.end(), isStatic)) return;
    std::stable_partition(segments.begin(), segments.end(), isStatic);
    const video::CVertexStreams* streams =
        group.meshBuffer ? group.meshBuffer->getVertexStreams().get() : nullptr;
    if (!driver || !streams) return; // the records move; their ranges stay valid where they are
    const video::CPrimitiveStream& primitives = group.meshBuffer->getPrimitiveStream();
    video::IBuffer* oldIndices = primitives.indexBuffer.get();
    const uint32_t indexSize = video::getIndexTypeSize(primitives.indexType);

    // Same layout over copies of the buffers, then each segment's vertices at their new place.
    boost::intrusive_ptr<video::CVertexStreams> moved =
        video::CVertexStreams::create(streams->getAttributeMask());
    // Up to the copy loop below, an early return leaves ranges and mesh buffer as they were, so
    // they still match each other.
    if (!moved || !oldIndices || (indexSize != 2 && indexSize != 4)) return;
    moved->copyStreams(*streams, streams->getAttributeMask(), 0, false);
    for (video::SVertexStream* stream = moved->begin(); stream != moved->end(); ++stream) {
        if (!stream->buffer) continue;
        const boost::intrusive_ptr<video::IBuffer> original = stream->buffer;
        const boost::intrusive_ptr<video::IBuffer> copy = original->clone();
        if (!copy) return;
        for (video::SVertexStream* same = stream; same != moved->end(); ++same)
            if (same->buffer == original) same->buffer = copy;
    }
    moved->setVertexCount(streams->getVertexCount());

    const uint32_t indexBytes = oldIndices->getSize();
    const auto* in = static_cast<const uint8_t*>(oldIndices->map(video::EBMA_READ, 0, indexBytes, 0));
    if (!in) return;
    auto* out = new uint8_t[std::max<uint32_t>(1, indexBytes)]();
    uint32_t vertex = 0;
    uint32_t index = 0;
    for (SCompiledBatchSegment& compiled : segments) {
        SBatchSegment& segment = compiled.segment;
        // Reads the original streams and writes the copies; moving within one buffer would
        // overwrite vertices of segments not yet moved.
        moved->copyVertexData(*streams, segment.firstVertex, segment.endVertex, vertex,
                              streams->getAttributeMask());
        // Signed and wider than the indices, because a segment can move towards the front as well
        // as the back.
        const int64_t rebase = int64_t(vertex) - int64_t(segment.firstVertex);
        const uint32_t first = index;
        // The second condition keeps the writes inside the new index data, which is as large as
        // the old.
        for (uint32_t i = segment.firstIndex; i < segment.endIndex && (index + 1) * indexSize <= indexBytes;
             ++i) {
            // Starts at 0 because a 2-byte index fills only part of the value.
            uint32_t value = 0;
            std::memcpy(&value, in + size_t(i) * indexSize, indexSize);
            value = uint32_t(int64_t(value) + rebase);
            std::memcpy(out + size_t(index++) * indexSize, &value, indexSize);
        }
        // Set only after the loop, which still reads the old firstIndex. Likewise endVertex is
        // computed before firstVertex is overwritten, as the vertex count comes from the old pair.
        segment.firstIndex = first;
        segment.endIndex = index;
        segment.endVertex = vertex + (segment.endVertex - segment.firstVertex);
        segment.firstVertex = vertex;
        vertex = segment.endVertex;
    }
    oldIndices->unmap();
    // Keeps the index type and the other primitive settings; only the index buffer changes.
    video::CPrimitiveStream reordered = primitives;
    reordered.indexBuffer =
        driver->createBuffer(video::EBT_INDEX, indexUsage, std::max<uint32_t>(1, indexBytes), nullptr, false);
    if (!reordered.indexBuffer) {
        delete[] out;
        return;
    }
    reordered.indexBuffer->resetClientData(std::max<uint32_t>(1, indexBytes), out, true, false);
    // The group switches to a new mesh buffer; the original object keeps its own streams and order
    // for anyone else holding it.
    group.meshBuffer = new CMeshBuffer(moved, reordered);
}

// Without a driver or a device the frame number is 0.
uint32_t CBatchMesh::driverFrame() const {
    const CDeviceStub* device = driver_ ? driver_->getDevice() : nullptr;
    return device ? device->getFrameNumber() : 0;
}

const core::aabbox3df& CBatchMesh::getBoundingBox(uint32_t frame) const {
    return const_cast<CBatchMesh*>(this)->updateBoundingBox(frame);
}

// The static box is rebuilt only when marked dirty. The whole box starts from it and adds the
// sourced segments; it is rebuilt when the static box was, or, with perFrameBox_ set, when the
// frame differs from the last one. Three queries in frame 7 therefore rebuild it at most once.
// With perFrameBox_ at 0, a new frame alone changes nothing.
const core::aabbox3df& CBatchMesh::updateBoundingBox(uint32_t frame) {
    bool wholeStale = perFrameBox_ != 0 && frame != boxFrame_;
    if (staticBoxDirty_) {
        staticBox_.makeEmpty();
        for (SBatchGroup& group : groups_) {
            const video::CVertexStreams* streams =
                group.meshBuffer ? group.meshBuffer->getVertexStreams().get() : nullptr;
            for (uint32_t s = 0; s < group.staticSegmentCount && s < group.segments.size(); ++s) {
                SBatchSegment& segment = group.segments[s];
                // Computed from the vertices once and then kept with the segment, so a later
                // static pass reuses it.
                if (!segment.boundingBox) {
                    segment.boundingBox = boxPool_.allocate();
                    if (streams)
                        streams->computeBoundingBox(segment.firstVertex, segment.endVertex,
                                                    *segment.boundingBox);
                }
                addBox(staticBox_, segment.boundingBox);
            }
        }
        staticBoxDirty_ = false;
        wholeStale = true;
    }
    if (wholeStale) {
        wholeBox_ = staticBox_;
        // Static segments lie first, so counting from staticSegmentCount visits just the sourced
        // ones. Those without a box add nothing.
        for (const SBatchGroup& group : groups_)
            for (size_t s = group.staticSegmentCount; s < group.segments.size(); ++s)
                addBox(wholeBox_, group.segments[s].boundingBox);
        boxFrame_ = frame;
        ++boxUpdates_;
    }
    return wholeBox_;
}

// Overrides the cached whole box without touching the segments' boxes. It lasts until the next
// rebuild: at once if the static box is still dirty, or in another frame when perFrameBox_ is set.
void CBatchMesh::setBoundingBox(const core::aabbox3df& box, uint32_t frame) {
    wholeBox_ = box;
    boxFrame_ = frame;
}

uint32_t CBatchMesh::getGroupSegmentCount(uint32_t group) const {
    return group < groups_.size() ? uint32_t(groups_[group].segments.size()) : 0;
}

// Looks up group and position in the table; null when the index is out of range. The pointer
// refers into the group's vector and lasts until the next build.
SBatchSegment* CBatchMesh::getSegment(uint32_t index) {
    return index < segmentTable_.size()
               ? getGroupSegment(segmentTable_[index].first, segmentTable_[index].second)
               : nullptr;
}

const SBatchSegment* CBatchMesh::getSegment(uint32_t index) const {
    return const_cast<CBatchMesh*>(this)->getSegment(index);
}

SBatchSegment* CBatchMesh::getGroupSegment(uint32_t group, uint32_t index) {
    return group < groups_.size() && index < groups_[group].segments.size() ? &groups_[group].segments[index]
                                                                            : nullptr;
}

const SBatchSegment* CBatchMesh::getGroupSegment(uint32_t group, uint32_t index) const {
    return const_cast<CBatchMesh*>(this)->getGroupSegment(group, index);
}

// Together with getGroupSegmentsEnd this gives a half-open range; for a group out of range both
// are null, so a loop over it runs zero times.
const SBatchSegment* CBatchMesh::getGroupSegmentsBegin(uint32_t group) const {
    return group < groups_.size() ? groups_[group].segments.data() : nullptr;
}

const SBatchSegment* CBatchMesh::getGroupSegmentsEnd(uint32_t group) const {
    return group < groups_.size() ? groups_[group].segments.data() + groups_[group].segments.size() : nullptr;
}

boost::intrusive_ptr<CMeshBuffer> CBatchMesh::getSegmentMeshBuffer(uint32_t index) const {
    return index < segmentTable_.size() ? getMeshBuffer(segmentTable_[index].first) : nullptr;
}

// Changes only the flag: the segment keeps its ranges and still counts in the bounding boxes. An
// unknown index is ignored.
void CBatchMesh::setSegmentVisible(uint32_t index, bool visible) {
    if (SBatchSegment* segment = getSegment(index))
        segment->flags =
            visible ? segment->flags | kBatchSegmentVisible : segment->flags & ~kBatchSegmentVisible;
}

// Writes new source geometry over a segment in place, through the material's driver binding. Every
// check comes before the first write, so a false result leaves segment and buffers unchanged. With
// firstVertex 100 and endVertexLimit 124, 24 vertices fit and 25 are refused.
bool CBatchMesh::rewriteSegment(uint32_t index, const video::CVertexStreams& streams,
                                const video::CPrimitiveStream& primitives, uint32_t attributeMask,
                                bool writeIndices, const video::CMaterial& material, uint8_t technique,
                                video::IVideoDriver& driver) {
    SBatchSegment* segment = getSegment(index);
    if (!segment) return false;
    SBatchGroup& group = groups_[segmentTable_[index].first];
    const boost::intrusive_ptr<video::CDriverBinding> binding =
        group.material ? group.material->getDriverBinding(group.material->getTechnique()) : nullptr;
    const video::CVertexAttributeMap* destinationMap =
        group.attributeMap ? group.attributeMap->get(0, 0) : nullptr;
    if (!binding || !destinationMap || !group.meshBuffer) return false;
    // An empty or reversed range counts as no vertices instead of wrapping around.
    const uint32_t vertices =
        primitives.endVertex > primitives.firstVertex ? primitives.endVertex - primitives.firstVertex : 0;
    // Room is measured in triangle-list indices and not in the source's own count: 4 triangles
    // need 12, even when they come from a shorter strip.
    const uint32_t indices =
        kBatchIndicesPerTriangle * video::getTriangleCount(primitives.primitiveType, primitives.indexCount);
    // Past the reserved room lie the next segment's vertices and indices.
    if (segment->firstVertex + vertices > segment->endVertexLimit ||
        (writeIndices && segment->firstIndex + indices > segment->endIndexLimit))
        return false;
    if (attributeMask) {
        // The draw below holds only a raw pointer to this map, so the local reference must outlive
        // processBatchVertices.
        const boost::intrusive_ptr<video::CVertexAttributeMap> sourceMap =
            video::CVertexAttributeMap::create(&streams);
        video::SBatchDraw draw;
        draw.Streams = &streams;
        draw.Primitives = &primitives;
        draw.Values = &material;
        draw.Technique = technique;
        draw.SourceMap = sourceMap.get();
        draw.Destination = group.meshBuffer->getVertexStreams().get();
        draw.IndexDestination = writeIndices ? &group.meshBuffer->getPrimitiveStream() : nullptr;
        draw.DestinationMap = destinationMap;
        draw.DestinationFirst = segment->firstVertex;
        // The destination is given in triangles: firstIndex 36 is triangle 12. This relies on
        // segments starting at a multiple of three.
        draw.DestinationTriangle = segment->firstIndex / kBatchIndicesPerTriangle;
        draw.AttributeMask = attributeMask;
        binding->processBatchVertices(draw, driver);
    }
    // The used end moves while the limit stays, so a segment that shrinks now can grow again
    // later.
    segment->endVertex = segment->firstVertex + vertices;
    if (writeIndices) segment->endIndex = segment->firstIndex + indices;
    group.changed = 1;
    return true;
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

// Swaps the material in place. Group order and opaqueGroupCount_ stay as build set them, so the
// group does not move between the opaque and transparent parts.
void CBatchMesh::setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                             const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    if (index >= groups_.size()) return;
    groups_[index].material = material;
    groups_[index].attributeMap = attributeMap;
}

} // namespace scene
} // namespace lumora
