#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/IMeshSceneNode.h"

namespace lumora {
namespace collada {

// Shows a scene-database mesh: each buffer the mesh prepares is registered for drawing (and for the
// view pass with ESNF_SUBCLASS) and drawn with its material under the node's transformation. Draws
// asked for on another thread run on the frame thread as graphics tasks, and the caller waits. Without
// a mesh it has no materials and an all-zero box.
class CMeshSceneNode : public scene::IMeshSceneNode {
public:
    // The uid is the node's identifier text in the database; null when it has none.
    CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const char* uid, int32_t id,
                   const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale);

    // Draws buffer number renderData (counted from 1).
    void render(uint32_t renderData) override { renderBuffer(renderData); }
    // Registers each buffer the mesh answers 4 or 16 for at stage 0; always true.
    bool registerPart(uint32_t part) override;
    // The node's animators, then the mesh's animation step when the node is animated.
    void animateAnimators(uint32_t timeMs) override;
    // The vertex count of buffer number renderData (counted from 1); -1 without such a buffer.
    int32_t getPartMaterialKey(uint32_t renderData) const override;
    const core::aabbox3df& getBoundingBox() const override;
    // With ESNF_BOX_FROM_VERTICES, the box of the buffers' vertices moved by the absolute
    // transformation, extended by the children's boxes; otherwise the base's.
    const core::aabbox3df& getAbsoluteBoundingBox() override;
    // The uid when set, else the mesh's.
    const char* getUID() const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override;
    uint32_t getMaterialCount() const override;
    // The culling mode is the node's own field: the culler finds mode 0 in the flags.
    void setAutomaticCulling(uint32_t part, uint32_t mode) override { cullingMode_ = mode; }
    uint32_t getAutomaticCulling(uint32_t part) const override { return cullingMode_; }
    uint32_t getType() const override { return scene::ESNT_DATABASE_MESH; }
    // Mesh nodes are not cloned.
    boost::intrusive_ptr<scene::ISceneNode> clone() override { return nullptr; }

    // A mesh that is not a scene-database mesh leaves the node without one.
    void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) override;
    boost::intrusive_ptr<scene::IMesh> getMesh() const override { return mesh_; }
    void setBoxFromVertices(bool on) { setFlag(scene::ESNF_BOX_FROM_VERTICES, on); }

    // Draws buffer number - 1 of the mesh with its material under the node's transformation, preparing
    // it first unless the mesh's prepare mask says it needs none; nothing without a mesh, a driver or
    // such a buffer. Any thread may call it.
    void renderBuffer(uint32_t number);
    // Sets buffer index's material and attribute map on the driver and draws it (frame thread only).
    void renderBufferNow(uint32_t index);

protected:
    // Registers each buffer the mesh answers 4 or 16 for in the pass, and in the view pass when asked.
    bool registerBuffers(uint32_t part, uint32_t pass, bool viewPass);
    IMesh* getCurrentMesh() const { return mesh_.get(); }
    void setCurrentMesh(const boost::intrusive_ptr<IMesh>& mesh) { mesh_ = mesh; }
    const char* getOwnUID() const { return uid_; }

private:
    video::IVideoDriver* getDriver() const;
    void drawBuffer(IMesh* mesh, uint32_t index) const;
    // The union of the buffers' transformed vertex boxes and the children's boxes.
    void measureVertices();

    const char* uid_;
    boost::intrusive_ptr<IMesh> mesh_;
    uint32_t cullingMode_ = scene::EAC_FRUSTUM_BOX;
    core::aabbox3df vertexBox_;
};

} // namespace collada
} // namespace lumora
