/*
 * Chooses one detail level per clock tick and queues that level's mesh buffers for drawing.
 * animateAnimators picks the level, registerPart queues the buffers with packed render data, and
 * render later unpacks that data to find the mesh again. The chosen level, the mesh lists and the
 * cached box are shared state: a level change only raises a flag, and the box is rebuilt when next
 * asked for.
 */
#include "lumora/collada/LODMeshSceneNode.h"

#include "lumora/core/Timer.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace collada {
namespace {

// Blended materials are drawn with the transparent parts.
uint32_t passOf(const video::CMaterial* material) {
    // Only the first pass of the effective technique decides; no material, no technique or no pass
    // counts as solid.
    const video::STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    const bool blended = technique && technique->PassCount > 0 &&
                         technique->Passes[0].RenderState.is(video::detail::renderpass::BlendEnable);
    return blended ? scene::ERP_TRANSPARENT : scene::ERP_SOLID;
}

} // namespace

// The number of lists is fixed by the selector; without one there are no levels, so nothing is
// registered or drawn. The base class starts with no mesh because render sets one for each draw.
CLODMeshSceneNode::CLODMeshSceneNode(const boost::intrusive_ptr<scene::ILODSelector>& selector,
                                     const char* uid, int32_t id, const core::vector3df& position,
                                     const core::quaternion& rotation, const core::vector3df& scale)
    : CMeshSceneNode(nullptr, uid, id, position, rotation, scale), selector_(selector),
      levels_(selector ? selector->getLevelCount() : 0) {}

// makeRenderData(2, 1, 4) gives 0x02010005, read back here as level 2 and mesh 1. Values outside
// the lists give null, so callers must test the result.
IMesh* CLODMeshSceneNode::meshOf(uint32_t renderData) const {
    const uint32_t level = renderData >> 24;
    const uint32_t index = renderData >> 16 & 0xFF;
    if (level >= levels_.size() || index >= levels_[level].size()) return nullptr;
    return levels_[level][index].get();
}

void CLODMeshSceneNode::render(uint32_t renderData) {
    IMesh* mesh = meshOf(renderData);
    if (!mesh) return;
    // renderBuffer is not told the mesh, so it must be made current first; the number passed on is
    // the buffer index plus one.
    setCurrentMesh(mesh);
    renderBuffer(renderData & 0xFFFF);
}

// The level must lie inside levels_, as it is not checked here. False means only that there is no
// manager or driver; skipped buffers still give true.
bool CLODMeshSceneNode::registerBuffers(uint32_t part, uint32_t level, bool prepare) {
    scene::CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver) return false;
    scene::INodeRegisterer* registerer = manager->getRegisterer();
    const MeshList& meshes = levels_[level];
    for (uint32_t j = 0; j < meshes.size(); ++j) {
        IMesh* mesh = meshes[j].get();
        if (!mesh) continue;
        for (uint32_t i = 0; i < mesh->getMeshBufferCount(); ++i) {
            if (prepare && !mesh->getMeshBuffer(i)) continue;
            const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(i);
            if (prepare) {
                // This is the stage 0 preparation; a buffer answering EPBS_SOURCE is served from
                // its source mesh and stays out of the queue.
                const uint32_t status = mesh->onPrepareBufferForRendering(0, driver, i);
                if (status != EPBS_DRAW_AND_FINISH && status != EPBS_DRAW) continue;
            }
            void* renderData = reinterpret_cast<void*>(uintptr_t(makeRenderData(level, j, i)));
            registerer->registerNodeForRendering(this, part, material, renderData, passOf(material.get()),
                                                 nullptr, scene::INodeRegisterer::kNodeLayer);
            if (prepare && (getFlags() & scene::ESNF_SUBCLASS))
                registerer->registerNodeForRendering(this, part, material, renderData, scene::ERP_VIEW,
                                                     nullptr, scene::INodeRegisterer::kNodeLayer);
        }
    }
    return true;
}

bool CLODMeshSceneNode::registerPart(uint32_t part) {
    if (currentLevel_ < levels_.size()) registerBuffers(part, currentLevel_, true);
    return true;
}

bool CLODMeshSceneNode::registerPartThroughDelegate(uint32_t part) {
    // A missing driver fails for every level alike, so the loop stops at the first failure.
    for (uint32_t level = 0; level < levels_.size(); ++level)
        if (!registerBuffers(part, level, false)) break;
    return true;
}

void CLODMeshSceneNode::animateAnimators(uint32_t timeMs) {
    updateLevel();
    CMeshSceneNode::animateAnimators(timeMs);
}

void CLODMeshSceneNode::updateLevel() {
    const uint32_t tick = os::Timer::getTickCount();
    // Further calls within the same tick keep the level already chosen.
    if (stamp_ == tick) return;
    scene::CSceneManager* manager = getSceneManager();
    scene::CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    const uint32_t level =
        camera && selector_ ? selector_->selectLevel(camera, getAbsoluteBoundingBox(), currentLevel_, -1.0f)
                            : currentLevel_;
    // The flag is raised here and cleared by getBoundingBox, so a change is not lost when several
    // updates pass before the box is read.
    if (level != currentLevel_) levelChanged_ = true;
    currentLevel_ = level;
    stamp_ = tick;
    if (scene::ICuller* culler = manager ? manager->getCuller() : nullptr)
        culler->onChildChanged(getParent(), this);
}

int32_t CLODMeshSceneNode::getPartMaterialKey(uint32_t renderData) const {
    IMesh* mesh = meshOf(renderData);
    const uint32_t number = renderData & 0xFFFF;
    // Number 0 names no buffer and would wrap when one is subtracted; it gives -1, as do an
    // unknown mesh and a null buffer.
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer =
        mesh && number ? mesh->getMeshBuffer(number - 1) : nullptr;
    return buffer ? static_cast<int32_t>(buffer->getVertexStreams()->getVertexCount()) : -1;
}

const core::aabbox3df& CLODMeshSceneNode::getBoundingBox() const {
    // Appending meshes to a level does not raise the flag, so meshes added after the box was read
    // enter it only after a later level change.
    if (levelChanged_) {
        localBox_ = core::aabbox3df();
        if (currentLevel_ < levels_.size())
            for (const auto& mesh : levels_[currentLevel_])
                if (mesh) localBox_.addInternalBox(mesh->getBoundingBox());
        levelChanged_ = false;
    }
    return localBox_;
}

const char* CLODMeshSceneNode::getUID() const {
    if (getOwnUID()) return getOwnUID();
    if (IMesh* current = getCurrentMesh()) return current->getUID();
    if (currentLevel_ < levels_.size() && !levels_[currentLevel_].empty() && levels_[currentLevel_].front())
        return levels_[currentLevel_].front()->getUID();
    return "";
}

void CLODMeshSceneNode::onEffectiveVisibilityChanged(bool visible) {
    if (currentLevel_ >= levels_.size()) return;
    for (const auto& mesh : levels_[currentLevel_]) {
        // The base class is not told which mesh is meant, so each one is made current before the
        // call.
        setCurrentMesh(mesh);
        CMeshSceneNode::onEffectiveVisibilityChanged(visible);
    }
}

boost::intrusive_ptr<scene::ISceneNode> CLODMeshSceneNode::clone() {
    // The selector is shared with the copy, whose own lists are still to be filled through
    // getLevelMeshes.
    boost::intrusive_ptr<CLODMeshSceneNode> copy(
        new CLODMeshSceneNode(selector_, getOwnUID(), getID(), getPosition(), getRotation(), getScale()));
    copy->cloneMembers(this);
    return copy;
}

} // namespace collada
} // namespace lumora
