#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/ProcessBufferRing.h"

#include <vector>

namespace lumora {
namespace collada {

// A morph-target mesh: positions and normals are a weighted sum of a base geometry and target
// geometries, written into driver process buffers; every other attribute, the indices and the materials
// are shared with the base. The normalized method gives the base 1 minus the other weights, the
// relative one adds the weighted targets to the whole base.
class CMorphingMesh : public IMesh {
public:
    enum EMethod : int32_t { EMM_NORMALIZED = 0 };

    // Builds the base (a geometry of the file, else an instance of that name) and the targets of the
    // morph controller record, which names the mesh.
    CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& controller,
                  CRootSceneNode* root);
    ~CMorphingMesh() override;

    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override;
    boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    // Also sets the base's.
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}
    uint32_t getMeshType() const override { return EMT_MORPHING; }
    // Stage 0 keeps persistent process buffers up to date; later stages take this frame's buffers.
    uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                         uint32_t index) override;
    // Gives this frame's buffers of the buffer back.
    void onFinishBufferRendering(video::IVideoDriver* driver, uint32_t index) override;
    // Output buffers sharing everything with the base but positions and normals; with the flag clear
    // they take persistent process buffers of the policy.
    void setupProcessingBuffers(video::IVideoDriver* driver, int32_t flag,
                                const SBufferPolicy& policy) override;
    SResRecord getMeshData() const override;
    // The root that lists the mesh; null once the root is gone.
    void bindToRoot(CRootSceneNode* root) override { root_ = root; }

    // The targets, the base first (its weight is worked out at every morph), then the record's.
    uint32_t getTargetCount() const { return static_cast<uint32_t>(targets_.size()); }
    IMesh* getTargetMesh(uint32_t target) const;
    float getWeight(uint32_t target) const {
        return target < targets_.size() ? targets_[target].weight : 0.0f;
    }
    void setWeight(uint32_t target, float weight) {
        if (target < targets_.size()) targets_[target].weight = weight;
    }
    // The weight of the record's target number n (the base not counted), which weight tracks write;
    // null past the targets.
    float* getTargetWeight(uint32_t n) { return n + 1 < targets_.size() ? &targets_[n + 1].weight : nullptr; }
    // Recomputes the output positions and normals of the buffer (writing them with the immediate-upload
    // flag when refresh is set).
    void recomputeBuffer(uint32_t index, bool refresh);

    // "Position" and "Normal".
    static constexpr uint32_t kMorphedAttributes = 0x00010001;

private:
    struct STarget {
        boost::intrusive_ptr<IMesh> mesh;
        float weight;
    };
    struct SBuffer {
        boost::intrusive_ptr<scene::CMeshBuffer> meshBuffer;
        boost::intrusive_ptr<video::CMaterial> material;
        boost::intrusive_ptr<video::CMaterialVertexAttributeMap> attributeMap;
        video::CProcessBufferRing* ring = nullptr; // persistent process buffers; owned
    };

    IMesh* base() const { return targets_.empty() ? nullptr : targets_.front().mesh.get(); }
    uint32_t acquire(uint32_t kind, video::IVideoDriver* driver, uint32_t index);
    void setPrepareBit(uint32_t index, bool on);

    std::vector<SBuffer> buffers_;
    std::vector<STarget> targets_;
    SResRecord record_;
    CRootSceneNode* root_;
    uint32_t dirtyMask_ = ~0u;
};

} // namespace collada
} // namespace lumora
