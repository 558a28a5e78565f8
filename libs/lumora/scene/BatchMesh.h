#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/MeshBuffer.h"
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
    CMeshBuffer* sourceMeshBuffer = nullptr;
    core::aabbox3df boundingBox;
    uint32_t firstIndex = 0;
    uint32_t endIndex = 0;
    uint32_t endIndexLimit = 0;
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint32_t endVertexLimit = 0;
    uint16_t flags = kBatchSegmentVisible;
    int16_t renderingLayer = 0;
};

// Draws sharing one material and one set of buffers.
struct SBatchGroup {
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CMaterial> material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    std::vector<SBatchSegment> segments;
    uint16_t staticSegmentCount = 0;
    uint8_t perSegmentDrawing = 0;
    uint8_t changed = 0;
};

// A group as the compiler hands it over; its segments carry their global indices in order.
struct SCompiledBatchGroup {
    boost::intrusive_ptr<video::CMaterial> material;
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
    std::vector<std::pair<uint32_t, SBatchSegment>> segments;
};

// Whether a material draws blended, hence after the opaque groups and one segment at a time.
bool isTransparentBatchMaterial(const video::CMaterial* material);

// The compiled batch: groups (opaque ones first) and a table from global segment index to its group
// and place.
class CBatchMesh : public IMesh {
public:
    // Opaque groups first; a segment index outside [0, segmentCount) is dropped. A static segment
    // without a box gets the box of its vertex range.
    void build(std::vector<SCompiledBatchGroup> groups, uint32_t segmentCount);

    uint32_t getGroupCount() const { return uint32_t(groups_.size()); }
    uint32_t getOpaqueGroupCount() const { return opaqueGroupCount_; }
    const SBatchGroup& getGroup(uint32_t index) const { return groups_[index]; }
    uint32_t getSegmentCount() const { return uint32_t(segmentTable_.size()); }
    // Null past the end.
    SBatchSegment* getSegment(uint32_t index);
    const SBatchSegment* getSegment(uint32_t index) const;
    uint32_t getSegmentGroup(uint32_t index) const { return segmentTable_[index].first; }
    void setSegmentVisible(uint32_t index, bool visible);

    boost::intrusive_ptr<IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return getGroupCount(); }
    boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override;
    // The union of the segments' boxes.
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    void setBoundingBox(const core::aabbox3df& box) override { box_ = box; }

private:
    std::vector<std::pair<uint32_t, uint32_t>> segmentTable_;
    std::vector<SBatchGroup> groups_;
    core::aabbox3df box_;
    uint32_t opaqueGroupCount_ = 0;
};

} // namespace scene
} // namespace lumora
