#include "lumora/collada/MeshSceneNode.h"

#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace collada {
namespace {

const core::aabbox3df kZeroBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

} // namespace

CMeshSceneNode::CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const char* uid, int32_t id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), uid_(uid), mesh_(mesh) {}

void CMeshSceneNode::animateAnimators(uint32_t timeMs) {
    ISceneNode::animateAnimators(timeMs);
    if ((getFlags() & scene::ESNF_ANIMATED) && mesh_) mesh_->animate(timeMs);
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const {
    return mesh_ ? mesh_->getBoundingBox() : kZeroBox;
}

const char* CMeshSceneNode::getUID() const {
    if (uid_) return uid_;
    return mesh_ ? mesh_->getUID() : "";
}

boost::intrusive_ptr<video::CMaterial> CMeshSceneNode::getMaterial(uint32_t index) {
    return mesh_ ? mesh_->getMaterial(index) : nullptr;
}

uint32_t CMeshSceneNode::getMaterialCount() const {
    return mesh_ ? mesh_->getMeshBufferCount() : 0;
}

void CMeshSceneNode::setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) {
    mesh_ = boost::dynamic_pointer_cast<IMesh>(mesh);
}

void CMeshSceneNode::renderBuffer(uint32_t number) {
    scene::CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!mesh_ || !driver || number == 0) return;
    const boost::intrusive_ptr<IMesh> mesh(mesh_); // drawing may change the current mesh
    mesh->applyTransformation(driver, getAbsoluteTransformation());
    const uint32_t index = number - 1;
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh->getMeshBuffer(index);
    if (!buffer) return;
    const bool finish = (mesh->onPrepareBufferForRendering(1, driver, index) & EPBS_DRAW_AND_FINISH) != 0;
    driver->setMaterial(mesh->getMaterial(index), mesh->getMaterialVertexAttributeMap(index));
    driver->drawMeshBuffer(buffer);
    if (finish) mesh->onFinishBufferRendering(driver, index);
}

} // namespace collada
} // namespace lumora
