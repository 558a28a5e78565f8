/*
 * Holds the root of a model together with the objects registered while it is built, and ties the
 * links between them in later passes. Meshes, cameras, particle systems, lights and materials
 * first go into lists; finalize then binds skinned meshes, camera targets and particle forces, and
 * resolveLightParameters works off the queued light bindings. An animation pass notes the time,
 * which deferred mode uses when the root registers for drawing. Materials and morphing meshes are
 * told of the root, so the destructor cuts those links before the lists themselves are destroyed.
 */
#include "lumora/collada/RootSceneNode.h"

#include "lumora/collada/CameraSceneNode.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/core/Printer.h"
#include "lumora/io/IAttributes.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kMaterialKind = 0x10; // the material list of findEntry

// Null equals nothing, not even another null, so a node without a UID is not found by a null name.
bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

bool sameTextIgnoringCase(const char* a, const char* b) {
    return a && b && strcasecmp(a, b) == 0;
}

scene::ISceneNode* findByUID(const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& nodes,
                             const char* uid, bool (*equal)(const char*, const char*)) {
    for (const auto& node : nodes)
        if (equal(node->getUID(), uid)) return node.get();
    return nullptr;
}

} // namespace

// The empty record makes the base constructor skip name and transformation, and a later
// resetFromDatabase leaves the root's own transformation alone.
CRootSceneNode::CRootSceneNode(const CColladaDatabase& database, int32_t id)
    : CSceneNode(database, SResRecord(), id) {}

CRootSceneNode::~CRootSceneNode() {
    // The solver is detached while the chains and the children are still in place.
    if (ikSolver_) ikSolver_->onDetach(this);
    ikSolver_.reset();
    if (ikChains_) ikChains_->clear();
    ikChains_.reset();
    // Children go while morphingMeshes_ is still filled, so a mesh that dies with them can still
    // take itself out of the list.
    removeAll();
    // Morphing meshes kept elsewhere outlive the root: they must not unlink themselves from it later.
    const std::vector<IMesh*> morphing = std::move(morphingMeshes_);
    // The member list was moved out above, so a mesh calling removeMorphingMesh from here finds it
    // empty and cannot disturb this loop.
    for (IMesh* mesh : morphing)
        mesh->bindToRoot(nullptr);
    // The list's own releases must not call back into it.
    for (const SMaterialEntry& entry : materials_)
        entry.material->setOwner(nullptr);
}

// The pass uses the time noted by animateAnimators, so that has to run earlier in the frame for a
// current pose; before its first call the time is 0.
bool CRootSceneNode::registerPart(uint32_t part) {
    if (animationMode_ == EAM_DEFERRED) runDatabaseModelPass(lastAnimationTime_);
    return true;
}

void CRootSceneNode::animateAnimators(uint32_t timeMs) {
    if (animationMode_ == EAM_IMMEDIATE) ISceneNode::animateAnimators(timeMs);
    lastAnimationTime_ = timeMs;
    // Queued in both modes, even when the subtree itself waits for registerPart.
    if (ikSolver_ && getSceneManager()) getSceneManager()->addIKAnimator(ikSolver_);
}

void CRootSceneNode::enumerateParts(scene::SCullingProcess& process) {
    if (animationMode_ == EAM_DEFERRED) process(this, 0);
}

