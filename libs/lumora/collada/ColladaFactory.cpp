#include "lumora/collada/ColladaFactory.h"

#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/OrientedCameraSceneNode.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/fs/Path.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace {

boost::intrusive_ptr<video::ITexture> textureAt(video::IVideoDriver& driver, const std::string& path,
                                                const char* name) {
    char normalized[twf::kMaxPath];
    twf::normalizePath(normalized, sizeof(normalized), path.c_str());
    return driver.getTextureManager().getTexture(normalized, name);
}

} // namespace

CColladaFactory& CColladaFactory::getDefault() {
    static CColladaFactory factory;
    return factory;
}

boost::intrusive_ptr<scene::ISceneNodeAnimator>
CColladaFactory::createSceneNodeAnimator(const CColladaDatabase&) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createLightSceneNode(const CColladaDatabase&,
                                                                              const SResRecord&) {
    return nullptr;
}

bool CColladaFactory::useImageIdAsTextureName(const CColladaDatabase&, const SResRecord&) {
    return false;
}

boost::intrusive_ptr<video::ITexture> CColladaFactory::createTexture(const CColladaDatabase& database,
                                                                     video::IVideoDriver* driver,
                                                                     const SResRecord& image) {
    const char* file = image.text(dbrecord::kImageFile);
    if (!driver || !file) return nullptr;
    const char* name = useImageIdAsTextureName(database, image) ? image.text(dbrecord::kId) : nullptr;
    CDeviceStub* device = driver->getDevice();
    io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    if (fileSystem && database.getResFile()) {
        const std::string beside = fileSystem->getFileDir(database.getResFile()->getName()) + "/" + file;
        if (boost::intrusive_ptr<video::ITexture> texture = textureAt(*driver, beside, name)) return texture;
    }
    return textureAt(*driver, file, name);
}

boost::intrusive_ptr<video::CMaterialRenderer>
CColladaFactory::createMaterialRenderer(const CColladaDatabase&, video::IVideoDriver*, const SResRecord&,
                                        const char*, const char*, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<video::CMaterial> CColladaFactory::createMaterial(const CColladaDatabase&,
                                                                       video::IVideoDriver*,
                                                                       const SResRecord&, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<IMesh> CColladaFactory::createMesh(const CColladaDatabase&, video::IVideoDriver*,
                                                        const SResRecord&) {
    return nullptr;
}

boost::intrusive_ptr<IMesh> CColladaFactory::createMorphingMesh(const CColladaDatabase&, video::IVideoDriver*,
                                                                const SResRecord&, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<IMesh> CColladaFactory::createSkinnedMesh(const CColladaDatabase&, video::IVideoDriver*,
                                                               const SResRecord&, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createCameraSceneNode(const CColladaDatabase& database, const SResRecord& camera) {
    const SCameraDescription* description = database.getCameraDescription(camera);
    if (!description) return nullptr;
    return new COrientedCameraSceneNode(database, description);
}

boost::intrusive_ptr<scene::ILODSelector>
CColladaFactory::createLODSelector(const CColladaDatabase&, const SResRecord&, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createQuadSceneNode(const CColladaDatabase&,
                                                                             video::IVideoDriver*,
                                                                             const SResRecord&,
                                                                             CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createParticleSystemSceneNode(const CColladaDatabase&, video::IVideoDriver*,
                                               const SResRecord&, const SResRecord&, CRootSceneNode*) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createGravityForceSceneNode(const CColladaDatabase&,
                                                                                     const SResRecord&) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createWindForceSceneNode(const CColladaDatabase&,
                                                                                  const SResRecord&) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createDeflectorForceSceneNode(const CColladaDatabase&, const SResRecord&) {
    return nullptr;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createVortexForceSceneNode(const CColladaDatabase&,
                                                                                    const SResRecord&) {
    return nullptr;
}

boost::intrusive_ptr<CAnimationSet> CColladaFactory::createAnimationSet(const CColladaDatabase& database,
                                                                        const SResRecord& animationSet) {
    boost::intrusive_ptr<CAnimationSet> set(new CAnimationSet());
    const std::string fileName = database.getFileName();
    const std::string folder = fileName.substr(0, fileName.find_last_of('/') + 1);
    const SResList libraries =
        SResList::of(animationSet, dbrecord::kAnimationSetLibraries, dbrecord::kAnimationSetLibrarySize);
    for (int32_t i = 0; i < libraries.size(); ++i) {
        const SResRecord entry = libraries[i];
        if (!entry) break; // a count past the image
        const char* url = entry.text(dbrecord::kAnimationSetLibraryUrl);
        if (url) set->addAnimationLibrary((folder + url).c_str());
    }
    set->build();
    return set;
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::getLightForParameter(const CColladaDatabase&,
                                                                              const char* reference) {
    CResFileManager* manager = CResFileManager::getInstance();
    CDeviceStub* device = manager ? manager->getDevice() : nullptr;
    scene::CSceneManager* scene = device ? device->getSceneManager() : nullptr;
    if (!scene || !reference) return nullptr;
    const char* hash = std::strchr(reference, '#');
    boost::intrusive_ptr<scene::ISceneNode> node = scene->getSceneNodeFromName(hash ? hash + 1 : reference);
    return node && node->getType() == scene::ESNT_LIGHT ? node : nullptr;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::getLightForGlobalParameter(const CColladaDatabase& database, const char* reference) {
    return getLightForParameter(database, reference);
}

} // namespace collada
} // namespace lumora
