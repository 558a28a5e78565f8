/*
 * Supplies the hooks through which a scene being built gets its texture filtering, buffer flags
 * and node classes. The sampler hooks adjust the state they are handed, the flag hooks return 0,
 * and the create hooks return a new node in a smart pointer. That pointer is empty when a plain or
 * skinned mesh node is asked for without a suitable mesh. Mesh and modular nodes share one
 * template for their starting placement.
 */
#include "engine/scene/GameColladaFactories.h"

#include "core/memory/GameNew.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "engine/scene/LayeredModularSkinnedMeshSceneNode.h"
#include "engine/scene/LayeredParticleSystemSceneNode.h"
#include "engine/scene/LayeredSkinnedMeshSceneNode.h"
#include "engine/scene/ShadowSceneNode.h"
#include "engine/scene/SimpleColladaFactory.h"

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::IMesh;
using lumora::collada::SResRecord;
using lumora::collada::SSamplerState;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr int32_t kNoNodeId = -1;

// A node of the class at the origin, unrotated, scale 1, with or without a mesh, as the engine makes its
// modular nodes.
template <typename Node> NodePtr makeModularNode(const boost::intrusive_ptr<IMesh>& mesh) {
    return GAME_NEW Node(mesh, nullptr, kNoNodeId, lumora::core::vector3df(0.0f, 0.0f, 0.0f),
                         lumora::core::quaternion(), lumora::core::vector3df(1.0f, 1.0f, 1.0f));
}

// A mesh node of the class at the origin, unrotated, scale 1, as the engine makes its own.
template <typename Node> NodePtr makeMeshNode(const boost::intrusive_ptr<IMesh>& mesh) {
    // A plain mesh node is refused without a mesh; this test is the only difference from
    // makeModularNode.
    if (!mesh) return nullptr;
    return makeModularNode<Node>(mesh);
}

} // namespace

void FilteringColladaFactory::adjustSamplerState(const CColladaDatabase&, lumora::video::ITexture*,
                                                 SSamplerState& state) {
    UseTrilinearFiltering(state);
}

int32_t FilteringColladaFactory::getGeometryBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return 0;
}

void LayeredColladaFactory::adjustSamplerState(const CColladaDatabase&, lumora::video::ITexture*,
                                               SSamplerState& state) {
    UseTrilinearFiltering(state);
}

int32_t LayeredColladaFactory::getGeometryBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return 0;
}

NodePtr LayeredColladaFactory::createMeshSceneNode(const CColladaDatabase&,
                                                   const boost::intrusive_ptr<IMesh>& mesh,
                                                   const SResRecord&) {
    return makeMeshNode<LayeredMeshSceneNode>(mesh);
}

NodePtr LayeredColladaFactory::createSkinnedMeshSceneNode(const CColladaDatabase&,
                                                          const boost::intrusive_ptr<IMesh>& mesh,
                                                          const SResRecord&) {
    // The cast yields null both for a missing mesh and for one of another class, so the single
    // test below covers the two cases. The smart pointer takes a reference of its own to the mesh.
    const boost::intrusive_ptr<lumora::collada::CSkinnedMesh> skinned =
        dynamic_cast<lumora::collada::CSkinnedMesh*>(mesh.get());
    if (!skinned) return nullptr;
    return GAME_NEW LayeredSkinnedMeshSceneNode(skinned);
}

NodePtr LayeredColladaFactory::createModularSkinnedMeshSceneNode(const CColladaDatabase&,
                                                                 const boost::intrusive_ptr<IMesh>& mesh,
                                                                 const SResRecord&) {
    // No mesh test here: an empty pointer still gives a node, one without a mesh.
    return makeModularNode<LayeredModularSkinnedMeshSceneNode>(mesh);
}

NodePtr LayeredColladaFactory::createParticleSystemSceneNode(const CColladaDatabase& database,
                                                             lumora::video::IVideoDriver* driver,
                                                             const SResRecord& emitter,
                                                             const SResRecord& instanceData,
                                                             lumora::collada::CRootSceneNode* root) {
    // The smart pointer holds the node before it is configured, so the node has an owner during
    // the call below and is released if that call throws.
    const boost::intrusive_ptr<LayeredParticleSystemSceneNode> node =
        GAME_NEW LayeredParticleSystemSceneNode(database, emitter, instanceData, root);
    // The driver reaches the node only in this step, since the constructor is not given it.
    configureParticleSystemSceneNode(*node, database, driver, emitter, root);
    return node;
}

NodePtr ModularColladaFactory::createModularSkinnedMeshSceneNode(const CColladaDatabase&,
                                                                 const boost::intrusive_ptr<IMesh>& mesh,
                                                                 const SResRecord&) {
    // The same node class as the layered factory's, so a layer can be put on these nodes after
    // loading; other kinds of node stay with the base class.
    return makeModularNode<LayeredModularSkinnedMeshSceneNode>(mesh);
}

void ModularColladaFactory::adjustSamplerState(const CColladaDatabase&, lumora::video::ITexture*,
                                               SSamplerState& state) {
    UseTrilinearFiltering(state);
}

void PickupColladaFactory::adjustSamplerState(const CColladaDatabase&, lumora::video::ITexture*,
                                              SSamplerState& state) {
    UseTrilinearFiltering(state);
}

NodePtr PickupColladaFactory::createMeshSceneNode(const CColladaDatabase&,
                                                  const boost::intrusive_ptr<IMesh>& mesh,
                                                  const SResRecord&) {
    // Through makeMeshNode, so a missing mesh gives an empty pointer and not a ShadowSceneNode
    // without one.
    return makeMeshNode<ShadowSceneNode>(mesh);
}