const char* CRootSceneNode::getUID() const {
    return getDatabase() ? getDatabase().getFileName() : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(uint32_t n) {
    return n < materials_.size() ? materials_[n].material : nullptr;
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out,
                                         io::SAttributeReadWriteOptions* options) const {
    CSceneNode::serializeAttributes(out, options);
    if (out) out->addString("Source", getDatabase() ? getDatabase().getFileName() : nullptr, false);
}

boost::intrusive_ptr<scene::ISceneNode> CRootSceneNode::clone() {
    boost::intrusive_ptr<CRootSceneNode> copy(new CRootSceneNode(getDatabase(), getID()));
    copy->cloneEmptyMembers(this);
    copy->animationMode_ = animationMode_;
    copy->lastAnimationTime_ = lastAnimationTime_;
    return copy;
}

// Needs the complete tree: camera targets are looked up by UID and the box is gathered from the
// children. finalized_ is set last; from then on addSkinnedMesh binds without queueing.
void CRootSceneNode::finalize() {
    for (const boost::intrusive_ptr<IMesh>& mesh : skinnedMeshes_)
        bindSkinnedMesh(*mesh);
    skinnedMeshes_.clear();
    resolveCameraTargets();
    refreshAbsolutePosition(true);
    for (const boost::intrusive_ptr<scene::ISceneNode>& node : particleSystems_)
        if (auto* particles = dynamic_cast<IParticleSystemSceneNode*>(node.get()))
            particles->bindForces(this);
    updateBoundingBoxFromChildren();
    setFlag(scene::ESNF_BOX_DIRTY, true);
    finalized_ = true;
}

void CRootSceneNode::bindSkinnedMesh(IMesh& mesh) {
    mesh.bindToRoot(this);
}

void CRootSceneNode::resolveCameraTargets() {
    for (const auto& node : cameras_) {
        CCameraSceneNode* camera = dynamic_cast<CCameraSceneNode*>(node.get());
        const char* reference = camera ? camera->getTargetReference() : "";
        // The first character of the reference is skipped, so "#target" looks up "target". An
        // empty reference, or a node that is no CCameraSceneNode, is passed over.
        if (*reference) camera->setTargetNode(getSceneNodeFromUID(reference + 1));
    }
}

void CRootSceneNode::addSkinnedMesh(const boost::intrusive_ptr<IMesh>& mesh) {
    if (!mesh) return;
    if (finalized_)
        bindSkinnedMesh(*mesh);
    else
        skinnedMeshes_.push_back(mesh);
}

void CRootSceneNode::removeMorphingMesh(IMesh* mesh) {
    const auto found = std::find(morphingMeshes_.begin(), morphingMeshes_.end(), mesh);
    if (found != morphingMeshes_.end()) morphingMeshes_.erase(found);
}

scene::ISceneNode* CRootSceneNode::findParticleSystem(const char* uid) const {
    return findByUID(particleSystems_, uid, sameTextIgnoringCase);
}

scene::ISceneNode* CRootSceneNode::findCamera(const char* uid) const {
    return findByUID(cameras_, uid, sameTextIgnoringCase);
}

scene::ISceneNode* CRootSceneNode::findLight(const char* uid) const {
    return findByUID(lights_, uid, sameText);
}

IMesh* CRootSceneNode::findMorphingMesh(const char* id) const {
    for (IMesh* mesh : morphingMeshes_)
        if (sameText(mesh->getUID(), id)) return mesh;
    return nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterialByName(const char* name) const {
    // Materials kept without a record go by their own name.
    for (const SMaterialEntry& entry : materials_)
        if (sameText(entry.record ? entry.record.text(dbrecord::kId) : entry.material->getName(), name))
            return entry.material;
    return nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getOrCreateMaterial(const SResRecord& record,
                                                                           video::IVideoDriver* driver) {
    if (boost::intrusive_ptr<video::CMaterial> found = getMaterialByName(record.text(dbrecord::kId)))
        return found;
    return driver ? addMaterial(record, driver) : nullptr;
}

boost::intrusive_ptr<video::CMaterial>
CRootSceneNode::getOrCreateMaterialByName(const char* name, video::IVideoDriver* driver) {
    if (boost::intrusive_ptr<video::CMaterial> found = getMaterialByName(name)) return found;
    if (!driver || !getDatabase()) return nullptr;
    uint32_t kind = kMaterialKind;
    const SResRecord record = getDatabase().findEntry(name, kind);
    return record ? addMaterial(record, driver) : nullptr;
}

// Builds without looking for an entry of the same name, so callers that want sharing go through
// getOrCreateMaterial. Among entries of equal name, getMaterialByName returns the one added first.
boost::intrusive_ptr<video::CMaterial> CRootSceneNode::addMaterial(const SResRecord& record,
                                                                   video::IVideoDriver* driver) {
    if (!getDatabase()) return nullptr;
    const boost::intrusive_ptr<video::CMaterial> material =
        getDatabase().constructMaterial(driver, record, this);
    if (material) keepMaterial(record, material);
    return material;
}

void CRootSceneNode::addMaterial(const boost::intrusive_ptr<video::CMaterial>& material) {
    if (material) keepMaterial(SResRecord(), material);
}

// The material must not be null; both callers check. There is no test for duplicates: a material
// kept twice takes two entries, and removeMaterial takes out one per call.
void CRootSceneNode::keepMaterial(const SResRecord& record,
                                  const boost::intrusive_ptr<video::CMaterial>& material) {
    material->setOwner(this);
    materials_.push_back({record, material});
}

void CRootSceneNode::removeMaterial(video::CMaterial* material) {
    const auto found =
        std::find_if(materials_.begin(), materials_.end(),
                     [material](const SMaterialEntry& entry) { return entry.material == material; });
    if (found == materials_.end()) return;
    // The reference is moved out first, so it is released at the end of the function, when the
    // entry is gone and the list is whole again. Released during erase, the material could call
    // back into a vector that is being changed.
    const boost::intrusive_ptr<video::CMaterial> released = std::move(found->material);
    materials_.erase(found);
}

boost::intrusive_ptr<scene::ILODSelector> CRootSceneNode::getLODSelector(const char* name) const {
    const auto found = lodSelectors_.find(name);
    return found == lodSelectors_.end() ? nullptr : found->second;
}

void CRootSceneNode::setLODSelector(const char* name,
                                    const boost::intrusive_ptr<scene::ILODSelector>& selector) {
    lodSelectors_.emplace(name, selector);
}

// Kind 0 fills the material and leaves the renderer null, kind 1 the reverse;
// resolveLightParameters picks the pointer to use by kind alone. A null name is stored as empty
// text, since std::string cannot be made from null.
void CRootSceneNode::addLightParameterBinding(const boost::intrusive_ptr<video::CMaterial>& material,
                                              uint16_t parameter, uint32_t arrayIndex,
                                              const char* lightName) {
    pendingLightBindings_.push_back(
        {0, lightName ? lightName : "", material, nullptr, parameter, arrayIndex});
}

void CRootSceneNode::addLightParameterBinding(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                              uint16_t parameter, uint32_t arrayIndex,
                                              const char* lightName) {
    pendingLightBindings_.push_back(
        {1, lightName ? lightName : "", nullptr, renderer, parameter, arrayIndex});
}

// For "#sun" the root's lights are searched for uid "sun" first; on a miss the database is asked
// for the whole "#sun", marker included. The kind selects which of its two lookups answers.
boost::intrusive_ptr<scene::ISceneNode>
CRootSceneNode::findLightForBinding(const SLightParameterBinding& binding) const {
    const char* name = binding.lightName.c_str();
    if (name[0] == '#')
        if (scene::ISceneNode* light = findLight(name + 1)) return light;
    if (!getDatabase()) return nullptr;
    return binding.kind == 0 ? getDatabase().getLightForParameter(name)
                             : getDatabase().getLightForGlobalParameter(name);
}

void CRootSceneNode::resolveLightParameters() {
    std::vector<SLightParameterBinding> bindings;
    // Swapping empties the queue first, so a binding added while this runs waits for the next call
    // and does not invalidate the loop. Bindings that fail are logged and dropped, not queued
    // again.
    bindings.swap(pendingLightBindings_);
    for (const SLightParameterBinding& binding : bindings) {
        if (binding.kind > 1) continue;
        const boost::intrusive_ptr<scene::ISceneNode> node = findLightForBinding(binding);
        scene::CLightSceneNode* light = dynamic_cast<scene::CLightSceneNode*>(node.get());
        if (!light) {
            os::Printer::log("failed to resolve light parameter", ELL_ERROR);
            continue;
        }
        // A light without a parent is adopted by the root, and listing it lets later "#" bindings
        // of this loop find it by uid. Once it has a parent, another binding to the same light
        // does not add it again.
        if (!light->getParent()) {
            addChild(node);
            lights_.push_back(node);
        }
        if (binding.kind == 0)
            binding.material->setParameter(binding.parameter, binding.index, &light->getLightData());
        else
            binding.renderer->setParameter(binding.parameter, binding.index, &light->getLightData());
    }
}

} // namespace collada
} // namespace lumora
