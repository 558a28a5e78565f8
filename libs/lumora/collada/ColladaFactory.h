#pragma once

#include "lumora/collada/BufferPolicy.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/Mesh.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/scene/IKSolver.h"
#include "lumora/scene/ILODSelector.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CAnimationGraph;
class CAnimationPackage;
class CAnimationSet;
class CParticleSystemSceneNode;
class CRootSceneNode;
class IMesh;

// Sampler state of a texture parameter: wrap S, T, R and the two filters; 255 leaves that part as the
// texture has it.
struct SSamplerState {
    static constexpr uint32_t kAxes = 3;
    static constexpr uint32_t kKeep = 255;
    uint32_t wrap[kAxes] = {kKeep, kKeep, kKeep};
    uint32_t minFilter = kKeep;
    uint32_t magFilter = kKeep;
};

// The renderer techniques an effect gives under its technique map: their names (a copy of the map's
// first row, released through release) and, for each, the effect technique it is built from (one byte
// of the chosen row). A count of 0 means the effect has no technique map.
struct STechniqueSelection {
    const char** names = nullptr;
    void (*release)(void*) = nullptr;
    SResRecord row;
    uint32_t count = 0;
};

// One effect a renderer is built from, with the database that holds it.
struct SEffectListEntry {
    CColladaDatabase database;
    SResRecord effect;
};
using SEffectList = std::vector<SEffectListEntry, core::SProcessBufferAllocator<SEffectListEntry>>;

// Makes every engine object that a scene database builds from its records, and answers the policy
// questions of the building (which technique of an effect, which buffer usage of a mesh). Each
// operation may be replaced by a derived factory (the game's); the defaults build what the engine has,
// and answer no object for the kinds whose classes the engine does not carry. The factory has no state.
class CColladaFactory {
public:
    CColladaFactory() = default;
    virtual ~CColladaFactory() = default;
    CColladaFactory(const CColladaFactory&) = delete;
    CColladaFactory& operator=(const CColladaFactory&) = delete;

    // The factory databases use when given none.
    static CColladaFactory& getDefault();

