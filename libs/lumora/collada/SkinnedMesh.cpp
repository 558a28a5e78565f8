/*
 * Builds a mesh from a skin controller record and decides, buffer by buffer, whether a skin
 * technique or the plain source streams get drawn. create reads the record, then gives the mesh
 * its skin data, its streamed block and two techniques that share the mesh's skinning state.
 * setSkeletonRoot and setDirty raise flags in that state, and the work waits until a box is asked
 * for or a buffer is rendered. A render chooses the technique, prepares the buffer if needed, then
 * lets the technique draw. The scene node at the end forwards to the mesh.
 */
#include "lumora/collada/SkinnedMesh.h"

#include "lumora/collada/ColladaMesh.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/core/Printer.h"
#include "lumora/math/RowMatrixProduct.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/IVideoDriver.h"

#include <limits>

namespace lumora {
namespace collada {

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

// An inverted box to grow from: the first point added becomes both corners, so adding (1, 2, 3)
// gives a box from (1, 2, 3) to (1, 2, 3). A box starting at zero would always take in the origin.
core::aabbox3df emptyBox() {
    return core::aabbox3df(kLargest, kLargest, kLargest, -kLargest, -kLargest, -kLargest);
}

} // namespace

boost::intrusive_ptr<CSkinnedMesh> CSkinnedMesh::create(const CColladaDatabase& database,
                                                        video::IVideoDriver* driver,
                                                        const SResRecord& controller) {
    const char* id = controller.text(dbrecord::kControllerId);
    SResRecord data = controller.ref(dbrecord::kControllerData);
    SResRecord block;
    CResFile* file = database.getResFile();
    if (file && database.getRoot().i32(dbrecord::kRootControllerFlag) >= 1) {
        // The skin record lives in a block of the streamed file, shared by the meshes of the controller.
        block = data;
        // block keeps the handle while data moves on to the record inside it, because the release
        // later needs the handle.
        data = file->acquireStreamedBlock(block, getStreamedFileSystem(driver));
        if (!data) {
            os::Printer::logf(ELL_ERROR, "skin %s: the external skin block cannot be read", id ? id : "");
            return nullptr;
        }
    }
    SSkinData skin;
    std::string error;
    boost::intrusive_ptr<IMesh> source;
    // Both failures leave source null, so the single check below handles either.
    if (!readSkinData(data, skin, error))
        os::Printer::logf(ELL_ERROR, "skin %s: %s", id ? id : "", error.c_str());
    else if (!(source = database.constructGeometry(driver, skin.source.c_str())))
        os::Printer::logf(ELL_ERROR, "skin %s: no geometry %s", id ? id : "", skin.source.c_str());
    if (!source) {
        // No mesh exists yet whose destructor would give the block back.
        if (block) file->releaseStreamedBlock(block);
        return nullptr;
    }
    boost::intrusive_ptr<CSkinnedMesh> mesh(new CSkinnedMesh(database, driver, std::move(source)));
    // From here on the mesh's destructor releases the block.
    mesh->skinBlock_ = block;
    mesh->skin_ = std::move(skin);
    mesh->setUID(id);
    // The shader takes a buffer whose material can; the processor takes the others.
    CEngineFactory& factory = *CEngineFactory::getInstance();
    // Both techniques are given the same addresses, the mesh's own skin and state, so they must
    // not outlive the mesh, which owns them.
    mesh->techniques_[0] = factory.createHardwareSkinTechnique(&mesh->skin_, &mesh->state_);
    mesh->techniques_[1] = factory.createSoftwareSkinTechnique(&mesh->skin_, &mesh->state_);
    return mesh;
}

// source must not be null, which create makes sure of: its box, buffers and materials are read
// here. box_ is declared after source_, so it can be read through the member that was just moved
// in.
CSkinnedMesh::CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                           boost::intrusive_ptr<IMesh> source)
    : ISkinnedMesh(database), source_(std::move(source)), driver_(driver), box_(source_->getBoundingBox()) {
    skinBuffers_.resize(source_->getMeshBufferCount());
    for (uint32_t i = 0; i < skinBuffers_.size(); ++i) {
        SSkinBuffer& buffer = skinBuffers_[i];
        buffer.bufferIndex = i;
        buffer.sourceBuffer = source_->getMeshBuffer(i);
        buffer.material = source_->getMaterial(i);
        buffer.attributeMap = source_->getMaterialVertexAttributeMap(i);
    }
}

CSkinnedMesh::~CSkinnedMesh() {
    CResFile* file = getDatabase().getResFile();
    if (!skinBlock_ || !file) return;
    // The influence buffer's slot lies in the block: the last mesh takes it out before the block goes
    // (the buffer holds its own copy of the influences, so users keep drawing from it).
    if (file->getStreamedBlockReferences(skinBlock_) == 1) file->takeBuffer(skin_.influenceBufferSlot);
    file->releaseStreamedBlock(skinBlock_);
}

