/*
 * Turns database records into scene objects such as lights, cameras, meshes, textures, LOD
 * selectors and animation sets. Some creation methods hand the record and database to the new
 * object's constructor, while lights and LOD selectors have their fields translated here. Small
 * query methods answer with fixed buffer settings, policies and flags, and the mesh and texture
 * methods consult them while building. Registering meshes, cameras and lights with the root node
 * is left to the CColladaDatabase methods that call in. Null is the usual answer when a record
 * cannot be used.
 */
#include "lumora/collada/ColladaFactory.h"

#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/BillboardSceneNode.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaMesh.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/LightSceneNode.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/ModularSkinnedMesh.h"
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"
#include "lumora/collada/MorphingMesh.h"
#include "lumora/collada/OrientedCameraSceneNode.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SkinnedMesh.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/DistanceLODSelector.h"
#include "lumora/scene/ProjectedAreaLODSelector.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/fs/Path.h"

#include <cstring>
#include <vector>

namespace lumora {
namespace collada {
using namespace dbrecord;

namespace {

// Database light kinds.
enum EDatabaseLightKind : uint32_t { EDLK_AMBIENT = 0, EDLK_DIRECTIONAL = 1, EDLK_POINT = 2, EDLK_SPOT = 3 };

// Database selector kinds.
enum ELODSelectorKind : uint32_t { ELSK_DISTANCE = 0, ELSK_PROJECTED_AREA = 1 };

// Scales a colour byte to the range 0 to 1: 0 stays 0, 51 becomes 0.2 and 255 becomes 1.
constexpr float kByteToUnit = 1.0f / 255.0f;
// Size of one float in the LOD arrays. It serves both as the step between elements, so element 3
// starts at byte 12, and as the divisor that turns remaining bytes into an element count.
constexpr uint32_t kWordBytes = 4;
// Passed as the id of nodes that are created here without one of their own.
constexpr int32_t kNoNodeId = -1;
constexpr int32_t kGrowingModularBuffers = -1; // merged buffers of modular meshes only grow
constexpr uint32_t kDefaultBindArgument = 6;
constexpr uint32_t kDefaultBufferCount = 2;
constexpr int32_t kDefaultBufferFlag = 1;
// Vertex and index buffers share this value, so changing it alters both kinds of buffer in the
// meshes that createMesh builds.
const scene::SBufferSettings kDefaultBufferSettings = {video::EBU_NONE, false, kDefaultBindArgument};
// Returned by the geometry, modular skin, particle and skinned mesh policy methods alike. To
// change one kind of buffer, change its method and not this constant.
constexpr SBufferPolicy kDefaultBufferPolicy = {video::EBU_STREAM, kDefaultBufferCount, false};

// Brings the path to its normalized form before asking the texture manager for it. The driver
// comes by reference, so the caller must have ruled out null, while the name may be null.
boost::intrusive_ptr<video::ITexture> textureAt(video::IVideoDriver& driver, const std::string& path,
                                                const char* name) {
    char normalized[twf::kMaxPath];
    twf::normalizePath(normalized, sizeof(normalized), path.c_str());
    return driver.getTextureManager().getTexture(normalized, name);
}

} // namespace

CColladaFactory& CColladaFactory::getDefault() {
    // Constructed on the first call and kept until the program ends. Callers get a reference to
    // the one shared instance and must not delete it.
    static CColladaFactory factory;
    return factory;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createLightSceneNode(const CColladaDatabase& database, const SResRecord& light) {
    if (!light) return nullptr;
    boost::intrusive_ptr<CLightSceneNode> node(new CLightSceneNode(database, light));
    video::CLight& data = node->getLightData();
    // The colour is four consecutive bytes, passed on in stored order, each scaled to the range 0
    // to 1.
    const video::SColorf colour(light.u8(kLightColor) * kByteToUnit, light.u8(kLightColor + 1) * kByteToUnit,
                                light.u8(kLightColor + 2) * kByteToUnit,
                                light.u8(kLightColor + 3) * kByteToUnit);
    const video::SColorf none(0.0f, 0.0f, 0.0f, 0.0f);
    // The kind decides which colour slots are filled and which extra fields are read. Fields that
    // a case leaves alone keep the values the node was constructed with.
    switch (light.u32(kLightKind)) {
    case EDLK_AMBIENT:
        data.Type = video::ELK_AMBIENT;
        // An ambient light puts its colour in the ambient slot only. Diffuse and specular are
        // zeroed so that it adds no directed light.
        data.AmbientColor = colour;
        data.DiffuseColor = none;
        data.SpecularColor = none;
        break;
    case EDLK_DIRECTIONAL:
        data.Type = video::ELK_DIRECTIONAL;
        data.DiffuseColor = data.SpecularColor = colour;
        // Directional and point lights read their radius from the same field.
        data.Radius = light.f32(kLightFirstExtra);
        break;
    case EDLK_POINT:
        data.Type = video::ELK_POINT;
        data.DiffuseColor = data.SpecularColor = colour;
        data.Radius = light.f32(kLightFirstExtra);
        // Three floats stored one after another, 4 bytes apart.
        data.Attenuation.set(light.f32(kLightAttenuation), light.f32(kLightAttenuation + 4),
                             light.f32(kLightAttenuation + 8));
        break;
    // Takes spot lights and also any kind value that is not listed, so an unknown kind still
    // produces a light. Radius and attenuation are not read in this case.
    default:
        data.Type = video::ELK_SPOT;
        data.DiffuseColor = data.SpecularColor = colour;
        break;
    }
    // The cone angles and falloff are copied for every kind, not only for spot lights.
    data.InnerConeAngle = light.f32(kLightInnerCone);
    data.OuterConeAngle = light.f32(kLightOuterCone);
    data.falloff() = light.f32(kLightFalloff);
    // The shadow bit is set or cleared explicitly, so the result does not depend on the flags the
    // light started with. The cast is there because ~ widens its operand to int.
    if (light.u32(kLightShadows) != 0)
        data.Flags |= video::CLight::ELF_CASTS_SHADOWS;
    else
        data.Flags &= static_cast<uint8_t>(~video::CLight::ELF_CASTS_SHADOWS);
    return node;
}

bool CColladaFactory::useImageIdAsTextureName(const CColladaDatabase&, const SResRecord&) {
    // With false, createTexture passes a null name and the image's id is not used.
    return false;
}

// Tries two places in order: beside the database's resource file, then the path as the image gives
// it. For a resource in "models" and an image file "wood.png", that is "models/wood.png" and then
// "wood.png". Null comes back without a driver or file text, or when both tries fail.
boost::intrusive_ptr<video::ITexture> CColladaFactory::createTexture(const CColladaDatabase& database,
                                                                     video::IVideoDriver* driver,
                                                                     const SResRecord& image) {
    const char* file = image.text(dbrecord::kImageFile);
    if (!driver || !file) return nullptr;
    const char* name = useImageIdAsTextureName(database, image) ? image.text(dbrecord::kId) : nullptr;
    CDeviceStub* device = driver->getDevice();
    io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
    // Without a file system or a resource file there is no folder to look beside, so only the
    // plain path is tried.
    if (fileSystem && database.getResFile()) {
        const std::string beside = fileSystem->getFileDir(database.getResFile()->getName()) + "/" + file;
        if (boost::intrusive_ptr<video::ITexture> texture = textureAt(*driver, beside, name)) return texture;
    }
    return textureAt(*driver, file, name);
}

boost::intrusive_ptr<IMesh> CColladaFactory::createMesh(const CColladaDatabase& database,
                                                        video::IVideoDriver* driver,
                                                        const SResRecord& geometry) {
    if (!geometry) return nullptr;
    // The buffer settings and the sharing flag come from the query methods below, so a change
    // there reaches the mesh. The raw pointer becomes an intrusive_ptr on return, which takes the
    // reference that keeps the mesh alive.
    return new CMesh(database, driver, geometry, getVertexBufferSettings(database, geometry),
                     getIndexBufferSettings(database, geometry), isMeshBufferShared(database, geometry), 0);
}

boost::intrusive_ptr<IMesh> CColladaFactory::createMorphingMesh(const CColladaDatabase& database,
                                                                video::IVideoDriver* driver,
                                                                const SResRecord& controller,
                                                                CRootSceneNode* root) {
    if (!controller) return nullptr;
    // The root is only passed to the mesh here. CColladaDatabase::constructController adds the
    // finished mesh to it.
    return new CMorphingMesh(database, driver, controller, root);
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createSceneNode(const CColladaDatabase& database,
                                                                         const SResRecord& node) {
    // The record is not tested first, unlike in the light and mesh methods, so the caller should
    // pass a valid one.
    return new CSceneNode(database, node, kNoNodeId);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createBillboardSceneNode(const CColladaDatabase& database, const SResRecord& node) {
    return new CBillboardSceneNode(database, node, kNoNodeId);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createMeshSceneNode(const CColladaDatabase&, const boost::intrusive_ptr<IMesh>& mesh,
                                     const SResRecord&) {
    // A controller that built no mesh still shows as an empty mesh node.
    return new CMeshSceneNode(mesh, nullptr, kNoNodeId, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                              core::vector3df(1.0f, 1.0f, 1.0f));
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createSkinnedMeshSceneNode(const CColladaDatabase&, const boost::intrusive_ptr<IMesh>& mesh,
                                            const SResRecord&) {
    // The cast gives null for a null mesh and for a mesh of another class, and in both cases no
    // node is made. createMeshSceneNode, by contrast, accepts a null mesh.
    const boost::intrusive_ptr<CSkinnedMesh> skinned = dynamic_cast<CSkinnedMesh*>(mesh.get());
    if (!skinned) return nullptr;
    return new CSkinnedMeshSceneNode(skinned);
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createModularSkinnedMeshSceneNode(
    const CColladaDatabase&, const boost::intrusive_ptr<IMesh>& mesh, const SResRecord&) {
    // The mesh is passed on without a check of its class, and the record is not read: the node
    // starts with a zero vector, a default quaternion and a unit vector.
    return new CModularSkinnedMeshSceneNode(mesh, nullptr, kNoNodeId, core::vector3df(0.0f, 0.0f, 0.0f),
                                            core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f));
}

boost::intrusive_ptr<CRootSceneNode> CColladaFactory::createRootSceneNode(const CColladaDatabase& database) {
    // The root makes the scene's materials from its database.
    return new CRootSceneNode(database, kNoNodeId);
}

boost::intrusive_ptr<IMesh> CColladaFactory::createModularSkinnedMesh(const CColladaDatabase& database,
                                                                      const SResRecord& controller,
                                                                      CRootSceneNode* root) {
    if (!controller) return nullptr;
    // The flag method returns an integer, and any nonzero value counts as true.
    return new CModularSkinnedMesh(database, controller, root, kGrowingModularBuffers,
                                   getModularSkinBufferFlag(database, controller) != 0,
                                   getModularSkinBufferPolicy(database, controller));
}

// Hardware skinning is allowed: a material whose shader skins takes the shader technique.
boost::intrusive_ptr<IMesh> CColladaFactory::createSkinnedMesh(const CColladaDatabase& database,
                                                               video::IVideoDriver* driver,
                                                               const SResRecord& controller,
                                                               CRootSceneNode*) {
    // Neither the controller nor the driver is tested here, so both reach CSkinnedMesh::create as
    // given. The root is not used.
    return CSkinnedMesh::create(database, driver, controller);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createCameraSceneNode(const CColladaDatabase& database, const SResRecord& camera) {
    // A camera without a description gives no node, and constructCamera then registers nothing.
    const SCameraDescription* description = database.getCameraDescription(camera);
    if (!description) return nullptr;
    return new COrientedCameraSceneNode(database, description);
}

// Builds a selector from the controller's description. Thresholds lie between neighbouring levels,
// so 4 levels need 3 thresholds and 3 hysteresis values, while 1 level needs none and skips the
// length test.
boost::intrusive_ptr<scene::ILODSelector>
CColladaFactory::createLODSelector(const CColladaDatabase&, const SResRecord& controller, CRootSceneNode*) {
    const SResRecord description = controller.ref(kControllerData);
    const int32_t levels = description.i32(kLODLevelCount);
    // Must come before the subtraction: with 0 levels, levels - 1 converted to unsigned would be
    // 4294967295.
    if (levels < 1) return nullptr;
    const auto count = static_cast<uint32_t>(levels - 1);
    const SResRecord thresholdData = description.ref(kLODThresholds);
    // The length test divides the remaining bytes by 4 instead of multiplying the count: 12 bytes
    // hold 3 values. In 32 bits a count of 1073741824 times 4 would wrap to 0 and pass.
    const SResRecord hysteresisData = description.ref(kLODHysteresis);
    // Arrays shorter than the levels say are no selector.
    if (count > 0 &&
        (count > thresholdData.room() / kWordBytes || count > hysteresisData.room() / kWordBytes))
        return nullptr;
    // Memory is reserved only after the length test, so the size of these vectors is bounded by
    // the data that is really there.
    std::vector<float> thresholds(count);
    std::vector<float> hysteresis(count);
    for (uint32_t i = 0; i < count; ++i) {
        thresholds[i] = thresholdData.f32(i * kWordBytes);
        hysteresis[i] = hysteresisData.f32(i * kWordBytes);
    }
    // The selector receives pointers into the two local vectors, which are gone after the return,
    // so its constructor has to copy the values. An unknown kind gives null.
    switch (description.u32(kLODSelectorKind)) {
    case ELSK_DISTANCE:
        return new scene::CDistanceLODSelector(thresholds.data(), hysteresis.data(), count);
    case ELSK_PROJECTED_AREA:
        return new scene::CProjectedAreaLODSelector(thresholds.data(), hysteresis.data(), count);
    default:
        return nullptr;
    }
}

boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::createQuadSceneNode(const CColladaDatabase&,
                                                                             video::IVideoDriver*,
                                                                             const SResRecord&,
                                                                             CRootSceneNode*) {
    // Makes no node for any quad, and CColladaDatabase::constructQuadNode passes this null on to
    // its caller.
    return nullptr;
}

boost::intrusive_ptr<CAnimationSet> CColladaFactory::createAnimationSet(const CColladaDatabase& database,
                                                                        const SResRecord& animationSet) {
    boost::intrusive_ptr<CAnimationSet> set(new CAnimationSet());
    // The folder keeps its last separator: "data/anim/walk.bin" gives "data/anim/". If there is no
    // separator, find_last_of returns npos, and adding 1 wraps to 0, so the folder is empty.
    const std::string fileName = database.getFileName();
    // Without a folder the libraries go by their bare names.
    const std::string folder = fileName.substr(0, fileName.find_last_of("/\\") + 1);
    const SResList libraries =
        SResList::of(animationSet, dbrecord::kAnimationSetLibraries, dbrecord::kAnimationSetLibrarySize);
    for (int32_t i = 0; i < libraries.size(); ++i) {
        const SResRecord entry = libraries[i];
        if (!entry) break; // a count past the image
        const char* url = entry.text(dbrecord::kAnimationSetLibraryUrl);
        // An entry without a url is skipped and the loop goes on, whereas an invalid entry above
        // ends it.
        if (url) set->addAnimationLibrary((folder + url).c_str());
    }
    // Runs once, after the libraries have been added. A record with no libraries still gives a
    // built set and not null.
    set->build();
    return set;
}

scene::SBufferSettings CColladaFactory::getVertexBufferSettings(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferSettings;
}

scene::SBufferSettings CColladaFactory::getIndexBufferSettings(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferSettings;
}

SBufferPolicy CColladaFactory::getGeometryBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferPolicy;
}

SBufferPolicy CColladaFactory::getModularSkinBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferPolicy;
}

SBufferPolicy CColladaFactory::getParticleBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferPolicy;
}

SBufferPolicy CColladaFactory::getSkinnedMeshBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferPolicy;
}

bool CColladaFactory::isMeshBufferShared(const CColladaDatabase&, const SResRecord&) {
    // createMesh hands this answer to the CMesh constructor.
    return true;
}

int32_t CColladaFactory::getGeometryBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferFlag;
}

int32_t CColladaFactory::getModularSkinBufferFlag(const CColladaDatabase&, const SResRecord&) {
    // createModularSkinnedMesh compares this with 0, so the default of 1 reaches the mesh as true.
    return kDefaultBufferFlag;
}

int32_t CColladaFactory::getParticleBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return kDefaultBufferFlag;
}

// Finds a light in the running scene by name. The scene is reached through the CResFileManager
// instance and not through the database, so without a manager, device or scene manager the answer
// is null.
boost::intrusive_ptr<scene::ISceneNode> CColladaFactory::getLightForParameter(const CColladaDatabase&,
                                                                              const char* reference) {
    CResFileManager* manager = CResFileManager::getInstance();
    CDeviceStub* device = manager ? manager->getDevice() : nullptr;
    scene::CSceneManager* scene = device ? device->getSceneManager() : nullptr;
    if (!scene || !reference) return nullptr;
    // The name is what follows the first '#': "level#lamp" gives "lamp", and "lamp" without a '#'
    // is used whole.
    const char* hash = std::strchr(reference, '#');
    boost::intrusive_ptr<scene::ISceneNode> node = scene->getSceneNodeFromName(hash ? hash + 1 : reference);
    // A node that has the right name but is not a light is treated as not found.
    return node && node->getType() == scene::ESNT_LIGHT ? node : nullptr;
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::getLightForGlobalParameter(const CColladaDatabase& database, const char* reference) {
    // Global parameters follow the same lookup, so a change to getLightForParameter affects both.
    return getLightForParameter(database, reference);
}

} // namespace collada
} // namespace lumora
