/*
 * Lets a factory be layered over another: callers hold it as a CColladaFactory, and a call to a
 * method declared here runs either a derived override or the forwarding version, which asks the
 * factory bound at construction. Layers can be stacked, because the target may itself be a
 * forwarder, and a request then travels inwards until some layer answers it. The only state added
 * is the reference to the target. A virtual method added to the base needs an override here as
 * well, or it will not reach the target.
 */
#pragma once

#include "lumora/collada/ColladaFactory.h"

namespace lumora {
namespace collada {

// A factory that hands every request to another factory; derived factories answer a few themselves.
// The other factory must outlive it. The four reserved hooks are not handed on: they keep the base's 0.
class CForwardingColladaFactory : public CColladaFactory {
public:
    // Taking a non-const reference rules out a null target and keeps a temporary factory from
    // being bound by accident. The constructor only stores the reference and calls nothing on the
    // target.
    explicit CForwardingColladaFactory(CColladaFactory& target) : target_(target) {}

    // Gives a derived class direct access to the wrapped factory, past any override in this
    // object. The method is const but the result is not, since constness of the forwarder does not
    // extend to the object its reference names.
    CColladaFactory& getTarget() const { return target_; }

    // The override keyword here and below makes the compiler reject a signature that no longer
    // matches the base. Without it, a mismatch would declare a new method, and calls through
    // CColladaFactory would miss it.
    boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createSceneNodeAnimator(const CColladaDatabase& database) override;
    boost::intrusive_ptr<scene::ISceneNode> createLightSceneNode(const CColladaDatabase& database,
                                                                 const SResRecord& light) override;
    // Even simple questions like this one are non-const, so they cannot be asked through a const
    // reference to the factory.
    bool useImageIdAsTextureName(const CColladaDatabase& database, const SResRecord& image) override;
    boost::intrusive_ptr<video::ITexture> createTexture(const CColladaDatabase& database,
                                                        video::IVideoDriver* driver,
                                                        const SResRecord& image) override;
    // Like the other void requests, this one answers through a non-const reference. An override
    // that does not call the forwarding version leaves out whatever the target would have written.
    void prepareEffectList(const CColladaDatabase& database, const SResRecord& effect,
                           SEffectList& list) override;
    // Receives the same effectId and externalFile as createMaterialRenderer, but the two are
    // separate requests: overriding one leaves the other answered by the target.
    std::string getMaterialRendererName(const CColladaDatabase& database, const char* effectId,
                                        const char* externalFile) override;
    void adjustSamplerState(const CColladaDatabase& database, video::ITexture* texture,
                            SSamplerState& state) override;
    // Answers with a number, whereas getTechniqueSelection fills a structure from an effect and a
    // profile. Neither forwarding version calls the other, so a derived factory that changes
    // technique choice should consider both.
    uint32_t getTechniqueIndex(const CColladaDatabase& database, const SResRecord& effect,
                               const SResList& techniqueNames) override;
    void getTechniqueSelection(const CColladaDatabase& database, const SResRecord& effect,
                               const SResRecord& profile, STechniqueSelection& selection) override;
    boost::intrusive_ptr<video::CMaterialRenderer>
    createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const SResRecord& effect, const char* effectId, const char* externalFile,
                           CRootSceneNode* root) override;
    boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase& database,
                                                          video::IVideoDriver* driver,
                                                          const SResRecord& material,
                                                          CRootSceneNode* root) override;
    // Differs from createMaterial in taking the renderer from the caller, so that renderer has to
    // be obtained before this call.
    boost::intrusive_ptr<video::CMaterial>
    createMaterialInstance(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                           const SResRecord& material, CRootSceneNode* root) override;
    // The mesh is a borrowed raw pointer while the material is a counted one; neither gains a
    // reference from being forwarded.
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    createVertexAttributeMap(const CColladaDatabase& database, const SResRecord& binding, IMesh* mesh,
                             const boost::intrusive_ptr<video::CMaterial>& material, uint32_t bufferIndex,
                             bool force) override;
    scene::SBufferSettings getVertexBufferSettings(const CColladaDatabase& database,
                                                   const SResRecord& mesh) override;
    scene::SBufferSettings getIndexBufferSettings(const CColladaDatabase& database,
                                                  const SResRecord& mesh) override;
    // The four policy requests differ in the kind of record they are given: a geometry, a
    // controller or an emitter. They share no common fallback here, so a rule meant for all
    // buffers needs four overrides.
    SBufferPolicy getGeometryBufferPolicy(const CColladaDatabase& database,
                                          const SResRecord& geometry) override;
    SBufferPolicy getModularSkinBufferPolicy(const CColladaDatabase& database,
                                             const SResRecord& controller) override;
    SBufferPolicy getParticleBufferPolicy(const CColladaDatabase& database,
                                          const SResRecord& emitter) override;
    SBufferPolicy getSkinnedMeshBufferPolicy(const CColladaDatabase& database,
                                             const SResRecord& controller) override;
    bool isMeshBufferShared(const CColladaDatabase& database, const SResRecord& mesh) override;
    // Flags can be asked for geometries, modular skins and particles; the policy for skinned
    // meshes has no matching flag request in this class.
    int32_t getGeometryBufferFlag(const CColladaDatabase& database, const SResRecord& geometry) override;
    int32_t getModularSkinBufferFlag(const CColladaDatabase& database, const SResRecord& controller) override;
    int32_t getParticleBufferFlag(const CColladaDatabase& database, const SResRecord& emitter) override;
    // Works from a geometry record alone, while the morphing and skinned versions work from a
    // controller record and also take the root node.
    boost::intrusive_ptr<IMesh> createMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                                           const SResRecord& geometry) override;
    boost::intrusive_ptr<IMesh> createMorphingMesh(const CColladaDatabase& database,
                                                   video::IVideoDriver* driver, const SResRecord& controller,
                                                   CRootSceneNode* root) override;
    boost::intrusive_ptr<scene::ISceneNode> createSceneNode(const CColladaDatabase& database,
                                                            const SResRecord& node) override;
    boost::intrusive_ptr<scene::ISceneNode> createBillboardSceneNode(const CColladaDatabase& database,
                                                                     const SResRecord& node) override;
    boost::intrusive_ptr<scene::ISceneNode> createCameraSceneNode(const CColladaDatabase& database,
                                                                  const SResRecord& camera) override;
    // Takes a finished mesh, so the mesh request comes first and its result is passed in here. The
    // owner record is a separate argument, because the mesh pointer alone does not carry it
    // through this interface.
    boost::intrusive_ptr<scene::ISceneNode> createMeshSceneNode(const CColladaDatabase& database,
                                                                const boost::intrusive_ptr<IMesh>& mesh,
                                                                const SResRecord& owner) override;
    // This method, the modular version and createMeshSceneNode have the same parameters and return
    // type. Calling the wrong one compiles, so the choice has to follow the kind of mesh that was
    // made.
    boost::intrusive_ptr<scene::ISceneNode>
    createSkinnedMeshSceneNode(const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh,
                               const SResRecord& owner) override;
    boost::intrusive_ptr<scene::ISceneNode>
    createModularSkinnedMeshSceneNode(const CColladaDatabase& database,
                                      const boost::intrusive_ptr<IMesh>& mesh,
                                      const SResRecord& owner) override;
    boost::intrusive_ptr<CRootSceneNode> createRootSceneNode(const CColladaDatabase& database) override;
    boost::intrusive_ptr<IMesh> createSkinnedMesh(const CColladaDatabase& database,
                                                  video::IVideoDriver* driver, const SResRecord& controller,
                                                  CRootSceneNode* root) override;
    // Takes a controller record and the root, like the skinned mesh requests, but returns a
    // selector and not a mesh.
    boost::intrusive_ptr<scene::ILODSelector> createLODSelector(const CColladaDatabase& database,
                                                                const SResRecord& controller,
                                                                CRootSceneNode* root) override;
    boost::intrusive_ptr<IMesh> createModularSkinnedMesh(const CColladaDatabase& database,
                                                         const SResRecord& controller,
                                                         CRootSceneNode* root) override;
    boost::intrusive_ptr<scene::ISceneNode> createQuadSceneNode(const CColladaDatabase& database,
                                                                video::IVideoDriver* driver,
                                                                const SResRecord& quad,
                                                                CRootSceneNode* root) override;
    // The set is the type that createAnimationSet returns, so a caller can make the set first and
    // pass it on. Overriding createAnimationSet therefore affects this request only through the
    // set the caller hands over.
    boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createAnimator(const CColladaDatabase& database, const boost::intrusive_ptr<CAnimationSet>& set,
                   uint32_t kind) override;
    boost::intrusive_ptr<CAnimationSet> createAnimationSet(const CColladaDatabase& database,
                                                           const SResRecord& animationSet) override;
    boost::intrusive_ptr<scene::ISceneNode> createParticleSystemSceneNode(const CColladaDatabase& database,
                                                                          video::IVideoDriver* driver,
                                                                          const SResRecord& emitter,
                                                                          const SResRecord& instanceData,
                                                                          CRootSceneNode* root) override;
    // The four force requests all return the general ISceneNode pointer, so the caller cannot tell
    // from the type which force it holds.
    boost::intrusive_ptr<scene::ISceneNode> createGravityForceSceneNode(const CColladaDatabase& database,
                                                                        const SResRecord& force) override;
    boost::intrusive_ptr<scene::ISceneNode> createWindForceSceneNode(const CColladaDatabase& database,
                                                                     const SResRecord& force) override;
    boost::intrusive_ptr<scene::ISceneNode> createDeflectorForceSceneNode(const CColladaDatabase& database,
                                                                          const SResRecord& force) override;
    boost::intrusive_ptr<scene::ISceneNode> createVortexForceSceneNode(const CColladaDatabase& database,
                                                                       const SResRecord& force) override;
    boost::intrusive_ptr<scene::ISceneNode> getLightForParameter(const CColladaDatabase& database,
                                                                 const char* reference) override;
    boost::intrusive_ptr<scene::ISceneNode> getLightForGlobalParameter(const CColladaDatabase& database,
                                                                       const char* reference) override;
    // To add defines to the target's, an override can call the forwarding version and then append
    // to the two strings.
    void getShaderDefines(const CColladaDatabase& database, const SResRecord& effect,
                          const SResRecord& technique, const SResRecord& pass, std::string& vertexDefines,
                          std::string& fragmentDefines) override;
    bool isExternalSceneAnimated() override;

    // The place of a declaration in this class has no effect on dispatch, because overrides are
    // matched to the base by signature.
    boost::intrusive_ptr<CAnimationGraph> createAnimationGraph(const CColladaDatabase& database,
                                                               const SResRecord& graph) override;
    boost::intrusive_ptr<CAnimationPackage> createAnimationPackage(const CColladaDatabase& database,
                                                                   const SResRecord& package) override;
    boost::intrusive_ptr<scene::CIKSolver> createIKSolver(const CColladaDatabase& database,
                                                          const SResRecord& description) override;

private:
    // Being a reference, it cannot be pointed at another factory later, and it also rules out
    // assigning one forwarder to another. Destroying the forwarder leaves the target untouched.
    CColladaFactory& target_;
};

} // namespace collada
} // namespace lumora