// Raises ESF_ALL and not just ESF_FRAME, because a new root can mean other bones, not merely moved
// ones.
void CSkinnedMesh::setSkeletonRoot(scene::ISceneNode* node) {
    skeletonRoot_ = node;
    for (const auto& technique : techniques_)
        if (technique) technique->setSkeletonRoot(node);
    state_.flags = SSkinningState::ESF_ALL;
}

void CSkinnedMesh::bindToRoot(CRootSceneNode* root) {
    setSkeletonRoot(root);
}

// The countdown restarts at 4 in both directions, but it matters after switching off, when
// usesTechnique would otherwise turn false at once.
void CSkinnedMesh::setProcessorSkinning(bool on) {
    processorSkinning_ = on;
    switchCountdown_ = kSwitchRenders;
}

void CSkinnedMesh::setStaticSkinning(bool on) {
    ISkinnedMesh::setStaticSkinning(on);
    // animate skips setDirty while the pose is held, so the state has to be marked here.
    if (!on) setDirty(SSkinningState::ESF_FRAME);
}

// The source gets the caller's flags, but the skinning state is marked with ESF_FRAME whatever
// they are.
void CSkinnedMesh::setDirty(uint32_t flags) {
    source_->setDirty(flags);
    state_.flags |= SSkinningState::ESF_FRAME;
}

boost::intrusive_ptr<scene::CMeshBuffer> CSkinnedMesh::getMeshBuffer(uint32_t index) const {
    if (index >= skinBuffers_.size()) return nullptr;
    const SSkinBuffer& buffer = skinBuffers_[index];
    return usesTechnique() && buffer.skinnedBuffer ? buffer.skinnedBuffer : buffer.sourceBuffer;
}

