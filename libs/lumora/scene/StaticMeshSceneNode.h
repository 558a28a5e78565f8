#pragma once

#include "lumora/scene/IMeshSceneNode.h"

namespace lumora {
namespace scene {

// Draws a mesh with one draw per mesh entry. Its culling mode lives in a field of its own, so the
// culler finds mode 0 at the node and applies this mode to the node's one part.
class CStaticMeshSceneNode : public IMeshSceneNode {
public:
    CStaticMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, int32_t id, const core::vector3df& position,
                         const core::quaternion& rotation, const core::vector3df& scale);

    // Draws entry renderData - 1 of the mesh under the node's absolute transformation.
    void render(uint32_t renderData) override;
    // Each mesh entry i in the automatic pass with render data i + 1 (and the view pass with ESNF_SUBCLASS).
    bool registerPart(uint32_t part) override;
    // The mesh's box; the all-zero box without a mesh.
    const core::aabbox3df& getBoundingBox() const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override;
    uint32_t getMaterialCount() const override;
    void setAutomaticCulling(uint32_t part, uint32_t mode) override { cullingMode_ = mode; }
    uint32_t getAutomaticCulling(uint32_t part) const override { return cullingMode_; }
    uint32_t getType() const override { return ESNT_MESH; }
    // A node over a clone of the mesh, with the frustum-box culling mode whatever this node's is.
    boost::intrusive_ptr<ISceneNode> clone() override;

    void setMesh(const boost::intrusive_ptr<IMesh>& mesh) override { mesh_ = mesh; }
    boost::intrusive_ptr<IMesh> getMesh() const override { return mesh_; }

private:
    boost::intrusive_ptr<IMesh> mesh_;
    uint32_t cullingMode_ = EAC_FRUSTUM_BOX;
};

} // namespace scene
} // namespace lumora
