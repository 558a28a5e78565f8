#pragma once

#include "lumora/scene/BatchMesh.h"
#include "lumora/scene/BatchSegmentRenderable.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeFlags.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace scene {

constexpr uint32_t ESNT_BATCH = makeTypeCode("basn");

// Draws a batch mesh. Each frame (the engine's frame counter) the culler tests every shown segment
// on its own; the segments that pass register per group, and every opaque group is drawn with one
// indexed draw from a merged 16-bit index buffer that is rewritten only when the set of registered
// segments changed. Transparent segments register one by one in the transparent pass, where
// neighbours of one group in the sorted list are drawn together. A group whose material places each
// segment itself is drawn one segment at a time, each segment's renderable called before its draw.
class CBatchSceneNode : public IMeshSceneNode {
public:
    // The render data of the once-per-frame entry that draws every opaque group.
    static constexpr uint32_t kAllOpaqueGroups = 0xFFFFFFFF;

    // Option bits.
    static constexpr uint8_t kMergedRegistration = 2; // one entry a frame draws every opaque group
    static constexpr uint8_t kRebuildIndices = 4;     // a new frame: compare the registered sets
    static constexpr uint8_t kCallRenderables = 32;   // every segment's renderable runs before its draw

    // Without merged registration each opaque group registers itself with its material and the layer
    // of its first registered segment.
    CBatchSceneNode(int32_t id, const boost::intrusive_ptr<video::IVideoDriver>& driver,
                    const boost::intrusive_ptr<CBatchMesh>& mesh, video::E_BUFFER_USAGE mergedUsage,
                    uint32_t mergedCapacity, bool mergedRegistration, bool callRenderables);

    // One frame record per group of the mesh.
    void sizeGroupRecords();
    // Each shown segment is a part of its own, with its own box.
    void enumerateParts(SCullingProcess& process) override;
    void getPartAbsoluteBoundingBox(uint32_t part, core::aabbox3df& out) override;
    uint32_t getAutomaticCulling(uint32_t part) const override { return automaticCulling_; }
    void setAutomaticCulling(uint32_t part, uint32_t mode) override { automaticCulling_ = mode; }
    // A part that passed culling is one segment.
    bool registerPart(uint32_t part) override { return registerSegment(part); }
    // Registering the node as a whole (no culler) registers every shown segment.
    bool registerPartThroughDelegate(uint32_t part) override;
    // Hidden segments are ignored.
    bool registerSegment(uint32_t segment);
    void render(uint32_t renderData) override;

    const core::aabbox3df& getBoundingBox() const override { return mesh_->getBoundingBox(currentFrame()); }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override {
        return mesh_->getMaterial(index);
    }
    uint32_t getMaterialCount() const override { return mesh_->getGroupCount(); }
    uint32_t getType() const override { return ESNT_BATCH; }
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }
    void setMesh(const boost::intrusive_ptr<IMesh>& mesh) override {}
    boost::intrusive_ptr<IMesh> getMesh() const override { return mesh_; }
    CBatchMesh* getBatchMesh() const { return mesh_.get(); }
    video::IVideoDriver* getVideoDriver() const { return driver_.get(); }
    uint8_t getOptions() const { return options_; }
    // The place of the segment being prepared within the indices of the coming draw.
    uint32_t getPositionInChunk() const { return positionInChunk_; }
    // A renderable for the segments of a source node, owned by this node.
    CBatchSegmentRenderable* addRenderable(ISceneNode* source);

    // How many times the merged indices were written; the merged buffer being drawn.
    uint32_t getMergeCount() const { return mergeCount_; }
    video::IBuffer* getMergedBuffer(uint32_t index) const { return mergedBuffers_[index].get(); }

private:
    static constexpr uint32_t kNoFrame = 0xFFFFFFFF;

    // An opaque group with what orders its draw: its layer (higher first, as the groups were made)
    // and its squared distance from the camera to the nearest of its drawn segments' boxes.
    struct SGroupOrder {
        uint32_t group;
        int32_t layer;
        float nearest;
    };

    struct SGroupRecord {
        uint32_t frame = kNoFrame;
        std::vector<uint32_t> segments;       // registered in that frame, in order
        std::vector<uint32_t> mergedSegments; // as written at the last merge
        uint32_t byteOffset = 0;
        uint32_t byteCount = 0;
    };

    // The engine's frame number; the scene's own count where no device runs the frames.
    uint32_t currentFrame() const;
    // This frame's registered segments of the group; empty when it registered none.
    const std::vector<uint32_t>& registeredSegments(const SGroupRecord& record, uint32_t frame) const;
    bool mergedIndicesChanged(uint32_t frame) const;
    void mergeIndices(uint32_t frame);
    // The opaque groups with merged indices, front to back within each layer, so that the depth test
    // rejects what a nearer group hides before it is shaded.
    void orderOpaqueGroups();
    void drawOpaqueGroup(uint32_t group);
    void addToTransparentRun(uint32_t segment);
    void drawTransparentRun();
    // Sets the position in the chunk and runs the segment's renderable.
    void prepareSegment(const SBatchSegment& segment, uint32_t position);
    // Draw batching stays off while the group's indices are drawn.
    void beginGroupDraw(const SBatchGroup& group);
    void endGroupDraw();
    void drawIndices(const SBatchGroup& group, video::IBuffer* indices, uint32_t byteOffset,
                     uint32_t indexCount);

    boost::intrusive_ptr<CBatchMesh> mesh_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    std::vector<SGroupRecord> records_;
    std::vector<SGroupOrder> drawOrder_; // this frame's opaque groups, in drawing order
    boost::intrusive_ptr<video::IBuffer> mergedBuffers_[2];
    // No storage of its own: each run's indices are handed over from runBytes_.
    boost::intrusive_ptr<video::IBuffer> runBuffer_;
    std::vector<uint8_t> runBytes_;
    std::vector<uint32_t> runSegments_;
    uint32_t runGroup_ = kNoFrame;
    uint32_t runLength_ = 0; // 0: unlimited
    video::E_BUFFER_USAGE mergedUsage_;
    uint32_t automaticCulling_ = EAC_FRUSTUM_BOX;
    uint32_t registrationFrame_ = kNoFrame;
    uint32_t opaqueFrame_ = kNoFrame;
    uint32_t frameBytes_ = 0;
    uint32_t mergedBytes_ = 0;
    uint32_t mergeCount_ = 0;
    uint32_t positionInChunk_ = 0;
    uint8_t options_ = kRebuildIndices;
    uint8_t currentBuffer_ = 0;
    uint8_t drawnBuffer_ = 0;
    bool everMerged_ = false;
    bool batchingWasOn_ = false;
    std::vector<std::unique_ptr<CBatchSegmentRenderable>> renderables_;
};

} // namespace scene
} // namespace lumora