boost::intrusive_ptr<video::CMaterial> CSkinnedMesh::getMaterial(uint32_t index) const {
    return index < skinBuffers_.size() ? skinBuffers_[index].material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
CSkinnedMesh::getMaterialVertexAttributeMap(uint32_t index) const {
    return index < skinBuffers_.size() ? skinBuffers_[index].attributeMap : nullptr;
}

void CSkinnedMesh::setMaterial(uint32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                               const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    if (index >= skinBuffers_.size()) return;
    SSkinBuffer& buffer = skinBuffers_[index];
    buffer.material = material;
    buffer.attributeMap = attributeMap;
    // With both marks at kNone, the next chooseTechnique picks again even if the new material uses
    // the same technique number as the old one, and the mismatch this leaves with
    // preparedTechnique then triggers prepare.
    buffer.materialTechnique = SSkinBuffer::kNone;
    buffer.preparedTechnique = SSkinBuffer::kNone;
    source_->setMaterial(index, material, attributeMap);
}

// The box is rebuilt only while ESF_BOX is set, and the flag is cleared at the end, so further
// calls return the stored box until the bones are marked again. The const_cast is needed because
// state_ is not mutable.
const core::aabbox3df& CSkinnedMesh::getBoundingBox() const {
    if (!(state_.flags & SSkinningState::ESF_BOX) || !techniques_[1]) return box_;
    auto& state = const_cast<SSkinningState&>(state_);
    // Brings the shared state up to date before the loop reads its bone matrices.
    techniques_[1]->updatePalette();
    box_ = emptyBox();
    for (uint32_t i = 0; i < state.boneMatrices.size(); ++i) {
        const core::matrix4* bone = state.boneMatrices[i];
        if (!bone) continue;
        // Without bone boxes, the result encloses just the bones' origins.
        if (skin_.boneBoxes.empty()) {
            box_.addInternalPoint(bone->getTranslation());
            continue;
        }
        // The box around all eight corners of the turned bone box.
        core::aabbox3df boneBox = skin_.boneBoxes[i];
        bone->transformBoundingBox(boneBox);
        box_.addInternalBox(boneBox);
    }
    state.flags &= ~SSkinningState::ESF_BOX;
    return box_;
}

// A technique number already handled returns early. Otherwise the processor technique is set first
// as the fallback, which also serves a buffer without a material or technique record. When the
// number changes from 0 to 2, say, techniques_[0] is asked before techniques_[1], and the first to
// accept wins.
void CSkinnedMesh::chooseTechnique(SSkinBuffer& buffer) {
    const uint8_t current = buffer.material ? buffer.material->getTechnique() : 0;
    if (buffer.technique && current == buffer.materialTechnique) return;
    buffer.materialTechnique = current;
    const video::STechnique* record = buffer.material ? buffer.material->getEffectiveTechnique() : nullptr;
    buffer.technique = techniques_[1].get();
    for (const auto& technique : techniques_)
        if (technique && record && technique->acceptsTechnique(*record, skin_.getBoneCount())) {
            buffer.technique = technique.get();
            break;
        }
}

void CSkinnedMesh::prepare(SSkinBuffer& buffer) {
    if (!buffer.technique) return;
    // A buffer the technique refuses keeps no skinned buffer and is drawn from the source's streams.
    buffer.technique->prepareBuffer(buffer, driver_);
    // Set even after a refusal; the callers' test for a missing skinnedBuffer is what tries such a
    // buffer again.
    buffer.preparedTechnique = buffer.materialTechnique;
}

void CSkinnedMesh::prepareSkinBuffer(uint32_t index) {
    if (index >= skinBuffers_.size()) return;
    SSkinBuffer& buffer = skinBuffers_[index];
    chooseTechnique(buffer);
    if (buffer.preparedTechnique != buffer.materialTechnique || !buffer.skinnedBuffer) prepare(buffer);
}

// Prepares each buffer unconditionally, unlike prepareSkinBuffer, which skips one already prepared
// for its technique.
void CSkinnedMesh::setupProcessingBuffers(video::IVideoDriver*, int32_t, const SBufferPolicy&) {
    for (uint32_t i = 0; i < skinBuffers_.size(); ++i) {
        chooseTechnique(skinBuffers_[i]);
        prepare(skinBuffers_[i]);
    }
}

void CSkinnedMesh::skinBuffer(uint32_t index) {
    prepareSkinBuffer(index);
    // prepareSkinBuffer ignores an index out of range without telling, so it is tested again here.
    if (index < skinBuffers_.size() && skinBuffers_[index].technique)
        skinBuffers_[index].technique->skinBuffer(skinBuffers_[index], driver_);
}

uint32_t CSkinnedMesh::onPrepareBufferForRendering(uint32_t stage, video::IVideoDriver* driver,
                                                   uint32_t index) {
    if (index >= skinBuffers_.size()) return EPBS_SOURCE;
    SSkinBuffer& buffer = skinBuffers_[index];
    // The choice is made even when the source is drawn, so needsSkinning answers for the current
    // material.
    chooseTechnique(buffer);
    if (!usesTechnique()) return source_->onPrepareBufferForRendering(stage, driver, index);
    if (buffer.preparedTechnique != buffer.materialTechnique || !buffer.skinnedBuffer) prepare(buffer);
    // A buffer the technique refused is drawn from the source's streams.
    if (!buffer.skinnedBuffer || !buffer.technique) return EPBS_DRAW;
    const uint32_t result = buffer.technique->renderBuffer(stage, buffer, driver ? driver : driver_);
    // Counts buffer renders at stage 1, not frames: with two buffers and processor skinning off, a
    // countdown of 4 is used up once each has been rendered twice, and the next render goes to the
    // source.
    if (stage == 1 && switchCountdown_ > 0) --switchCountdown_;
    return result;
}

// A buffer with no technique chosen yet counts as not needing the processor.
bool CSkinnedMesh::needsSkinning() const {
    for (const SSkinBuffer& buffer : skinBuffers_)
        if (buffer.technique && buffer.technique->needsProcessor()) return true;
    return false;
}

void CSkinnedMesh::setSkinningMode(bool on) {
    // Asked before setProcessorSkinning changes the answer. If the source was being drawn until
    // now, the skinned pose may be old and must be computed again.
    if (on && !usesTechnique()) state_.flags |= SSkinningState::ESF_FRAME;
    setProcessorSkinning(on);
}

core::matrix4 CSkinnedMesh::getWorldTransform(const core::matrix4& transformation) const {
    core::matrix4 world;
    if (usesTechnique()) return world;
    core::rowMatrixProduct34(world, transformation, skin_.bindShape);
    return world;
}

// Sets the matrix itself instead of calling the ISkinnedMesh version, whose choice rests on the
// animation flags and the prepare mask, not on usesTechnique.
void CSkinnedMesh::applyTransformation(video::IVideoDriver* driver, const core::matrix4& transformation) {
    if (driver) driver->setTransform(video::ETS_WORLD, getWorldTransform(transformation));
}

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(const boost::intrusive_ptr<CSkinnedMesh>& mesh)
    : CMeshSceneNode(mesh, nullptr, -1, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                     core::vector3df(1.0f, 1.0f, 1.0f)),
      skinnedMesh_(mesh.get()) {}

uint32_t CSkinnedMeshSceneNode::getType() const {
    return scene::ESNT_DATABASE_SKINNED_MESH;
}

// The node's transformation is not applied to the mesh's box; without a mesh the node's own box is
// returned.
const core::aabbox3df& CSkinnedMeshSceneNode::getAbsoluteBoundingBox() {
    return skinnedMesh_ ? skinnedMesh_->getBoundingBox() : getBoundingBox();
}

void CSkinnedMeshSceneNode::setSkinningMode(bool on) {
    if (skinnedMesh_) skinnedMesh_->setSkinningMode(on);
}

} // namespace collada
} // namespace lumora
