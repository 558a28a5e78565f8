/*
 * Passes each request straight on to the factory held in target_, so a derived class only has to
 * override what it wants to answer itself. Every method makes one call with the arguments in their
 * given order and hands back the result untouched; nothing is cached, checked or converted on the
 * way, and an exception from the target reaches the caller as it is. Once inside the target, the
 * calls it makes on itself dispatch on the target and not on this object, so an override in a
 * derived forwarder is seen only by callers that hold the forwarder.
 */
#include "lumora/collada/ForwardingColladaFactory.h"

#include "lumora/animation/AnimationSet.h"
#include "lumora/collada/AnimationPackage.h"
#include "lumora/collada/RootSceneNode.h"

namespace lumora {
namespace collada {

// The pointer comes back by value, so the caller receives the target's reference and this object
// keeps none. A null result passes through as null, here and in the other create methods.
boost::intrusive_ptr<scene::ISceneNodeAnimator>
CForwardingColladaFactory::createSceneNodeAnimator(const CColladaDatabase& database) {
    return target_.createSceneNodeAnimator(database);
}

// The database and the record go on by const reference, so the target reads the caller's own
// objects and forwarding makes no copy.
boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createLightSceneNode(const CColladaDatabase& database, const SResRecord& light) {
    return target_.createLightSceneNode(database, light);
}

// Overriding this alone does not change createTexture below: that request still runs in the
// target, which consults its own version of this question if it consults one at all.
bool CForwardingColladaFactory::useImageIdAsTextureName(const CColladaDatabase& database,
                                                        const SResRecord& image) {
    return target_.useImageIdAsTextureName(database, image);
}

// The driver is a borrowed raw pointer. It is handed on without a null test, so whatever the
// target requires of it is required of the caller here too.
boost::intrusive_ptr<video::ITexture>
CForwardingColladaFactory::createTexture(const CColladaDatabase& database, video::IVideoDriver* driver,
                                         const SResRecord& image) {
    return target_.createTexture(database, driver, image);
}

// The target works directly on the caller's list, which is neither cleared nor preset here.
// Returning a call is legal in a void method because the target's method is void as well.
void CForwardingColladaFactory::prepareEffectList(const CColladaDatabase& database, const SResRecord& effect,
                                                  SEffectList& list) {
    return target_.prepareEffectList(database, effect, list);
}

// Both names are plain C strings, so swapping them would still compile; keep effectId before
// externalFile. The result is a std::string by value and does not depend on this object's
// lifetime.
std::string CForwardingColladaFactory::getMaterialRendererName(const CColladaDatabase& database,
                                                               const char* effectId,
                                                               const char* externalFile) {
    return target_.getMaterialRendererName(database, effectId, externalFile);
}

// The state is changed in place. A derived factory that wants to refine the target's choice calls
// this version first and then edits the state; in the other order the target could overwrite its
// edits.
void CForwardingColladaFactory::adjustSamplerState(const CColladaDatabase& database, video::ITexture* texture,
                                                   SSamplerState& state) {
    return target_.adjustSamplerState(database, texture, state);
}

// The index is returned as the target gives it and is not compared with the length of
// techniqueNames here.
uint32_t CForwardingColladaFactory::getTechniqueIndex(const CColladaDatabase& database,
                                                      const SResRecord& effect,
                                                      const SResList& techniqueNames) {
    return target_.getTechniqueIndex(database, effect, techniqueNames);
}

// The effect and the profile share one type, so only their order tells them apart. The answer
// arrives in selection, since the method itself returns nothing.
void CForwardingColladaFactory::getTechniqueSelection(const CColladaDatabase& database,
                                                      const SResRecord& effect, const SResRecord& profile,
                                                      STechniqueSelection& selection) {
    return target_.getTechniqueSelection(database, effect, profile, selection);
}

// The root is passed as a raw pointer and no reference to it is taken here; the same holds for the
// other methods with a root parameter.
boost::intrusive_ptr<video::CMaterialRenderer> CForwardingColladaFactory::createMaterialRenderer(
    const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& effect,
    const char* effectId, const char* externalFile, CRootSceneNode* root) {
    return target_.createMaterialRenderer(database, driver, effect, effectId, externalFile, root);
}

// This and createMaterialInstance are forwarded separately. Overriding one leaves the other with
// the target, so a change meant for all materials has to cover both.
boost::intrusive_ptr<video::CMaterial>
CForwardingColladaFactory::createMaterial(const CColladaDatabase& database, video::IVideoDriver* driver,
                                          const SResRecord& material, CRootSceneNode* root) {
    return target_.createMaterial(database, driver, material, root);
}

// The renderer is passed as a const reference to the caller's intrusive_ptr, so forwarding it does
// not touch the reference count.
boost::intrusive_ptr<video::CMaterial> CForwardingColladaFactory::createMaterialInstance(
    const CColladaDatabase& database, video::IVideoDriver* driver,
    const boost::intrusive_ptr<video::CMaterialRenderer>& renderer, const SResRecord& material,
    CRootSceneNode* root) {
    return target_.createMaterialInstance(database, driver, renderer, material, root);
}

// Take care with the last two arguments when editing: uint32_t and bool convert to each other
// silently, so a swapped pair would compile and turn, for example, index 3 with force false into
// index 0 with force true.
boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CForwardingColladaFactory::createVertexAttributeMap(
    const CColladaDatabase& database, const SResRecord& binding, IMesh* mesh,
    const boost::intrusive_ptr<video::CMaterial>& material, uint32_t bufferIndex, bool force) {
    return target_.createVertexAttributeMap(database, binding, mesh, material, bufferIndex, force);
}

// Vertex and index settings are two independent requests on the same mesh record, so a derived
// factory can change one and leave the other to the target.
scene::SBufferSettings CForwardingColladaFactory::getVertexBufferSettings(const CColladaDatabase& database,
                                                                          const SResRecord& mesh) {
    return target_.getVertexBufferSettings(database, mesh);
}

scene::SBufferSettings CForwardingColladaFactory::getIndexBufferSettings(const CColladaDatabase& database,
                                                                         const SResRecord& mesh) {
    return target_.getIndexBufferSettings(database, mesh);
}

// The policy is returned by value, so a derived factory can take the target's answer, alter its
// copy and return that without affecting the target.
SBufferPolicy CForwardingColladaFactory::getGeometryBufferPolicy(const CColladaDatabase& database,
                                                                 const SResRecord& geometry) {
    return target_.getGeometryBufferPolicy(database, geometry);
}

SBufferPolicy CForwardingColladaFactory::getModularSkinBufferPolicy(const CColladaDatabase& database,
                                                                    const SResRecord& controller) {
    return target_.getModularSkinBufferPolicy(database, controller);
}

SBufferPolicy CForwardingColladaFactory::getParticleBufferPolicy(const CColladaDatabase& database,
                                                                 const SResRecord& emitter) {
    return target_.getParticleBufferPolicy(database, emitter);
}

SBufferPolicy CForwardingColladaFactory::getSkinnedMeshBufferPolicy(const CColladaDatabase& database,
                                                                    const SResRecord& controller) {
    return target_.getSkinnedMeshBufferPolicy(database, controller);
}

// The answer concerns the mesh record passed in and is asked of the target again on each call, so
// it may differ between calls if the target's does.
bool CForwardingColladaFactory::isMeshBufferShared(const CColladaDatabase& database, const SResRecord& mesh) {
    return target_.isMeshBufferShared(database, mesh);
}

// The flag is fetched by its own call and not worked out from getGeometryBufferPolicy, so
// overriding the policy leaves the flag as the target reports it.
int32_t CForwardingColladaFactory::getGeometryBufferFlag(const CColladaDatabase& database,
                                                         const SResRecord& geometry) {
    return target_.getGeometryBufferFlag(database, geometry);
}

int32_t CForwardingColladaFactory::getModularSkinBufferFlag(const CColladaDatabase& database,
                                                            const SResRecord& controller) {
    return target_.getModularSkinBufferFlag(database, controller);
}

int32_t CForwardingColladaFactory::getParticleBufferFlag(const CColladaDatabase& database,
                                                         const SResRecord& emitter) {
    return target_.getParticleBufferFlag(database, emitter);
}

// The mesh is built wholly by the target. If it asks for buffer settings or policies on itself
// while building, it gets its own answers and not those of a derived forwarder.
boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createMesh(const CColladaDatabase& database,
                                                                  video::IVideoDriver* driver,
                                                                  const SResRecord& geometry) {
    return target_.createMesh(database, driver, geometry);
}

boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createMorphingMesh(const CColladaDatabase& database,
                                                                          video::IVideoDriver* driver,
                                                                          const SResRecord& controller,
                                                                          CRootSceneNode* root) {
    return target_.createMorphingMesh(database, driver, controller, root);
}

// If the target goes on to make more specific nodes through its own methods, overrides of those
// methods in a derived forwarder are not reached from here.
boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createSceneNode(const CColladaDatabase& database, const SResRecord& node) {
    return target_.createSceneNode(database, node);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createBillboardSceneNode(const CColladaDatabase& database,
                                                    const SResRecord& node) {
    return target_.createBillboardSceneNode(database, node);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createCameraSceneNode(const CColladaDatabase& database, const SResRecord& camera) {
    return target_.createCameraSceneNode(database, camera);
}

// The caller keeps its reference to the mesh during the call; whether the node takes another is up
// to the target.
boost::intrusive_ptr<scene::ISceneNode> CForwardingColladaFactory::createMeshSceneNode(
    const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh, const SResRecord& owner) {
    return target_.createMeshSceneNode(database, mesh, owner);
}

boost::intrusive_ptr<scene::ISceneNode> CForwardingColladaFactory::createSkinnedMeshSceneNode(
    const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh, const SResRecord& owner) {
    return target_.createSkinnedMeshSceneNode(database, mesh, owner);
}

boost::intrusive_ptr<scene::ISceneNode> CForwardingColladaFactory::createModularSkinnedMeshSceneNode(
    const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh, const SResRecord& owner) {
    return target_.createModularSkinnedMeshSceneNode(database, mesh, owner);
}

// The result has the type that other requests take as their raw root argument, so the caller has
// to hold this pointer for as long as it passes the root on.
boost::intrusive_ptr<CRootSceneNode>
CForwardingColladaFactory::createRootSceneNode(const CColladaDatabase& database) {
    return target_.createRootSceneNode(database);
}

boost::intrusive_ptr<IMesh> CForwardingColladaFactory::createSkinnedMesh(const CColladaDatabase& database,
                                                                         video::IVideoDriver* driver,
                                                                         const SResRecord& controller,
                                                                         CRootSceneNode* root) {
    return target_.createSkinnedMesh(database, driver, controller, root);
}

boost::intrusive_ptr<scene::ILODSelector>
CForwardingColladaFactory::createLODSelector(const CColladaDatabase& database, const SResRecord& controller,
                                             CRootSceneNode* root) {
    return target_.createLODSelector(database, controller, root);
}

// Unlike createMesh, createMorphingMesh and createSkinnedMesh, this request carries no driver.
boost::intrusive_ptr<IMesh>
CForwardingColladaFactory::createModularSkinnedMesh(const CColladaDatabase& database,
                                                    const SResRecord& controller, CRootSceneNode* root) {
    return target_.createModularSkinnedMesh(database, controller, root);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createQuadSceneNode(const CColladaDatabase& database, video::IVideoDriver* driver,
                                               const SResRecord& quad, CRootSceneNode* root) {
    return target_.createQuadSceneNode(database, driver, quad, root);
}

boost::intrusive_ptr<CAnimationGraph>
CForwardingColladaFactory::createAnimationGraph(const CColladaDatabase& database, const SResRecord& graph) {
    return target_.createAnimationGraph(database, graph);
}

// The kind is passed on as a bare number with no range check, so its meaning is settled by the
// target.
boost::intrusive_ptr<scene::ISceneNodeAnimator>
CForwardingColladaFactory::createAnimator(const CColladaDatabase& database,
                                          const boost::intrusive_ptr<CAnimationSet>& set, uint32_t kind) {
    return target_.createAnimator(database, set, kind);
}

boost::intrusive_ptr<CAnimationSet>
CForwardingColladaFactory::createAnimationSet(const CColladaDatabase& database,
                                              const SResRecord& animationSet) {
    return target_.createAnimationSet(database, animationSet);
}

// The emitter and instanceData are both SResRecord, so the compiler would not notice them being
// exchanged.
boost::intrusive_ptr<scene::ISceneNode> CForwardingColladaFactory::createParticleSystemSceneNode(
    const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& emitter,
    const SResRecord& instanceData, CRootSceneNode* root) {
    return target_.createParticleSystemSceneNode(database, driver, emitter, instanceData, root);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createGravityForceSceneNode(const CColladaDatabase& database,
                                                       const SResRecord& force) {
    return target_.createGravityForceSceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createWindForceSceneNode(const CColladaDatabase& database,
                                                    const SResRecord& force) {
    return target_.createWindForceSceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createDeflectorForceSceneNode(const CColladaDatabase& database,
                                                         const SResRecord& force) {
    return target_.createDeflectorForceSceneNode(database, force);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::createVortexForceSceneNode(const CColladaDatabase& database,
                                                      const SResRecord& force) {
    return target_.createVortexForceSceneNode(database, force);
}

// The reference text goes on as a raw pointer; it is neither copied nor parsed here. This request
// and the global one below stay separate, with no fallback from one to the other.
boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::getLightForParameter(const CColladaDatabase& database, const char* reference) {
    return target_.getLightForParameter(database, reference);
}

boost::intrusive_ptr<scene::ISceneNode>
CForwardingColladaFactory::getLightForGlobalParameter(const CColladaDatabase& database,
                                                      const char* reference) {
    return target_.getLightForGlobalParameter(database, reference);
}

// Three records of one type are followed by two strings of one type, so the order of the arguments
// is the only guard against mixing effect, technique and pass, or vertex and fragment text. Both
// strings are the caller's own and are not emptied first.
void CForwardingColladaFactory::getShaderDefines(const CColladaDatabase& database, const SResRecord& effect,
                                                 const SResRecord& technique, const SResRecord& pass,
                                                 std::string& vertexDefines, std::string& fragmentDefines) {
    return target_.getShaderDefines(database, effect, technique, pass, vertexDefines, fragmentDefines);
}

// This request has no database argument, so the target has to answer from what it already knows.
bool CForwardingColladaFactory::isExternalSceneAnimated() {
    return target_.isExternalSceneAnimated();
}

boost::intrusive_ptr<CAnimationPackage>
CForwardingColladaFactory::createAnimationPackage(const CColladaDatabase& database,
                                                  const SResRecord& package) {
    return target_.createAnimationPackage(database, package);
}

// As with the other create methods, a failure the target reports by a null pointer or an exception
// is left for the caller to handle.
boost::intrusive_ptr<scene::CIKSolver>
CForwardingColladaFactory::createIKSolver(const CColladaDatabase& database, const SResRecord& description) {
    return target_.createIKSolver(database, description);
}

} // namespace collada
} // namespace lumora
