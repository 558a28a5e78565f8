#pragma once

#include "lumora/scene/BatchMesh.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {

constexpr uint32_t ESNT_BATCH = makeTypeCode("basn");

// Draws a batch mesh: each frame the visible segments register, per group, and every opaque group is
// drawn with one indexed draw from a merged 16-bit index buffer that is rewritten only when the set
// of visible segments changed. Transparent segments draw one by one in the transparent pass.
class CBatchSceneNode : public IMeshSceneNode {
public:
    // The render data of the once-per-frame entry that draws every opaque group.
    static constexpr uint32_t kAllOpaqueGroups = 0xFFFFFFFF;

    CBatchSceneNode(int32_t id, const boost::intrusive_ptr<video::IVideoDriver>& driver,
                    const boost::intrusive_ptr<CBatchMesh>& mesh, video::E_BUFFER_USAGE mergedUsage,
                    uint32_t mergedCapacity);

    // One frame record per group of the mesh.
    void sizeGroupRecords();
    // Registers every visible segment.
    bool registerPart(uint32_t part) override;
    // A segment that passed culling: hidden ones are ignored.
    void registerSegment(uint32_t segment);
    void render(uint32_t renderData) override;

    const core::aabbox3df& getBoundingBox() const override { return mesh_->getBoundingBox(); }
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override {
        return mesh_->getMaterial(index);
    }
    uint32_t getMaterialCount() const override { return mesh_->getGroupCount(); }
    uint32_t getType() const override { return ESNT_BATCH; }
    boost::intrusive_ptr<ISceneNode> clone() override { return nullptr; }
    void setMesh(const boost::intrusive_ptr<IMesh>& mesh) override {}
    boost::intrusive_ptr<IMesh> getMesh() const override { return mesh_; }
    CBatchMesh* getBatchMesh() const { return mesh_.get(); }

    // How many times the merged indices were written; the merged buffer being drawn.
    uint32_t getMergeCount() const { return mergeCount_; }
    video::IBuffer* getMergedBuffer(uint32_t index) const { return mergedBuffers_[index].get(); }

private:
    struct SGroupRecord {
        std::vector<uint32_t> segments;       // registered this frame, in order
        std::vector<uint32_t> mergedSegments; // as written at the last merge
        uint32_t byteOffset = 0;
        uint32_t byteCount = 0;
    };

    void beginFrameIfDrawn();
    bool mergedIndicesChanged() const;
    void mergeIndices();
    void drawOpaqueGroups();
    void drawRange(const SBatchGroup& group, video::IBuffer* indices, uint32_t byteOffset,
                   uint32_t indexCount);

    boost::intrusive_ptr<CBatchMesh> mesh_;
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    std::vector<SGroupRecord> records_;
    boost::intrusive_ptr<video::IBuffer> mergedBuffers_[2];
    video::E_BUFFER_USAGE mergedUsage_;
    uint32_t frameBytes_ = 0;
    uint32_t mergedBytes_ = 0;
    uint32_t mergeCount_ = 0;
    uint8_t currentBuffer_ = 0;
    uint8_t drawnBuffer_ = 0;
    bool frameDrawn_ = true;
    bool opaqueRegistered_ = false;
    bool everMerged_ = false;
};

} // namespace scene
} // namespace lumora
