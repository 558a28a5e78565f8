// CColladaDatabase, part: building single objects through the factory.
#include "lumora/collada/ColladaDatabase.h"

#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

// The text after a url's leading character.
const char* withoutFirst(const char* url) {
    // A null url and an empty one both give nullptr. Otherwise the first character is dropped
    // without looking at it, so "#smoke" becomes "smoke", and an id passed without its leading
    // character would lose a letter.
    return url && *url ? url + 1 : nullptr;
}

} // namespace

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver,
                                                                const char* id) const {
    // The lookup result is passed on untested, because constructGeometryRecord makes the check for
    // both ways in.
    return constructGeometryRecord(driver, findById(getRoot().getGeometries(), id));
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometryRecord(video::IVideoDriver* driver,
                                                                      const SResRecord& geometry) const {
    // A record whose external field is nonzero gives no mesh here. Geometry in another file goes
    // through constructExternalGeometry, which needs that file's name.
    if (!geometry || geometry.u32(kGeometryExternal) != 0) return nullptr;
    return factory_->createMesh(*this, driver, geometry);
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructExternalGeometry(video::IVideoDriver* driver,
                                                                        const char* fileName,
                                                                        const char* id) const {
    // Opens the named file as a second database that shares this one's factory. It is a local and
    // is destroyed on return while the mesh lives on, so nothing built from it may keep the
    // address of this object.
    const CColladaDatabase other(*this, fileName, factory_);
    if (!other) {
        os::Printer::logf(ELL_ERROR, "database %s: geometry file not found: %s", getFileName(), fileName);
        return nullptr;
    }
    boost::intrusive_ptr<IMesh> mesh = other.constructGeometry(driver, id);
    // A missing id is logged together with the file name, and the null mesh is still returned, so
    // the caller has to test the result.
    if (!mesh) {
        os::Printer::log("Geometry not found", ELL_ERROR);
        os::Printer::log(fileName, ELL_ERROR);
        os::Printer::log(id, ELL_ERROR);
    }
    return mesh;
}

// Chooses the factory call by the controller's kind. A null result is not proof of failure: the
// LOD selector case works only through its effect on the root and returns null even when it
// succeeds.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver* driver,
                                                                  const SResRecord& controller,
                                                                  CRootSceneNode* root) const {
    if (!controller) return nullptr;
    switch (controller.i32(kControllerKind)) {
    case ECK_SKIN: {
        boost::intrusive_ptr<IMesh> mesh = factory_->createSkinnedMesh(*this, driver, controller, root);
        // The root is optional. Without one the mesh is still built and returned, but it is
        // registered nowhere.
        if (mesh && root) root->addSkinnedMesh(mesh);
        return mesh;
    }
    case ECK_MORPH: {
        boost::intrusive_ptr<IMesh> mesh = factory_->createMorphingMesh(*this, driver, controller, root);
        if (mesh && root) root->addMorphingMesh(mesh.get());
        return mesh;
    }
    case ECK_LOD_SELECTOR: {
        const char* id = controller.text(kControllerId);
        // The first selector stored under an id stays, and later controllers with the same id do
        // not build another. Without a root there is nowhere to keep a selector, so none is made.
        if (root && !root->getLODSelector(id))
            root->setLODSelector(id, factory_->createLODSelector(*this, controller, root));
        return nullptr;
    }
    default:
        return nullptr;
    }
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructControllerById(video::IVideoDriver* driver,
                                                                      const char* id,
                                                                      CRootSceneNode* root) const {
    // Controllers are matched on kControllerId, the same field the LOD selector case reads its id
    // from, so it has to be passed explicitly here.
    return constructController(driver, findById(getRoot().getControllers(), id, kControllerId), root);
}

boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::constructCamera(const SResRecord& camera,
                                                                          CRootSceneNode* root) const {
    if (!camera) return nullptr;
    boost::intrusive_ptr<scene::ISceneNode> node = factory_->createCameraSceneNode(*this, camera);
    // The factory returns null when the camera has no description, hence the test before
    // registering the node with the root.
    if (node && root) root->addCamera(node);
    return node;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::constructLight(const SResRecord& light,
                                                                         CRootSceneNode* root) const {
    if (!light) return nullptr;
    boost::intrusive_ptr<scene::ISceneNode> node = factory_->createLightSceneNode(*this, light);
    // Registration with the root happens here and not in the factory, so a light made by calling
    // the factory directly is not in the root's list.
    if (node && root) root->addLight(node);
    return node;
}

boost::intrusive_ptr<video::ITexture> CColladaDatabase::constructTexture(video::IVideoDriver* driver,
                                                                         const SResRecord& image) const {
    return image ? factory_->createTexture(*this, driver, image) : nullptr;
}

// Loads a texture for each image. Slot i of the vector belongs to image i, and a null vector is
// allowed. The vector grows when needed but does not shrink: with 3 images and 5 slots, slots 0 to
// 2 are overwritten and slots 3 and 4 keep what they held.
void CColladaDatabase::preloadTextures(video::IVideoDriver* driver,
                                       std::vector<boost::intrusive_ptr<video::ITexture>>* textures) const {
    const SResList images = getRoot().getImages();
    if (textures && textures->size() < static_cast<size_t>(images.size()))
        textures->resize(static_cast<size_t>(images.size()));
    // A texture nobody keeps goes back to the texture manager when this reference goes.
    for (int32_t i = 0; i < images.size(); ++i) {
        // An image that yields no texture stores null in its slot instead of being skipped, which
        // keeps the later indices in step with the image list.
        boost::intrusive_ptr<video::ITexture> texture = factory_->createTexture(*this, driver, images[i]);
        if (textures) (*textures)[static_cast<size_t>(i)] = texture;
    }
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaDatabase::constructParticleSystem(video::IVideoDriver* driver, const SResRecord& instance,
                                          CRootSceneNode* root) const {
    // The instance names its emitter by url, and the emitter list is searched by the text after
    // the first character.
    const SResRecord emitter = findById(getRoot().getEmitters(), withoutFirst(instance.text(kInstanceUrl)));
    if (!emitter) return nullptr;
    boost::intrusive_ptr<scene::ISceneNode> node =
        factory_->createParticleSystemSceneNode(*this, driver, emitter, instance.at(kInstanceData), root);
    // The cast gives null both for a null node and for a node of another class. Materials are then
    // skipped, but the node is returned as it is.
    if (auto* particles = dynamic_cast<CParticleSystemSceneNode*>(node.get())) {
        // Materials are added in the order of the instance's binding records, one for each
        // binding.
        const SResList bindings = SResList::of(instance, instrecord::kBindings, kBindingRecordSize);
        for (int32_t i = 0; i < bindings.size(); ++i)
            particles->addMaterial(bindingMaterial(driver, bindings[i], root));
    }
    return node;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::constructQuadNode(video::IVideoDriver* driver,
                                                                            const SResRecord& instance,
                                                                            CRootSceneNode* root) const {
    const SResRecord quad = findById(getRoot().getQuads(), withoutFirst(instance.text(kInstanceUrl)));
    if (!quad) return nullptr;
    // Finding the quad record does not guarantee a node: CColladaFactory::createQuadSceneNode
    // returns null, so callers must accept that.
    return factory_->createQuadSceneNode(*this, driver, quad, root);
}

boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::constructForce(const SResRecord& force) const {
    if (!force) return nullptr;
    // The kind is read as a single byte, and a value outside the four cases gives no node.
    switch (force.u8(kForceKind)) {
    case EFK_GRAVITY:
        return factory_->createGravityForceSceneNode(*this, force);
    case EFK_WIND:
        return factory_->createWindForceSceneNode(*this, force);
    case EFK_DEFLECTOR:
        return factory_->createDeflectorForceSceneNode(*this, force);
    case EFK_VORTEX:
        return factory_->createVortexForceSceneNode(*this, force);
    default:
        return nullptr;
    }
}

// An unknown id gives null. A set that is found comes back with its libraries added and already
// built by the factory.
boost::intrusive_ptr<CAnimationSet> CColladaDatabase::constructAnimationSet(const char* id) const {
    const SResRecord set = findById(getRoot().getAnimationSets(), id);
    return set ? factory_->createAnimationSet(*this, set) : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructMaterial(video::IVideoDriver* driver,
                                                                           const SResRecord& material,
                                                                           CRootSceneNode* root) const {
    if (!material) return nullptr;
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    // With no driver, device or file system the folder stays empty, and the material is built
    // without an extra place to search.
    std::string folder = fileSystem ? fileSystem->getFileDir(getFileName()) : "";
    if (folder == ".") folder.clear(); // a bare name has no folder to search
    // Past this line the folder is not empty, which also means fileSystem is not null and may be
    // used without another test.
    if (folder.empty()) return factory_->createMaterial(*this, driver, material, root);
    // Textures that the material names are found beside the model file.
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    // The folder is an archive only while the material is being built. It is removed only if this
    // call added it, and by the same string, so "models" is both added and removed as "models/".
    const bool added = fileSystem->addUnZipFileArchive(folder.c_str(), true, true);
    boost::intrusive_ptr<video::CMaterial> built = factory_->createMaterial(*this, driver, material, root);
    if (added) fileSystem->removeArchive(folder.c_str());
    return built;
}

boost::intrusive_ptr<video::CMaterialRenderer>
CColladaDatabase::constructEffect(video::IVideoDriver* driver, const char* id, CRootSceneNode* root) const {
    // An unknown effect is not an error for the caller. The factory is then called with an empty
    // record and an empty id and decides what to return.
    const SResRecord effect = getEffect(id);
    if (effect)
        return factory_->createMaterialRenderer(*this, driver, effect, effect.text(kId), getFileName(), root);
    // The id may be null here, and formatting a null pointer with %s is undefined, so an empty
    // string stands in for it.
    os::Printer::logf(ELL_ERROR, "Effect \"%s\" not found in databease \"%s\", using pink wireframe.",
                      id ? id : "", getFileName());
    return factory_->createMaterialRenderer(*this, driver, SResRecord(), "", getFileName(), root);
}

boost::intrusive_ptr<scene::ISceneNodeAnimator>
CColladaDatabase::constructAnimator(const char* fileName, CColladaFactory* factory) {
    // Works on a database of its own, opened from the file name, and uses nothing from the object
    // it is called on.
    const CColladaDatabase database(fileName, factory);
    const SDatabaseRoot root = database.getRoot();
    // Either kind of animation is enough: 0 plain and 3 streamed animations pass, and only zero of
    // both gives null.
    if (!root || (root.i32(kRootAnimations) == 0 && root.i32(kRootStreamedAnimations) == 0)) return nullptr;
    // The call goes through the factory that the new database holds, not through the parameter
    // directly.
    return database.factory_->createSceneNodeAnimator(database);
}

boost::intrusive_ptr<scene::ISceneNode> CColladaDatabase::getLightForParameter(const char* reference) const {
    // The factory searches the running scene by node name, so the light must already be in the
    // scene when this is called.
    return factory_->getLightForParameter(*this, reference);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaDatabase::getLightForGlobalParameter(const char* reference) const {
    return factory_->getLightForGlobalParameter(*this, reference);
}

} // namespace collada
} // namespace lumora
