/*
 * Puts the buffers of a mesh into the scene manager's render passes and draws them when the
 * renderer calls back. Registration prepares each buffer at stage 0 and passes its index plus one
 * as render data; the same number comes back to renderBuffer, which applies the transformation,
 * prepares at stage 1 where the mesh asks for it, draws, and then finishes. The mesh and the
 * driver are looked up again on each call, and a missing one leaves nothing to draw. Bounding
 * boxes come from the mesh, or from measured vertices that stay cached until a dirty flag is set.
 */
#include "lumora/collada/MeshSceneNode.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/VertexBoundingBox.h"
#include "twf/core/Globals.h"
#include "twf/task/Task.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

namespace lumora {
namespace collada {
namespace {

// Returned by reference from getBoundingBox, so it needs static storage; a local box would dangle.
const core::aabbox3df kZeroBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
constexpr uint32_t kMaskBits = 32;

// Without the framework there is no frame thread to hand draws to.
bool drawsInPlace() {
    return !twf::Globals::getInstance() || twf::Thread::isMainThread();
}

// Shifted by one so that buffer 0 is not a null pointer: index 0 travels as 1, and renderBuffer(1)
// turns it back into index 0.
void* renderDataOf(uint32_t index) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
}

// The box of the buffer's float positions moved by the matrix; false when it has none to measure.
bool measureBuffer(const scene::CMeshBuffer& buffer, const core::matrix4& transformation,
                   core::aabbox3df& box) {
    const video::CVertexStreams* streams = buffer.getVertexStreams().get();
    const video::SVertexStream* position = streams ? streams->getStream(video::EVA_POSITION) : nullptr;
    if (!position || !position->buffer || position->valueType != video::EVAVT_FLOAT) return false;
    const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
    const uint32_t count = primitives.endVertex - primitives.firstVertex;
    // Both sums are 64-bit so that large strides and counts cannot wrap before the size check. The
    // last vertex needs only its components, not a full stride: with offset 0, stride 32, first
    // vertex 10, three vertices and three floats, start is 320, needed is 2 * 32 + 12 = 76, and
    // the buffer must hold 396 bytes.
    const uint64_t start = position->offset + uint64_t{position->stride} * primitives.firstVertex;
    const uint64_t needed = count == 0 ? 0
                                       : uint64_t{position->stride} * (count - 1) +
                                             uint64_t{position->componentCount} * sizeof(float);
    video::IBuffer& data = *position->buffer;
    if (start + needed > data.getSize()) return false;
    const uint8_t* mapped = static_cast<const uint8_t*>(data.map(video::EBMA_READ, 0, data.getSize(), 0));
    if (!mapped) return false;
    core::computeBoundingBoxWithTransformationByType(mapped + start, position->valueType,
                                                     position->componentCount, position->stride, count, box,
                                                     transformation);
    // The box must be complete by now, since the mapped pointer is not valid after this.
    data.unmap();
    return true;
}

} // namespace

// The uid pointer is stored as it is, without copying the text, so the text must outlive the node.
CMeshSceneNode::CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const char* uid, int32_t id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), uid_(uid), mesh_(mesh) {}

video::IVideoDriver* CMeshSceneNode::getDriver() const {
    scene::CSceneManager* manager = getSceneManager();
    return manager ? manager->getVideoDriver() : nullptr;
}

bool CMeshSceneNode::registerPart(uint32_t part) {
    return registerBuffers(part, scene::ERP_AUTOMATIC, (getFlags() & scene::ESNF_SUBCLASS) != 0);
}

bool CMeshSceneNode::registerBuffers(uint32_t part, uint32_t pass, bool viewPass) {
    video::IVideoDriver* driver = getDriver();
    // Having nothing to register still counts as success.
    if (!mesh_ || !driver) return true;
    scene::INodeRegisterer* registerer = getSceneManager()->getRegisterer();
    for (uint32_t i = 0; i < mesh_->getMeshBufferCount(); ++i) {
        if (!mesh_->getMeshBuffer(i)) continue;
        const boost::intrusive_ptr<video::CMaterial> material = mesh_->getMaterial(i);
        const uint32_t status = mesh_->onPrepareBufferForRendering(0, driver, i);
        // The returned box is dropped; the call matters for what it does inside the mesh, such as
        // a modular mesh recomputing its dirty box.
        if (status == EPBS_SOURCE) mesh_->getBoundingBox();
        if (status != EPBS_DRAW_AND_FINISH && status != EPBS_DRAW) continue;
        registerer->registerNodeForRendering(this, part, material, renderDataOf(i), pass, nullptr,
                                             scene::INodeRegisterer::kNodeLayer);
        if (viewPass)
            registerer->registerNodeForRendering(this, part, material, renderDataOf(i), scene::ERP_VIEW,
                                                 nullptr, scene::INodeRegisterer::kNodeLayer);
    }
    return true;
}

