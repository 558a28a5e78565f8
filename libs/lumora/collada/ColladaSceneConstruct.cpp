// CColladaDatabase, part: turning the visual scenes of a database into a scene-node tree.
#include "lumora/collada/ColladaDatabase.h"

#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/ForceSceneNode.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/LODMeshSceneNode.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/LODSceneNode.h"
#include "lumora/scene/LodNode.h"
#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <vector>

namespace lumora {
namespace collada {

using namespace dbrecord;
using namespace instrecord;

namespace {

// The text after a url's leading character.
const char* withoutFirst(const char* url) {
    // "#body" gives "body"; null and "" both give null. The result points into the url's own text
    // and must not outlive it.
    return url && *url ? url + 1 : nullptr;
}

constexpr int32_t kNoNodeId = -1;

// Each nested node costs stack; no model nests near this, a damaged one may nest without end.
constexpr size_t kMaxNodeDepth = 256;

// The node records being built on this thread, outermost first, across files: a record's address
// names both its file and the node while the file is loaded, which it is while being built.
thread_local std::vector<const uint8_t*> tNodePath;

// Whether the record (a node, or a level-of-detail record) may be built below the path: not when it
// is already on it (a child list or node instance leading back to an ancestor) or when the path is
// full. A refusal is logged.
bool mayBuild(const CColladaDatabase& database, const SResRecord& record, const char* kind, const char* id) {
    const char* problem = nullptr;
    // The depth is tested first, so the search never runs over a full path. The path can hold 256
    // records; the next one is refused.
    if (tNodePath.size() >= kMaxNodeDepth)
        problem = "nests too deep";
    else if (std::find(tNodePath.begin(), tNodePath.end(), record.getAddress()) != tNodePath.end())
        problem = "contains itself";
    if (!problem) return true;
    // The id may be null, which must not reach a %s.
    os::Printer::logf(ELL_ERROR, "database %s: %s \"%s\" %s; not built", database.getFileName(), kind,
                      id ? id : "", problem);
    return false;
}

bool mayBuildNode(const CColladaDatabase& database, const SResRecord& node) {
    return mayBuild(database, node, "node", node.text(kId));
}

// A model holds some hundreds of nodes and the island's world some thousands. A file that would build
// more repeats its records (siblings sharing one child list double the nodes with each level) and would
// grow without bound: what passes this is not built.
constexpr size_t kMaxBuiltObjects = 65536;

// The scene nodes and instanced objects one building pass has made on this thread, across the files it
// reaches; a pass begins at the outermost construct call.
struct SBuildPass {
    // depth counts the open scopes, built the objects accepted so far, and full only remembers
    // that the refusal was logged.
    int32_t depth = 0;
    size_t built = 0;
    bool full = false;
};
thread_local SBuildPass tPass;

class CBuildPassScope {
public:
    CBuildPassScope() {
        // The outermost scope sees depth 0 and resets the counters; a nested one sees 1 or more
        // and goes on with the running count. A sub-scene reached through an instance therefore
        // gets no fresh allowance.
        if (tPass.depth++ > 0) return;
        tPass.built = 0;
        tPass.full = false;
    }
    ~CBuildPassScope() { --tPass.depth; }
    CBuildPassScope(const CBuildPassScope&) = delete;
    CBuildPassScope& operator=(const CBuildPassScope&) = delete;
};

// Counts one more object of the pass; false once the pass is full, which is logged once.
bool mayAddObject(const CColladaDatabase& database) {
    // Object 65536 is still accepted and the next is refused. The count then stays put, so every
    // later request in the pass fails too.
    if (tPass.built < kMaxBuiltObjects) {
        ++tPass.built;
        return true;
    }
    if (!tPass.full)
        os::Printer::logf(ELL_ERROR, "database %s: more than %zu scene nodes and objects; the rest not built",
                          database.getFileName(), kMaxBuiltObjects);
    tPass.full = true;
    return false;
}

// Holds a record on the path while it is built.
class CNodePathEntry {
public:
    // Create it only after mayBuild has accepted the record, or the record would be found on the
    // path and refused as its own ancestor. The destructor pops whatever is last, so entries must
    // be scoped objects that end in reverse order.
    explicit CNodePathEntry(const SResRecord& record) { tNodePath.push_back(record.getAddress()); }
    ~CNodePathEntry() { tNodePath.pop_back(); }
    CNodePathEntry(const CNodePathEntry&) = delete;
    CNodePathEntry& operator=(const CNodePathEntry&) = delete;
};

} // namespace

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructScene(video::IVideoDriver* driver,
                                                                      const char* fileName, uint32_t flags,
                                                                      CColladaFactory* factory) {
    // The database is a local object, so whatever the factory makes from it must not keep its
    // address.
    const CColladaDatabase database(fileName, factory);
    if (!database) return nullptr;
    return database.constructSceneFromDatabase(driver, flags);
}

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructSceneFromDatabase(video::IVideoDriver* driver,
                                                                                  uint32_t flags) const {
    if (!resFile_) return nullptr;
    // Opened here so that all visual scenes share one allowance; otherwise each top-level
    // constructNode call would begin a pass of its own.
    const CBuildPassScope pass;
    if (flags & kPreloadTextures) preloadTextures(driver, nullptr);
    boost::intrusive_ptr<CRootSceneNode> root = factory_->createRootSceneNode(*this);
    if (!root) return nullptr;
    const SDatabaseRoot record = getRoot();
    const SResList instances = record.list(kRootSceneInstances, kSceneInstanceSize);
    const SResList scenes = record.getVisualScenes();
    for (int32_t i = 0; i < instances.size(); ++i) {
        const SResRecord instance = instances[i];
        // The list can hold instances of other kinds, which are passed over.
        if (instance.i32(kEntryKind) != kVisualSceneInstance) continue;
        const char* id = withoutFirst(instance.ref(kEntryRecord).text(0));
        constructVisualScene(driver, findById(scenes, id), root);
    }
    // Both calls wait until the last visual scene is attached, so they work on the complete tree.
    root->finalize();
    root->resolveLightParameters();
    // An animator is made only if the caller asked for one and the file has animations, resident
    // or streamed. The factory may still return null, and the root then goes without.
    if ((flags & kBuildAnimator) &&
        (record.i32(kRootAnimations) != 0 || record.i32(kRootStreamedAnimations) != 0)) {
        if (boost::intrusive_ptr<scene::ISceneNodeAnimator> animator =
                factory_->createSceneNodeAnimator(*this))
            root->addAnimator(animator);
    }
    return root;
}

// Hangs the scene's nodes straight under the given root, with no node for the scene itself. Two
// scene instances thus end up side by side under one root, which keeps the name of the second. A
// null scene leaves the root unchanged.
boost::intrusive_ptr<CRootSceneNode>
CColladaDatabase::constructVisualScene(video::IVideoDriver* driver, const SResRecord& scene,
                                       const boost::intrusive_ptr<CRootSceneNode>& root) const {
    if (!scene || !root) return root;
    root->setName(scene.text(kVisualSceneName));
    const SResList nodes = SResList::of(scene, kVisualSceneNodes, kNodeSize);
    for (int32_t i = 0; i < nodes.size(); ++i)
        if (boost::intrusive_ptr<scene::ISceneNode> node = constructNode(driver, nodes[i], root.get()))
            root->addChild(node);
    return root;
}

// Builds one node with its instanced objects and then, by recursion, its children. Null means the
// record was refused or the factory made nothing; callers skip such a node and go on with its
// siblings.
boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::constructNode(video::IVideoDriver* driver,
                                                                        const SResRecord& record,
                                                                        CRootSceneNode* root) const {
    const CBuildPassScope pass;
    // The path check comes before the count, so a record refused for nesting uses up none of the
    // pass's allowance.
    if (!record || !mayBuildNode(*this, record) || !mayAddObject(*this)) return nullptr;
    // Stays on the path until the return, so that both the instances and the children below are
    // checked against this node.
    const CNodePathEntry onPath(record);
    boost::intrusive_ptr<scene::ISceneNode> node = record.ref(kNodeBillboard)
                                                       ? factory_->createBillboardSceneNode(*this, record)
                                                       : factory_->createSceneNode(*this, record);
    // Giving up here drops the whole subtree, as instances and children are attached only to an
    // existing node.
    if (!node) return nullptr;
    // Instanced objects come first among the children, in entry order.
    const SResList entries = SResList::of(record, kNodeInstances, kInstanceEntrySize);
    // Runs before the child loop below, which is what puts the instanced objects ahead of the
    // child nodes.
    for (int32_t i = 0; i < entries.size(); ++i)
        attachInstance(driver, record, entries[i].i32(kEntryKind), entries[i].ref(kEntryRecord), *node, root);

    node->setName(record.text(kNodeName));
    node->setPosition(core::vector3df(record.f32(kNodePosition), record.f32(kNodePosition + 4),
                                      record.f32(kNodePosition + 8)));
    node->setRotation(core::quaternion(record.f32(kNodeRotation), record.f32(kNodeRotation + 4),
                                       record.f32(kNodeRotation + 8), record.f32(kNodeRotation + 12)));
    node->setScale(
        core::vector3df(record.f32(kNodeScale), record.f32(kNodeScale + 4), record.f32(kNodeScale + 8)));
    node->setVisible(record.i32(kNodeVisible) != 0);

    // A child list that leads back to this node ends in mayBuild, and one that is merely too deep
    // stops at the path limit.
    const SResList children = SResList::of(record, kNodeChildren, kNodeSize);
    for (int32_t i = 0; i < children.size(); ++i)
        if (boost::intrusive_ptr<scene::ISceneNode> child = constructNode(driver, children[i], root))
            node->addChild(child);
    return node;
}

// Makes the object for one instance entry and hangs it under owner. Cases that break leave the
// attaching to the last line; cases that return have attached the result themselves or have
// nothing to attach.
void CColladaDatabase::attachInstance(video::IVideoDriver* driver, const SResRecord& node, int32_t kind,
                                      const SResRecord& instance, scene::ISceneNode& owner,
                                      CRootSceneNode* root) const {
    // Counted before the kind is known, so an entry costs one even if it builds nothing. A node
    // instance pointing at a single leaf costs two: one here and one in constructNode.
    if (!mayAddObject(*this)) return;
    const SResRecord extra = node.ref(kNodeExtra);
    const SDatabaseRoot record = getRoot();
    boost::intrusive_ptr<scene::ISceneNode> child;
    switch (kind) {
    case EIK_CAMERA:
        child = constructCamera(findById(record.getCameras(), withoutFirst(instance.text(kUrl))), root);
        break;
    case EIK_CONTROLLER: {
        const boost::intrusive_ptr<IMesh> mesh = constructControllerInstance(driver, instance, root);
        // A null mesh has no type to ask for, so it is treated as static and goes to the plain
        // mesh node.
        const uint32_t type = mesh ? mesh->getMeshType() : EMT_STATIC;
        // A controller that builds nothing still gets its (empty) mesh node.
        child = type == EMT_SKINNED || type == EMT_MODULAR_SKINNED
                    ? factory_->createSkinnedMeshSceneNode(*this, mesh, extra)
                    : factory_->createMeshSceneNode(*this, mesh, extra);
        if (child) {
            child->setRenderingLayer(instance.i32(kLayer));
            child->setAutomaticCulling(0, scene::EAC_FRUSTUM_BOX);
        }
        break;
    }
    case EIK_GEOMETRY: {
        const boost::intrusive_ptr<IMesh> mesh = constructGeometryInstance(driver, instance, root);
        // Unlike a controller, a geometry that gives no mesh leaves no node behind.
        if (!mesh) return;
        child = factory_->createMeshSceneNode(*this, mesh, extra);
        if (child) child->setRenderingLayer(instance.i32(kLayer));
        break;
    }
    case EIK_LIGHT:
        child = constructLight(findById(record.getLights(), withoutFirst(instance.text(kUrl))), root);
        if (child) child->setRenderingLayer(instance.i32(kLightLayer));
        break;
    case EIK_EMITTER:
        child = constructParticleSystem(driver, instance, root);
        if (child) {
            child->setRenderingLayer(instance.i32(kLayer));
            // Must follow constructParticleSystem, which returns the node with the instance's
            // materials that this call binds.
            setUpParticleBuffers(instance, *child);
        }
        break;
    case EIK_NODE:
        // Gets the owner because the sub-scene is attached inside, along with its animator and the
        // hand-over of its particle systems.
        attachNodeInstance(driver, instance, owner, root);
        return;
    case EIK_QUAD:
        child = constructQuadNode(driver, instance, root);
        break;
    case EIK_FORCE:
        // Attached here instead of after the switch, because the transform source is set once the
        // force sits under its owner.
        child = constructForce(findById(record.getForces(), withoutFirst(instance.text(kUrl))));
        if (!child) return;
        owner.addChild(child);
        // Absolute forces and deflectors move with the node holding them.
        if (auto* force = dynamic_cast<CForceSceneNode*>(child.get())) force->setTransformSource(&owner);
        return;
    case EIK_MODULAR_SKIN: {
        const boost::intrusive_ptr<IMesh> mesh = factory_->createModularSkinnedMesh(*this, instance, root);
        child = factory_->createModularSkinnedMeshSceneNode(*this, mesh, extra);
        if (child) {
            child->setRenderingLayer(instance.i32(kModularSkinLayer));
            child->setAutomaticCulling(0, scene::EAC_FRUSTUM_BOX);
        }
        break;
    }
    case EIK_LOD_MESH:
        attachLODMesh(driver, instance, owner, root);
        return;
    case EIK_LOD_GROUP:
        attachLODGroup(driver, instance, owner, root);
        return;
    default:
        return;
    }
    if (child) owner.addChild(child);
}

void CColladaDatabase::setUpParticleBuffers(const SResRecord& instance, scene::ISceneNode& node) const {
    // The factory may return a node of another type; such a node is left as it is.
    auto* particles = dynamic_cast<IParticleSystemSceneNode*>(&node);
    if (!particles) return;
    // Both factory questions, whether to share and with which policy, are put for this one field
    // of the emitter instance.
    const SResRecord bufferWord = instance.at(kEmitterBufferWord);
    const bool share = factory_->getParticleBufferFlag(*this, bufferWord) != 0;
    const SBufferPolicy policy = factory_->getParticleBufferPolicy(*this, bufferWord);
    ps::SProcessBufferSettings settings;
    settings.usage = static_cast<int32_t>(policy.usage);
    settings.bufferCount = static_cast<int32_t>(policy.secondUsage);
    settings.flag = policy.flag ? 1 : 0;
    // Binds the materials the instance gave the node and restarts the system on these buffers.
    particles->bindAnimations(share, settings);
}

// Gives the path of a file named relative to this one. With the folder "models", the name "tree"
// becomes "models/tree"; with an empty folder, "." or no file system to ask, it stays "tree". The
// name must not be null.
std::string CColladaDatabase::besideThisFile(video::IVideoDriver* driver, const char* name) const {
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    const std::string folder = fileSystem ? fileSystem->getFileDir(getFileName()) : "";
    // A bare file name has no folder: "/" before the name would make it absolute.
    if (folder.empty() || folder == ".") return name;
    return folder + "/" + name;
}

// Builds the node an instance points to as a sub-scene with a root of its own, from the named file
// or, without one, from this database, and adds that root under owner.
void CColladaDatabase::attachNodeInstance(video::IVideoDriver* driver, const SResRecord& instance,
                                          scene::ISceneNode& owner, CRootSceneNode* root) const {
    const char* file = instance.text(kFile);
    const char* id = withoutFirst(instance.text(kUrl));
    // Declared outside the branch because the animator below is read from the same path.
    std::string path;
    boost::intrusive_ptr<CRootSceneNode> sub;
    if (file) {
        path = besideThisFile(driver, file);
        sub = constructExternalNode(driver, path.c_str(), id, factory_);
    } else {
        sub = constructSubScene(driver, findNodeInScene(id));
    }
    if (!sub) return;
    // Only a sub-scene from another file gets an animator of its own here, and only if the factory
    // wants external scenes animated.
    if (file && factory_->isExternalSceneAnimated())
        if (boost::intrusive_ptr<scene::ISceneNodeAnimator> animator =
                constructAnimator(path.c_str(), factory_))
            sub->addAnimator(animator);
    // Every particle system of the sub-scene is the outer model's too.
    if (root)
        for (const boost::intrusive_ptr<scene::ISceneNode>& system : sub->getParticleSystems())
            root->addParticleSystem(system);
    owner.addChild(sub);
}

// Wraps one node record in a root of its own. It neither resolves light parameters nor adds an
// animator; the latter is left to attachNodeInstance.
boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructSubScene(video::IVideoDriver* driver,
                                                                         const SResRecord& record) const {
    const CBuildPassScope pass;
    // Checked here as well as in constructNode, so that an instance leading back to an ancestor
    // yields null and not an empty root. The record is not put on the path here, since
    // constructNode would then refuse it.
    if (!record || !mayBuildNode(*this, record)) return nullptr;
    boost::intrusive_ptr<CRootSceneNode> root = factory_->createRootSceneNode(*this);
    if (!root) return nullptr;
    // If the pass is full there is no child, and the caller receives a finalized root without one.
    if (boost::intrusive_ptr<scene::ISceneNode> child = constructNode(driver, record, root.get()))
        root->addChild(child);
    root->finalize();
    return root;
}

boost::intrusive_ptr<CRootSceneNode> CColladaDatabase::constructExternalNode(video::IVideoDriver* driver,
                                                                             const char* path, const char* id,
                                                                             CColladaFactory* factory) {
    const CColladaDatabase database(path, factory);
    if (!database) return nullptr;
    // The node path and the pass belong to the thread, not to a database, so building in the other
    // file continues with the caller's depth and count. Two files that instance each other are
    // therefore stopped too.
    return database.constructSubScene(driver, database.findNodeInScene(id));
}

// Builds a node that holds a list of meshes per level of detail, with the selector taken from the
// controller the instance names. Without that controller or a root, nothing is attached.
void CColladaDatabase::attachLODMesh(video::IVideoDriver* driver, const SResRecord& instance,
                                     scene::ISceneNode& owner, CRootSceneNode* root) const {
    const SResRecord controller =
        findById(getRoot().getControllers(), withoutFirst(instance.text(kLODMeshUrl)), kControllerId);
    if (!controller || !root) return;
    // Called for its effect on root: the returned mesh is dropped, and the selector is then looked
    // up in root under the controller's id. The order of the two must stay.
    constructController(driver, controller, root);
    boost::intrusive_ptr<CLODMeshSceneNode> child(new CLODMeshSceneNode(
        root->getLODSelector(controller.text(kControllerId)), nullptr, kNoNodeId,
        core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)));
    const SResList levels = SResList::of(instance, kLODMeshLevels, kLODLevelSize);
    for (int32_t i = 0; i < levels.size(); ++i) {
        const SResRecord level = levels[i].ref(kEntryRecord);
        boost::intrusive_ptr<IMesh> mesh;
        switch (levels[i].i32(kEntryKind)) {
        case EIK_GEOMETRY:
            mesh = constructGeometryInstance(driver, level, root);
            break;
        case EIK_CONTROLLER:
            mesh = constructControllerInstance(driver, level, root);
            break;
        default:
            break;
        }
        // Level i fills list i. A level of another kind, or one whose mesh fails, adds nothing,
        // and the levels after it keep their numbers. The list itself can be null and is tested
        // before use.
        CLODMeshSceneNode::MeshList* list = child->getLevelMeshes(static_cast<uint32_t>(i));
        if (mesh && list) list->push_back(mesh);
    }
    owner.addChild(child);
}

void CColladaDatabase::attachLODGroup(video::IVideoDriver* driver, const SResRecord& instance,
                                      scene::ISceneNode& owner, CRootSceneNode* root) const {
    const SResRecord controller =
        findById(getRoot().getControllers(), withoutFirst(instance.text(kLODUrl)), kControllerId);
    if (!controller || !root) return;
    // As in attachLODMesh, this has to run before root is asked for the selector.
    constructController(driver, controller, root);
    boost::intrusive_ptr<scene::CLODSceneNode> child(
        new scene::CLODSceneNode(root->getLODSelector(controller.text(kControllerId)), kNoNodeId));
    // The entry tree is filled completely before attachLevelNodes is called on it.
    buildLODTree(instance, child->getRootEntry(), nullptr, driver, root);
    child->attachLevelNodes();
    owner.addChild(child);
}

// Fills one entry from its record: the level's own node, the finer alternatives, then the child
// entries by recursion. Each record counts as one object, in addition to the nodes built from it.
void CColladaDatabase::buildLODTree(const SResRecord& lod, scene::SLodNode& entry, scene::SLodNode* parent,
                                    video::IVideoDriver* driver, CRootSceneNode* root) const {
    // Set before the checks, so that a refused entry is still linked to its parent; it just has no
    // nodes.
    entry.parent = parent;
    if (!mayBuild(*this, lod, "level-of-detail record", lod.text(kLODUrl)) || !mayAddObject(*this)) return;
    // Level-of-detail records share the path with nodes, so each level of this recursion also uses
    // up part of the 256 allowed.
    const CNodePathEntry onPath(lod);
    entry.levelNode = constructNode(driver, lod.at(kLODNode), root);
    const SResList alternatives = SResList::of(lod, kLODAlternatives, kNodeSize);
    // Null results are stored too, so finerNodes[i] always belongs to alternative i.
    for (int32_t i = 0; i < alternatives.size(); ++i)
        entry.finerNodes.push_back(constructNode(driver, alternatives[i], root));
    const SResList children = SResList::of(lod, kLODChildren, kLODChildSize);
    for (int32_t i = 0; i < children.size(); ++i) {
        // Entries are created one by one and held by pointer. The children list can then grow
        // without moving an entry whose address was already handed down as a parent.
        scene::SLodNode* child = scene::SLodNode::create();
        entry.children.push_back(child);
        buildLODTree(children[i].ref(kLODChildRecord), *child, &entry, driver, root);
    }
}

// Finds the material for one binding and has root make or reuse it. A binding without a file holds
// an index into this database's materials; one with a file names the material by url in that other
// file.
boost::intrusive_ptr<video::CMaterial> CColladaDatabase::bindingMaterial(video::IVideoDriver* driver,
                                                                         const SResRecord& binding,
                                                                         CRootSceneNode* root) const {
    if (!root) return nullptr;
    const char* file = binding.text(kBindingFile);
    if (!file)
        return root->getOrCreateMaterial(getRoot().getMaterials()[binding.i32(kBindingRecordMaterial)],
                                         driver);
    // The other file stays loaded while its material is made; the material keeps it afterwards.
    const CColladaDatabase other(*this, file, &CColladaFactory::getDefault());
    const SResRecord material =
        other ? other.findById(other.getRoot().getMaterials(), withoutFirst(binding.text(kBindingUrl)))
              : SResRecord();
    return root->getOrCreateMaterial(material, driver);
}

// Builds the mesh of a geometry instance, from this file or the one it names, and then gives it
// its materials. Null is returned only when there is no mesh; the bindings do not affect that.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometryInstance(video::IVideoDriver* driver,
                                                                        const SResRecord& instance,
                                                                        CRootSceneNode* root) const {
    const char* file = instance.text(kFile);
    const char* id = withoutFirst(instance.text(kUrl));
    boost::intrusive_ptr<IMesh> mesh =
        file ? constructExternalGeometry(driver, file, id) : constructGeometry(driver, id);
    if (!mesh) return nullptr;
    const SResList bindings = SResList::of(instance, kBindings, kBindingRecordSize);
    for (int32_t i = 0; i < bindings.size(); ++i) {
        // Binding i serves material slot i of the mesh. The material is made first because the
        // attribute map is created from both the mesh and the material.
        const boost::intrusive_ptr<video::CMaterial> material = bindingMaterial(driver, bindings[i], root);
        const auto index = static_cast<uint32_t>(i);
        mesh->setMaterial(
            index, material,
            factory_->createVertexAttributeMap(*this, bindings[i], mesh.get(), material, index, false));
    }
    return mesh;
}

