/*
 * Draws a mesh one buffer at a time. registerPart hands each mesh buffer's material to the
 * registerer and tags the entry with a number; render turns such a number back into a buffer index
 * and draws that buffer alone. Without a mesh the node stays usable: it has an all-zero box, no
 * materials and registers nothing.
 */
#include "lumora/scene/StaticMeshSceneNode.h"

#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {

CStaticMeshSceneNode::CStaticMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, int32_t id,
                                           const core::vector3df& position, const core::quaternion& rotation,
                                           const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), mesh_(mesh) {}

const core::aabbox3df& CStaticMeshSceneNode::getBoundingBox() const {
    // Static because the method returns a reference, which must outlive the call.
    static const core::aabbox3df kNoBox(0, 0, 0, 0, 0, 0);
    return mesh_ ? mesh_->getBoundingBox() : kNoBox;
}

boost::intrusive_ptr<video::CMaterial> CStaticMeshSceneNode::getMaterial(uint32_t index) {
    return mesh_ && index < mesh_->getMeshBufferCount() ? mesh_->getMaterial(index) : nullptr;
}

uint32_t CStaticMeshSceneNode::getMaterialCount() const {
    return mesh_ ? mesh_->getMeshBufferCount() : 0;
}

bool CStaticMeshSceneNode::registerPart(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    if (!mesh_ || !manager) return true;
    INodeRegisterer* registerer = manager->getRegisterer();
    const uint32_t count = mesh_->getMeshBufferCount();
    for (uint32_t i = 0; i < count; ++i) {
        const boost::intrusive_ptr<video::CMaterial> material = mesh_->getMaterial(i);
        // The index is raised by one because render treats 0 as nothing to draw: buffer 0 travels
        // as 1, buffer 2 as 3.
        void* renderData = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
        registerer->registerNodeForRendering(this, part, material, renderData, ERP_AUTOMATIC, nullptr,
                                             INodeRegisterer::kNodeLayer);
        // Nodes with this flag get a second entry per buffer, in the view pass, on top of the
        // automatic one.
        if (getFlags() & ESNF_SUBCLASS)
            registerer->registerNodeForRendering(this, part, material, renderData, ERP_VIEW, nullptr,
                                                 INodeRegisterer::kNodeLayer);
    }
    return true;
}

void CStaticMeshSceneNode::render(uint32_t renderData) {
    CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!mesh_ || !driver || renderData == 0) return;
    driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    const uint32_t entry = renderData - 1;
    const boost::intrusive_ptr<CMeshBuffer> buffer = mesh_->getMeshBuffer(entry);
    if (!buffer) return;
    driver->setMaterial(mesh_->getMaterial(entry), mesh_->getMaterialVertexAttributeMap(entry));
    driver->drawMeshBuffer(buffer);
}

// The copy gets a clone of the mesh, not this node's pointer; a node without a mesh yields a copy
// without one.
boost::intrusive_ptr<ISceneNode> CStaticMeshSceneNode::clone() {
    boost::intrusive_ptr<CStaticMeshSceneNode> copy(new CStaticMeshSceneNode(
        mesh_ ? mesh_->clone() : nullptr, getID(), getPosition(), getRotation(), getScale()));
    copy->cloneMembers(this);
    return copy;
}

} // namespace scene
} // namespace lumora
