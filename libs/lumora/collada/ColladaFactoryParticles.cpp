/*
 * Builds particle system nodes and the gravity, wind, deflector and vortex force nodes from their
 * records. A particle node is constructed first and then configured by its emitter kind, which
 * decides the vertex attribute mask and whether a mesh buffer serves as geometry. Only after the
 * node is initialized are billboards aligned, because the alignment is written into its particle
 * system.
 */
#include "lumora/collada/ColladaFactory.h"

#include "lumora/collada/ForceSceneNode.h"
#include "lumora/collada/Mesh.h"
#include "lumora/collada/ParticleSystemSceneNode.h"

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kRenderDescription = 0x30;
// Render description of billboards: alignment kind, custom axes in node space, axis presence, axes.
constexpr uint32_t kAlignment = 0x00;
constexpr uint32_t kAxesInNodeSpace = 0x01;
constexpr uint32_t kHasAxis = 0x02;
constexpr uint32_t kAxes = 0x04;
constexpr uint32_t kAxisSize = 12;
// Render description of mesh emitters: the instance record of the mesh.
constexpr uint32_t kMeshInstance = 0x38;

// The second mask is the first plus the bit 0x10000.
constexpr uint32_t kBillboardMask = 0x20003;
constexpr uint32_t kBillboardWithNormalsMask = 0x30003;

// Kinds outside this list, such as 2, get the plain billboard mask and no alignment.
enum EEmitterKind : uint8_t { EEK_BILLBOARD = 0, EEK_MESH = 1, EEK_BILLBOARD_WITH_NORMALS = 3 };
enum EAlignment : uint8_t { EAL_DIRECTION = 1, EAL_VELOCITY = 2, EAL_CUSTOM_AXES = 3 };

core::vector3df readVector(const SResRecord& record, uint32_t offset) {
    return core::vector3df(record.f32(offset), record.f32(offset + 4), record.f32(offset + 8));
}

// The billboard alignment of the render description; none without one.
void alignBillboards(ps::CParticleSystem& system, const SResRecord& render) {
    switch (render.u8(kAlignment)) {
    case EAL_DIRECTION:
        system.setAlignToDirection(true);
        return;
    case EAL_VELOCITY:
        system.setAlignToVelocity(true);
        return;
    case EAL_CUSTOM_AXES:
        // Each axis has its own presence byte and vector: axis 0 uses the byte at 0x02 and the
        // vector at 0x04, axis 1 the byte at 0x03 and the vector at 0x10. An axis whose byte is 0
        // is not set here.
        for (uint32_t axis = 0; axis < 2; ++axis)
            if (render.u8(kHasAxis + axis))
                system.setBillboardAxis(static_cast<int>(axis), readVector(render, kAxes + axis * kAxisSize));
        system.customAxesInNodeSpace = render.u8(kAxesInNodeSpace);
        return;
    default:
        return;
    }
}

} // namespace

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createParticleSystemSceneNode(const CColladaDatabase& database, video::IVideoDriver* driver,
                                               const SResRecord& emitter, const SResRecord& instanceData,
                                               CRootSceneNode* root) {
    boost::intrusive_ptr<CParticleSystemSceneNode> node(
        new CParticleSystemSceneNode(database, emitter, instanceData, root));
    configureParticleSystemSceneNode(*node, database, driver, emitter, root);
    return node;
}

// Needs no factory object, so a node constructed elsewhere can get the same setup. The node must
// already know its emitter kind.
void CColladaFactory::configureParticleSystemSceneNode(CParticleSystemSceneNode& node,
                                                       const CColladaDatabase& database,
                                                       video::IVideoDriver* driver, const SResRecord& emitter,
                                                       CRootSceneNode* root) {
    const uint8_t kind = node.getEmitterKind();
    const SResRecord render = emitter.ref(kRenderDescription);
    boost::intrusive_ptr<scene::CMeshBuffer> geometry;
    uint32_t mask = kind == EEK_BILLBOARD_WITH_NORMALS ? kBillboardWithNormalsMask : kBillboardMask;
    // A mesh emitter takes its attribute mask from the geometry itself, and only the mesh's first
    // buffer is used. If the instance, the mesh or its buffers are missing, the node is still
    // initialized, with null geometry and mask 0.
    if (kind == EEK_MESH) {
        const SResRecord instance = render.ref(kMeshInstance);
        const boost::intrusive_ptr<IMesh> mesh =
            instance ? database.constructGeometryInstance(driver, instance, root) : nullptr;
        geometry = mesh && mesh->getMeshBufferCount() > 0 ? mesh->getMeshBuffer(0) : nullptr;
        mask =
            geometry && geometry->getVertexStreams() ? geometry->getVertexStreams()->getAttributeMask() : 0;
    }
    node.initialize(driver, mask, geometry);
    // Mesh emitters have no billboards to align, and a node may still be without a particle system
    // after initialize, so both are checked.
    if ((kind == EEK_BILLBOARD || kind == EEK_BILLBOARD_WITH_NORMALS) && node.getParticleSystem())
        alignBillboards(*node.getParticleSystem(), render);
}

// As with the other force creators, the constructor gets the database and the record, and no setup
// step follows.
boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createGravityForceSceneNode(const CColladaDatabase& database, const SResRecord& force) {
    return new CGravitySceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createWindForceSceneNode(const CColladaDatabase& database, const SResRecord& force) {
    return new CWindSceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createDeflectorForceSceneNode(const CColladaDatabase& database, const SResRecord& force) {
    return new CDeflectorSceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CColladaFactory::createVortexForceSceneNode(const CColladaDatabase& database, const SResRecord& force) {
    return new CVortexSceneNode(database, force);
}

} // namespace collada
} // namespace lumora
