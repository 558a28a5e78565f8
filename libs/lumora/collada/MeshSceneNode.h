#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/IMeshSceneNode.h"

namespace lumora {
namespace collada {

// Shows a scene-database mesh; the whole mesh is the node's one part, drawn buffer by buffer. Without
// a mesh it has no materials and an all-zero box.
class CMeshSceneNode : public scene::IMeshSceneNode {
public:
    // The uid is the node's identifier text in the database; null when it has none.
    CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const char* uid, int32_t id,
                   const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale);

    // Draws buffer number renderData (counted from 1).
    void render(uint32_t renderData) override { renderBuffer(renderData); }
    // The node's animators, then the mesh's animation step when the node is animated.
    void animateAnimators(uint32_t timeMs) override;
    const core::aabbox3df& getBoundingBox() const override;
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

    // Draws buffer number - 1 of the mesh with its material under the node's transformation; nothing
    // without a mesh, a driver or such a buffer.
    void renderBuffer(uint32_t number);

protected:
    IMesh* getCurrentMesh() const { return mesh_.get(); }
    void setCurrentMesh(const boost::intrusive_ptr<IMesh>& mesh) { mesh_ = mesh; }
    const char* getOwnUID() const { return uid_; }

private:
    const char* uid_;
    boost::intrusive_ptr<IMesh> mesh_;
    uint32_t cullingMode_ = scene::EAC_FRUSTUM_BOX;
};

} // namespace collada
} // namespace lumora