    virtual int reservedHook2() { return 0; }
    virtual boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createSceneNodeAnimator(const CColladaDatabase& database);
    // An engine light of the record: kinds 0 ambient, 1 directional, 2 point, 3 spot.
    virtual boost::intrusive_ptr<scene::ISceneNode> createLightSceneNode(const CColladaDatabase& database,
                                                                         const SResRecord& light);
    // Whether the image's id names its texture (otherwise the texture manager names it by path).
    virtual bool useImageIdAsTextureName(const CColladaDatabase& database, const SResRecord& image);
    // The texture of the image's file beside the database's file, else under the bare file name.
    virtual boost::intrusive_ptr<video::ITexture>
    createTexture(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& image);
    // May add effects to the list before the renderer is built from it.
    virtual void prepareEffectList(const CColladaDatabase& database, const SResRecord& effect,
                                   SEffectList& list);
    // The name of the renderer of an effect: the effect id.
    virtual std::string getMaterialRendererName(const CColladaDatabase& database, const char* effectId,
                                                const char* externalFile);
    // May change wrap modes and filters before they are applied to a texture parameter's texture.
    virtual void adjustSamplerState(const CColladaDatabase& database, video::ITexture* texture,
                                    SSamplerState& state);
    // The index of the first technique named "LowEnd" among the map's quality names, else 0.
    virtual uint32_t getTechniqueIndex(const CColladaDatabase& database, const SResRecord& effect,
                                       const SResList& techniqueNames);
    // Fills the selection from the profile's technique map; leaves it untouched without one.
    virtual void getTechniqueSelection(const CColladaDatabase& database, const SResRecord& effect,
                                       const SResRecord& profile, STechniqueSelection& selection);
    virtual int reservedHook12() { return 0; }
    // The renderer of the effect, shared by name; the pink wireframe without an effect, "NULL" on a
    // driver without rendering profile.
    virtual boost::intrusive_ptr<video::CMaterialRenderer>
    createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const SResRecord& effect, const char* effectId, const char* externalFile,
                           CRootSceneNode* root);
    // The root's material of the record's name, else a new instance on the effect's renderer.
    virtual boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase& database,
                                                                  video::IVideoDriver* driver,
                                                                  const SResRecord& material,
                                                                  CRootSceneNode* root);
    // A material on the renderer with the record's values.
    virtual boost::intrusive_ptr<video::CMaterial>
    createMaterialInstance(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                           const SResRecord& material, CRootSceneNode* root);
    // The attribute map of a mesh buffer drawn with the material of the binding record; the one the
    // record caches unless forced.
    virtual boost::intrusive_ptr<video::CMaterialVertexAttributeMap>
    createVertexAttributeMap(const CColladaDatabase& database, const SResRecord& binding, IMesh* mesh,
                             const boost::intrusive_ptr<video::CMaterial>& material, uint32_t bufferIndex,
                             bool force);
    virtual scene::SBufferSettings getVertexBufferSettings(const CColladaDatabase& database,
                                                           const SResRecord& mesh);
    virtual scene::SBufferSettings getIndexBufferSettings(const CColladaDatabase& database,
                                                          const SResRecord& mesh);
    virtual SBufferPolicy getGeometryBufferPolicy(const CColladaDatabase& database,
                                                  const SResRecord& geometry);
    virtual SBufferPolicy getModularSkinBufferPolicy(const CColladaDatabase& database,
                                                     const SResRecord& controller);
    // The particle hooks get the emitter instance from its buffer word (+0x08) on; the engine's
    // defaults ignore it.
    virtual SBufferPolicy getParticleBufferPolicy(const CColladaDatabase& database,
                                                  const SResRecord& bufferWord);
    // Skinned meshes of controller instances.
    virtual SBufferPolicy getSkinnedMeshBufferPolicy(const CColladaDatabase& database,
                                                     const SResRecord& controller);
    virtual bool isMeshBufferShared(const CColladaDatabase& database, const SResRecord& mesh);
    virtual int32_t getGeometryBufferFlag(const CColladaDatabase& database, const SResRecord& geometry);
    virtual int32_t getModularSkinBufferFlag(const CColladaDatabase& database, const SResRecord& controller);
    // Non-zero: the particle system draws from the shared process buffer, not one of its own.
    virtual int32_t getParticleBufferFlag(const CColladaDatabase& database, const SResRecord& bufferWord);
    virtual int reservedHook26() { return 0; }
    virtual int reservedHook27() { return 0; }
    virtual boost::intrusive_ptr<IMesh> createMesh(const CColladaDatabase& database,
                                                   video::IVideoDriver* driver, const SResRecord& geometry);
    virtual boost::intrusive_ptr<IMesh> createMorphingMesh(const CColladaDatabase& database,
                                                           video::IVideoDriver* driver,
                                                           const SResRecord& controller,
                                                           CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode> createSceneNode(const CColladaDatabase& database,
                                                                    const SResRecord& node);
    virtual boost::intrusive_ptr<scene::ISceneNode> createBillboardSceneNode(const CColladaDatabase& database,
                                                                             const SResRecord& node);
    virtual boost::intrusive_ptr<scene::ISceneNode> createCameraSceneNode(const CColladaDatabase& database,
                                                                          const SResRecord& camera);
    // A node showing the mesh at the origin, unrotated, scale 1.
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createMeshSceneNode(const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh,
                        const SResRecord& owner);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createSkinnedMeshSceneNode(const CColladaDatabase& database, const boost::intrusive_ptr<IMesh>& mesh,
                               const SResRecord& owner);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createModularSkinnedMeshSceneNode(const CColladaDatabase& database,
                                      const boost::intrusive_ptr<IMesh>& mesh, const SResRecord& owner);
    virtual boost::intrusive_ptr<CRootSceneNode> createRootSceneNode(const CColladaDatabase& database);
    virtual boost::intrusive_ptr<IMesh> createSkinnedMesh(const CColladaDatabase& database,
                                                          video::IVideoDriver* driver,
                                                          const SResRecord& controller, CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ILODSelector>
    createLODSelector(const CColladaDatabase& database, const SResRecord& controller, CRootSceneNode* root);
    virtual boost::intrusive_ptr<IMesh> createModularSkinnedMesh(const CColladaDatabase& database,
                                                                 const SResRecord& controller,
                                                                 CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode> createQuadSceneNode(const CColladaDatabase& database,
                                                                        video::IVideoDriver* driver,
                                                                        const SResRecord& quad,
                                                                        CRootSceneNode* root);
    // A graph record's object; none without a record.
    virtual boost::intrusive_ptr<CAnimationGraph> createAnimationGraph(const CColladaDatabase& database,
                                                                       const SResRecord& graph);
    // An animator of the kind (0 to 4) on the set; none for any other kind.
    virtual boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createAnimator(const CColladaDatabase& database, const boost::intrusive_ptr<CAnimationSet>& set,
                   uint32_t kind);
    // A set of the record's libraries (their files beside the database's), built.
    virtual boost::intrusive_ptr<CAnimationSet> createAnimationSet(const CColladaDatabase& database,
                                                                   const SResRecord& animationSet);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createParticleSystemSceneNode(const CColladaDatabase& database, video::IVideoDriver* driver,
                                  const SResRecord& emitter, const SResRecord& instanceData,
                                  CRootSceneNode* root);
    // Sets up a new particle node by its emitter's render kind, as createParticleSystemSceneNode does.
    static void configureParticleSystemSceneNode(CParticleSystemSceneNode& node,
                                                 const CColladaDatabase& database,
                                                 video::IVideoDriver* driver, const SResRecord& emitter,
                                                 CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createGravityForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode> createWindForceSceneNode(const CColladaDatabase& database,
                                                                             const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createDeflectorForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createVortexForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    // The light node of the scene named by the reference text (after its '#'); null when the node of
    // that name is not a light.
    virtual boost::intrusive_ptr<scene::ISceneNode> getLightForParameter(const CColladaDatabase& database,
                                                                         const char* reference);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    getLightForGlobalParameter(const CColladaDatabase& database, const char* reference);
    // The define strings of a programmable pass, made part of its shader's name and source.
    virtual void getShaderDefines(const CColladaDatabase& database, const SResRecord& effect,
                                  const SResRecord& technique, const SResRecord& pass,
                                  std::string& vertexDefines, std::string& fragmentDefines);
    virtual bool isExternalSceneAnimated() { return true; }

    // The package of a package record; the engine itself never asks for one.
    virtual boost::intrusive_ptr<CAnimationPackage> createAnimationPackage(const CColladaDatabase& database,
                                                                           const SResRecord& package);
    // The solver an IK description configures, or null unless the description is enabled and its
    // chain and target are of kind 1; the engine itself never asks for one.
    virtual boost::intrusive_ptr<scene::CIKSolver> createIKSolver(const CColladaDatabase& database,
                                                                  const SResRecord& description);
    // The IK description of the database at the index; null outside the list.
    static SResRecord getIKDescription(const CColladaDatabase& database, int32_t index);
};

} // namespace collada
} // namespace lumora
