#pragma once

#include "lumora/scene/IRenderable.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {

class CBatchSceneNode;
class ISceneNode;

// Places the batch segments of one source node whose material draws segments in slots: before a
// segment is drawn it writes the batch node's position in the chunk into the segment's slot attribute
// (only when the segment's value changed), sets the source node's transformation for that slot and
// copies the source material's per-segment values into the slot.
class CBatchSegmentRenderable : public IRenderable {
public:
    static constexpr uint8_t kNoSlot = 255;

    // What one segment of the source draws with.
    struct SRecord {
        uint32_t segment = 0;
        uint32_t renderData = 0;
        boost::intrusive_ptr<video::CMaterial> material;
        const video::CMaterialVertexAttributeMap* attributeMap = nullptr; // as the source drew, not kept
        uint8_t technique = 0;
        uint8_t flag = 0;
        // The slot value last written into the segment's vertices.
        uint8_t lastSlot = kNoSlot;
    };

    // The node owns the renderable.
    CBatchSegmentRenderable(CBatchSceneNode& node, ISceneNode* source);

    // Answers the record's number: the render data the segment passes back.
    uint32_t addRecord(SRecord record);
    const std::vector<SRecord>& getRecords() const { return records_; }
    ISceneNode* getSource() const { return source_.get(); }
    // Null until a slot was written.
    const CMeshBuffer* getSlotBuffer() const { return slotBuffer_.get(); }

    // Prepares the segment of record number part for its draw.
    void render(uint32_t part) override;
    void renderThroughDelegate(uint32_t part) override { render(part); }
    // It is drawn by the batch node, never registered.
    bool registerPart(uint32_t) override { return false; }
    bool registerPartThroughDelegate(uint32_t) override { return false; }

private:
    // One byte of the value per vertex in the slot stream; false when no buffer could be made.
    bool fillSlots(uint32_t vertexCount, uint8_t value);

    CBatchSceneNode* node_;
    boost::intrusive_ptr<ISceneNode> source_;
    std::vector<SRecord> records_;
    boost::intrusive_ptr<video::CVertexStreams> slotStreams_;
    boost::intrusive_ptr<CMeshBuffer> slotBuffer_;
    std::vector<uint8_t> slotBytes_;
};

} // namespace scene
} // namespace lumora