void CMeshSceneNode::animateAnimators(uint32_t timeMs) {
    ISceneNode::animateAnimators(timeMs);
    if ((getFlags() & scene::ESNF_ANIMATED) && mesh_) mesh_->animate(timeMs);
}

int32_t CMeshSceneNode::getPartMaterialKey(uint32_t renderData) const {
    // Zero is tested first because renderData - 1 would wrap to the largest index.
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer =
        mesh_ && renderData ? mesh_->getMeshBuffer(renderData - 1) : nullptr;
    return buffer && buffer->getVertexStreams()
               ? static_cast<int32_t>(buffer->getVertexStreams()->getVertexCount())
               : -1;
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const {
    return mesh_ ? mesh_->getBoundingBox() : kZeroBox;
}

const core::aabbox3df& CMeshSceneNode::getAbsoluteBoundingBox() {
    const uint32_t flags = getFlags();
    if (!(flags & scene::ESNF_BOX_FROM_VERTICES)) return ISceneNode::getAbsoluteBoundingBox();
    if (flags & scene::ESNF_BOX_DIRTY) {
        measureVertices();
        setFlag(scene::ESNF_BOX_DIRTY, false);
    }
    return vertexBox_;
}

void CMeshSceneNode::measureVertices() {
    vertexBox_ = kZeroBox;
    bool measured = false;
    for (uint32_t i = 0; mesh_ && i < mesh_->getMeshBufferCount(); ++i) {
        const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh_->getMeshBuffer(i);
        core::aabbox3df box;
        if (!buffer || !measureBuffer(*buffer, getAbsoluteTransformation(), box)) continue;
        // The first measured box replaces the zero box instead of extending it, which would pull
        // the origin in: a buffer spanning 5 to 7 gives 5 to 7, not 0 to 7.
        if (measured)
            vertexBox_.addInternalBox(box);
        else
            vertexBox_ = box;
        measured = true;
    }
    // Measuring updates the children's caches.
    for (const ISceneNode& child : getChildren())
        vertexBox_.addInternalBox(const_cast<ISceneNode&>(child).getAbsoluteBoundingBox());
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

// Neither prepares the buffer nor sets the transformation; the caller must have done both.
void CMeshSceneNode::renderBufferNow(uint32_t index) {
    drawBuffer(mesh_.get(), index);
}

// Takes the mesh as a parameter so that renderBuffer can draw the one it prepared, even if mesh_
// has been replaced since.
void CMeshSceneNode::drawBuffer(IMesh* mesh, uint32_t index) const {
    video::IVideoDriver* driver = getDriver();
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh ? mesh->getMeshBuffer(index) : nullptr;
    if (!driver || !buffer) return;
    driver->setMaterial(mesh->getMaterial(index), mesh->getMaterialVertexAttributeMap(index));
    driver->drawMeshBuffer(buffer);
}

void CMeshSceneNode::renderBuffer(uint32_t number) {
    video::IVideoDriver* driver = getDriver();
    if (!mesh_ || !driver || number == 0) return;
    const boost::intrusive_ptr<IMesh> mesh(mesh_); // drawing may change the current mesh
    mesh->applyTransformation(driver, getAbsoluteTransformation());
    const uint32_t index = number - 1;
    if (!mesh->getMeshBuffer(index)) return;
    bool finish = false;
    // A set bit means the buffer needs no preparing. The mask has 32 bits, so indices share them
    // in steps of 32: buffer 33 reads bit 1. A buffer skipped here gets no finish call either.
    if (!(mesh->getPrepareMask() >> (index % kMaskBits) & 1))
        finish = (mesh->onPrepareBufferForRendering(1, driver, index) & EPBS_DRAW_AND_FINISH) != 0;
    if (drawsInPlace()) {
        drawBuffer(mesh.get(), index);
    } else {
        // Graphics calls belong to the frame thread: hand the draw over and wait for it.
        twf::Task* task = twf::makeTask([this, mesh, index] { drawBuffer(mesh.get(), index); }, false);
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(task);
        // The task holds a plain pointer to this node, so returning before it has run could leave
        // it with a destroyed node. The task may be deleted only after the wait.
        task->wait(0);
        delete task;
    }
    // Finishing comes after the draw is done, on either path, and goes to the same mesh that was
    // prepared.
    if (finish) mesh->onFinishBufferRendering(driver, index);
}

} // namespace collada
} // namespace lumora
