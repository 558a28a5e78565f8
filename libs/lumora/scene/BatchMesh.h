#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/scene/BatchBoxPool.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumora {
namespace scene {

class IRenderable;

// Bit 0 of a segment's flags: drawn. Hiding a segment keeps its vertices.
constexpr uint16_t kBatchSegmentVisible = 1;

// The part of one group that came from one captured draw: its ranges in the group's streams.
struct SBatchSegment {
    IRenderable* renderable = nullptr;
    uint32_t renderData = 0;
    // Set for a segment whose source may change; its vertices can be written again.
    CMeshBuffer* sourceMeshBuffer = nullptr;
    // World space; a block of the mesh's box pool. Null until a static segment's box is computed.
    core::aabbox3df* boundingBox = nullptr;
    uint32_t firstIndex = 0;
    uint32_t endIndex = 0;
    uint32_t endIndexLimit = 0;
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint32_t endVertexLimit = 0;
    uint16_t flags = kBatchSegmentVisible;
    int16_t renderingLayer = 0;
};

// Draws sharing one material and one set of buffers. The segments without a source buffer come first.
struct SBatchGroup {
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CMaterial> material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    std::vector<SBatchSegment> segments;
    uint16_t staticSegmentCount = 0;
    // Non-zero: the segments are drawn one at a time (the material places each on its own).
    uint8_t perSegmentDrawing = 0;
    uint8_t changed = 0;
};

// One segment as the compiler hands it over: its global index, its record (box pointer unused) and
// its box, empty when it has none.
struct SCompiledBatchSegment {
    uint32_t index = 0;
    SBatchSegment segment;
    core::aabbox3df box;
};

struct SCompiledBatchGroup {
    boost::intrusive_ptr<video::CMaterial> material;
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    std::vector<SCompiledBatchSegment> segments;
    // The per-segment slots of the group material's technique.
    uint32_t slotCount = 0;
};

// Whether a material draws blended, hence after the opaque groups and one segment at a time.
bool isTransparentBatchMaterial(const video::CMaterial* material);

// The compiled batch: groups (opaque ones first) and a table from global segment index to its group
// and place. The box of the static segments is computed once (again after a change); the whole box
// adds the updatable segments' boxes, at most once per frame when asked to follow them.
class CBatchMesh : public IMesh {
public:
    static constexpr uint32_t kNoFrame = 0xFFFFFFFF;

    ~CBatchMesh() override;

    // Opaque groups first; a segment index outside [0, segmentCount) is dropped. With a driver, a
    // group mixing static and updatable segments gets new buffers with the static ones first (index
    // storage of the given usage), and each updatable source buffer gets a link to its segment.
    void build(std::vector<SCompiledBatchGroup> groups, uint32_t segmentCount,
               video::IVideoDriver* driver = nullptr, video::E_BUFFER_USAGE indexUsage = video::EBU_NONE);

    uint32_t getGroupCount() const { return uint32_t(groups_.size()); }
    uint32_t getOpaqueGroupCount() const { return opaqueGroupCount_; }
    const SBatchGroup& getGroup(uint32_t index) const { return groups_[index]; }
    uint32_t getSegmentCount() const { return uint32_t(segmentTable_.size()); }
    uint32_t getGroupSegmentCount(uint32_t group) const;
    // Null past the end.
    SBatchSegment* getSegment(uint32_t index);
    const SBatchSegment* getSegment(uint32_t index) const;
    SBatchSegment* getGroupSegment(uint32_t group, uint32_t index);
    const SBatchSegment* getGroupSegment(uint32_t group, uint32_t index) const;
    // The group's segment array; both null for a group past the end.
    const SBatchSegment* getGroupSegmentsBegin(uint32_t group) const;
    const SBatchSegment* getGroupSegmentsEnd(uint32_t group) const;
    uint32_t getSegmentGroup(uint32_t index) const { return segmentTable_[index].first; }
    // Null for a segment past the end.
    boost::intrusive_ptr<CMeshBuffer> getSegmentMeshBuffer(uint32_t index) const;
    void setSegmentVisible(uint32_t index, bool visible);
    // After the node took the rewritten segments' indices.
    void clearGroupsChanged() {
        for (SBatchGroup& group : groups_)
            group.changed = 0;
    }

    // Writes the masked attributes of the source's vertices again into the segment's place in its
    // group (through the group material's batch binding), and with writeIndices its triangles too; the
    // segment's current ends follow the source. The source's values are those of the material and
    // technique. False (nothing written) when the segment or its group's binding is missing or the
    // source needs more room than the segment reserved at the build.
    bool rewriteSegment(uint32_t segment, const video::CVertexStreams& streams,
                        const video::CPrimitiveStream& primitives, uint32_t attributeMask, bool writeIndices,
                        const video::CMaterial& material, uint8_t technique, video::IVideoDriver& driver);

    boost::intrusive_ptr<IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return getGroupCount(); }
    boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override;
    // The box at the driver's frame (see the frame form).
    const core::aabbox3df& getBoundingBox() const override { return getBoundingBox(driverFrame()); }
    // The whole box, stamped with the driver's frame.
    void setBoundingBox(const core::aabbox3df& box) override { setBoundingBox(box, driverFrame()); }

    // The static box when it changed, the union with the updatable segments' boxes when the static box
    // changed or, with the per-frame flag, on the first call of a frame.
    const core::aabbox3df& getBoundingBox(uint32_t frame) const;
    void setBoundingBox(const core::aabbox3df& box, uint32_t frame);
    const core::aabbox3df& getStaticBoundingBox() const { return staticBox_; }
    // The static segments' boxes are recomputed at the next box query.
    void setStaticBoundingBoxDirty() { staticBoxDirty_ = true; }
    void setPerFrameBoundingBox(bool on) { perFrameBox_ = on ? 1 : 0; }
    // How many times the whole box was computed.
    uint32_t getBoundingBoxUpdateCount() const { return boxUpdates_; }

    const CBatchBoxPool& getBoxPool() const { return boxPool_; }

private:
    uint32_t driverFrame() const;
    const core::aabbox3df& updateBoundingBox(uint32_t frame);
    // Static segments first; a group of both kinds is copied into new buffers in that order.
    void placeStaticSegmentsFirst(SCompiledBatchGroup& group, video::IVideoDriver* driver,
                                  video::E_BUFFER_USAGE indexUsage);
    void releaseSegments();

    std::vector<std::pair<uint32_t, uint32_t>> segmentTable_;
    std::vector<SBatchGroup> groups_;
    mutable core::aabbox3df staticBox_;
    mutable core::aabbox3df wholeBox_;
    uint32_t perFrameBox_ = 0;
    uint32_t opaqueGroupCount_ = 0;
    mutable uint32_t boxFrame_ = kNoFrame;
    mutable bool staticBoxDirty_ = true;
    mutable uint32_t boxUpdates_ = 0;
    mutable CBatchBoxPool boxPool_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    // Keeps the updatable sources alive while their links point here.
    std::vector<boost::intrusive_ptr<CMeshBuffer>> sources_;
};

} // namespace scene
} // namespace lumora
