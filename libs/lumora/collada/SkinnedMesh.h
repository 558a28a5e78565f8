#pragma once

#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/SkinData.h"
#include "lumora/collada/SkinTechnique.h"
#include "lumora/collada/SkinnedMeshInterface.h"

#include <memory>
#include <vector>

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene

namespace collada {

// The mesh of a skin controller: the controller's geometry (the source mesh) whose vertices follow the
// bones found under the skeleton root. Each buffer gets the first of two techniques that accepts its
// material's technique (processor skinning by default); the box follows the bones.
class CSkinnedMesh : public ISkinnedMesh {
public:
    // Buffer renders that still use the technique after processor skinning is switched off.
    static constexpr int32_t kSwitchRenders = 4;

    // Null when the controller's skin record is damaged or cannot be read from its streamed block
    // (logged), or names no geometry the database has.
    static boost::intrusive_ptr<CSkinnedMesh>
    create(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& controller);
    ~CSkinnedMesh() override;

    // The node the bones are found under; every skinning state goes stale.
    void setSkeletonRoot(scene::ISceneNode* node);
    scene::ISceneNode* getSkeletonRoot() const { return skeletonRoot_; }
    // Switching off leaves the processor path active for the next kSwitchRenders buffer renders.
    void setProcessorSkinning(bool on);
    bool isProcessorSkinning() const { return processorSkinning_; }
    // Tells the source mesh; the bones moved: the palette and the box are stale.
    void setDirty(uint32_t flags) override;

    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(skinBuffers_.size()); }
    // The buffer drawn: the technique's skinned buffer, else the source's.
    boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const override;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override;
    // Recomputed from the bones when they moved: already in world space.
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}

    // The bones may have moved since the last frame, unless the pose is held static.
    void animate(uint32_t timeMs) override {
        if (!isStaticSkinning()) setDirty(SSkinningState::ESF_FRAME);
    }
    // While static, a new frame of the bones leaves the skinned pose as it is; switched off, the pose
    // is stale at once.
    void setStaticSkinning(bool on) override;
    uint32_t onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                         uint32_t bufferIndex) override;
    // The skinned buffers take their own process-buffer storage whatever the flag and policy ask.
    void setupProcessingBuffers(video::IVideoDriver* driver, int32_t flag,
                                const SBufferPolicy& policy) override;
    // The identity while the processor skins (the vertices are in world space), else the bind shape
    // followed by the transformation.
    void applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation) override;
    void bindToRoot(CRootSceneNode* root) override;
    SResRecord getMeshData() const override { return source_ ? source_->getMeshData() : SResRecord(); }

    // Chooses and prepares buffer i's technique when its material's technique changed.
    void prepareSkinBuffer(uint32_t index);
    void updateSkinTechnique(uint32_t index) override { prepareSkinBuffer(index); }
    // Deforms buffer i on the processor now.
    void skinBuffer(uint32_t index) override;
    // Whether the technique of some buffer works on the processor.
    bool needsSkinning() const;
    bool isSoftwareSkinned() const override { return needsSkinning(); }
    void setSkinningMode(bool on);
    // The matrix applyTransformation would set.
    core::matrix4 getWorldTransform(const core::matrix4& transformation) const;

    const SSkinData& getSkinData() const { return skin_; }
    detail::ISkinTechnique* getTechnique(uint32_t index) const { return techniques_[index].get(); }
    const SSkinBuffer& getSkinBuffer(uint32_t index) const { return skinBuffers_[index]; }
    int32_t getSwitchCountdown() const { return switchCountdown_; }
    const SSkinningState& getSkinningState() const { return state_; }

private:
    CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                 boost::intrusive_ptr<IMesh> source);
    bool usesTechnique() const { return processorSkinning_ || switchCountdown_ > 0; }
    // Step 1 of a buffer's render: the first technique accepting the material's current technique.
    void chooseTechnique(SSkinBuffer& buffer);
    void prepare(SSkinBuffer& buffer);

    SSkinData skin_;
    SResRecord skinBlock_; // the streamed block of the skin record this mesh holds, when it has one
    SSkinningState state_;
    boost::intrusive_ptr<IMesh> source_;
    video::IVideoDriver* driver_;
    scene::ISceneNode* skeletonRoot_ = nullptr;
    bool processorSkinning_ = true;
    int32_t switchCountdown_ = 0;
    std::vector<SSkinBuffer> skinBuffers_;
    std::unique_ptr<detail::ISkinTechnique> techniques_[2];
    mutable core::aabbox3df box_;
};

// Shows a skinned mesh (type "daes"). The mesh's box follows the bones and is already in world space;
// the mesh itself draws with the identity while its vertices are skinned.
class CSkinnedMeshSceneNode : public CMeshSceneNode {
public:
    explicit CSkinnedMeshSceneNode(const boost::intrusive_ptr<CSkinnedMesh>& mesh);
    uint32_t getType() const override;
    const core::aabbox3df& getAbsoluteBoundingBox() override;
    void setSkinningMode(bool on);

private:
    CSkinnedMesh* skinnedMesh_;
};

} // namespace collada
} // namespace lumora