// Works in two passes over the same bindings: materials first, with no attribute maps, then the
// maps. Between them the processing buffers are set up, which is why the two loops cannot be
// merged.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructControllerInstance(video::IVideoDriver* driver,
                                                                          const SResRecord& instance,
                                                                          CRootSceneNode* root) const {
    const char* id = withoutFirst(instance.text(kUrl));
    const SResList controllers = getRoot().getControllers();
    boost::intrusive_ptr<IMesh> mesh =
        constructController(driver, findById(controllers, id, kControllerId), root);
    if (!mesh) return nullptr;
    const SResList bindings = SResList::of(instance, kBindings, kBindingRecordSize);
    for (int32_t i = 0; i < bindings.size(); ++i)
        mesh->setMaterial(static_cast<uint32_t>(i), bindingMaterial(driver, bindings[i], root), nullptr);
    const SResRecord controller = findById(controllers, id, kControllerId);
    const int32_t kind = controller.i32(kControllerKind);
    // Controllers of other kinds get no processing buffers here, but their maps are still made
    // below.
    if (kind == ECK_SKIN || kind == ECK_MORPH)
        mesh->setupProcessingBuffers(driver, factory_->getGeometryBufferFlag(*this, controller),
                                     factory_->getGeometryBufferPolicy(*this, controller));
    // The maps are made once the processing buffers exist.
    for (int32_t i = 0; i < bindings.size(); ++i) {
        const auto index = static_cast<uint32_t>(i);
        // Reads back the material set in the first loop. Calling bindingMaterial again would
        // reopen the other file for each binding that names one.
        const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(index);
        mesh->setMaterial(
            index, material,
            factory_->createVertexAttributeMap(*this, bindings[i], mesh.get(), material, index, false));
    }
    return mesh;
}

} // namespace collada
} // namespace lumora
