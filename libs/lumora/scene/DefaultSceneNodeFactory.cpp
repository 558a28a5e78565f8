/*
 * Turns a type code or a type name into a new scene node and, if a parent is given, attaches it
 * there. The name overload looks the code up in types_ and forwards to the code overload, which
 * lets makeNode build the node. The table serves names and queries only; makeNode has its own
 * chain of codes, so a new kind needs an entry in both.
 */
#include "lumora/scene/DefaultSceneNodeFactory.h"

#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "lumora/scene/SkyBoxSceneNode.h"
#include "lumora/scene/StaticMeshSceneNode.h"
#include "lumora/scene/TerrainSceneNode.h"

#include <cstring>

namespace lumora {
namespace scene {
namespace {

// "Position", "TexCoord0", "Normal" and "Color0".
constexpr uint32_t kShapeAttributes = 0x30003;
constexpr uint32_t kTerrainAttributes = 4; // "TexCoord1"; the position is always there

const core::vector3df kOrigin(0.0f, 0.0f, 0.0f);
const core::vector3df kUnitScale(1.0f, 1.0f, 1.0f);

// The mesh may be null, as for ESNT_MESH, which gives a node that has no mesh yet.
boost::intrusive_ptr<ISceneNode> meshNode(const boost::intrusive_ptr<IMesh>& mesh) {
    return new CStaticMeshSceneNode(mesh, 0, kOrigin, core::quaternion(), kUnitScale);
}

} // namespace

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(CSceneManager* manager,
                                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem)
    : types_{{makeTypeCode("cube"), "cube"},
             {makeTypeCode("sphr"), "sphere"},
             {makeTypeCode("text"), "text"},
             {ESNT_TERRAIN, "terrain"},
             {ESNT_SKY_BOX, "skyBox"},
             {makeTypeCode("shdw"), "shadowVolume"},
             {ESNT_MESH, "mesh"},
             {ESNT_LIGHT, "light"},
             {ESNT_EMPTY, "empty"},
             {ESNT_CAMERA, "camera"},
             {makeTypeCode("bill"), "billBoard"}},
      manager_(manager), fileSystem_(fileSystem) {}

boost::intrusive_ptr<ISceneNode> CDefaultSceneNodeFactory::makeNode(uint32_t typeCode) {
    // Without a manager there is no driver either, and the shapes at the end cannot be made.
    video::IVideoDriver* driver = manager_ ? manager_->getVideoDriver() : nullptr;
    if (typeCode == ESNT_EMPTY) return new CEmptySceneNode(0);
    if (typeCode == ESNT_CAMERA) {
        // Held in a counted pointer before the manager sees it, so the camera has an owner
        // throughout. It looks from the origin along +Z.
        boost::intrusive_ptr<CCameraSceneNode> camera(
            new CCameraSceneNode(-1, kOrigin, core::vector3df(0.0f, 0.0f, 100.0f), false));
        // Takes place even when the caller gives no parent to attach the camera to.
        if (manager_) manager_->setActiveCamera(camera);
        return camera;
    }
    if (typeCode == ESNT_SKY_BOX)
        return new CSkyBoxSceneNode(driver, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    if (typeCode == ESNT_MESH) return meshNode(nullptr);
    if (typeCode == ESNT_LIGHT) return new CLightSceneNode();
    if (typeCode == ESNT_TERRAIN)
        return new CTerrainSceneNode(fileSystem_, -1, kTerrainAttributes, 17, 17, kOrigin, core::quaternion(),
                                     kUnitScale);
    // The shapes need a driver for their buffers.
    if (!driver) return nullptr;
    if (typeCode == makeTypeCode("cube"))
        return meshNode(buildCubeMesh(kShapeAttributes, *driver, 1.0f, video::EBU_NONE));
    if (typeCode == makeTypeCode("sphr"))
        return meshNode(buildSphereMesh(kShapeAttributes, *driver, 5.0f, 16, 16, video::EBU_NONE));
    // Codes that types_ lists but no branch handles, such as that of "text", end here.
    return nullptr;
}

boost::intrusive_ptr<ISceneNode> CDefaultSceneNodeFactory::addSceneNode(uint32_t typeCode,
                                                                        ISceneNode* parent) {
    boost::intrusive_ptr<ISceneNode> node = makeNode(typeCode);
    // A kind that cannot be made leaves the parent untouched. Without a parent the node comes back
    // unattached, and the returned pointer is what keeps it alive.
    if (node && parent) parent->addChild(node);
    return node;
}

boost::intrusive_ptr<ISceneNode> CDefaultSceneNodeFactory::addSceneNode(const char* typeName,
                                                                        ISceneNode* parent) {
    uint32_t code = ESNT_UNKNOWN;
    for (const SSceneNodeTypePair& type : types_) {
        // The null test comes first because a std::string must not be compared with a null
        // pointer. A null name thus ends like an unknown one, with ESNT_UNKNOWN.
        if (typeName && type.name == typeName) {
            code = type.code;
            break;
        }
    }
    return addSceneNode(code, parent);
}

uint32_t CDefaultSceneNodeFactory::getTypeCode(uint32_t index) const {
    // The table has 11 entries, so indices 0 to 10 are valid.
    return index < types_.size() ? types_[index].code : ESNT_UNKNOWN;
}

const char* CDefaultSceneNodeFactory::getTypeName(uint32_t index) const {
    // The pointer leads into types_, which is not changed after construction, so it stays valid as
    // long as the factory lives.
    return index < types_.size() ? types_[index].name.c_str() : nullptr;
}

const char* CDefaultSceneNodeFactory::getTypeNameOfCode(uint32_t typeCode) const {
    for (const SSceneNodeTypePair& type : types_)
        if (type.code == typeCode) return type.name.c_str();
    return nullptr;
}

} // namespace scene
} // namespace lumora
