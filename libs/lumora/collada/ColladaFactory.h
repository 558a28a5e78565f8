#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/collada/ResRecord.h"
#include "lumora/scene/ILODSelector.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CColladaDatabase;
class CRootSceneNode;

// Makes every engine object that a scene database builds from its records. Each operation may be
// replaced by a derived factory (the game's); the defaults build what the engine has, and answer no
// object for the kinds whose classes the engine does not carry. The factory has no state.
class CAnimationSet;

class CColladaFactory {
public:
    CColladaFactory() = default;
    virtual ~CColladaFactory() = default;
    CColladaFactory(const CColladaFactory&) = delete;
    CColladaFactory& operator=(const CColladaFactory&) = delete;

    // The factory databases use when given none.
    static CColladaFactory& getDefault();

    virtual boost::intrusive_ptr<scene::ISceneNodeAnimator>
    createSceneNodeAnimator(const CColladaDatabase& database);
    virtual boost::intrusive_ptr<scene::ISceneNode> createLightSceneNode(const CColladaDatabase& database,
                                                                         const SResRecord& light);
    // Whether the image's id names its texture (otherwise the texture manager names it by path).
    virtual bool useImageIdAsTextureName(const CColladaDatabase& database, const SResRecord& image);
    // The texture of the image's file beside the database's file, else under the bare file name.
    virtual boost::intrusive_ptr<video::ITexture>
    createTexture(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& image);
    virtual boost::intrusive_ptr<video::CMaterialRenderer>
    createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const SResRecord& effect, const char* effectId, const char* externalFile,
                           CRootSceneNode* root);
    virtual boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase& database,
                                                                  video::IVideoDriver* driver,
                                                                  const SResRecord& material,
                                                                  CRootSceneNode* root);
    virtual boost::intrusive_ptr<IMesh> createMesh(const CColladaDatabase& database,
                                                   video::IVideoDriver* driver, const SResRecord& geometry);
    virtual boost::intrusive_ptr<IMesh> createMorphingMesh(const CColladaDatabase& database,
                                                           video::IVideoDriver* driver,
                                                           const SResRecord& controller,
                                                           CRootSceneNode* root);
    virtual boost::intrusive_ptr<IMesh> createSkinnedMesh(const CColladaDatabase& database,
                                                          video::IVideoDriver* driver,
                                                          const SResRecord& controller, CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode> createCameraSceneNode(const CColladaDatabase& database,
                                                                          const SResRecord& camera);
    virtual boost::intrusive_ptr<scene::ILODSelector>
    createLODSelector(const CColladaDatabase& database, const SResRecord& controller, CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode> createQuadSceneNode(const CColladaDatabase& database,
                                                                        video::IVideoDriver* driver,
                                                                        const SResRecord& quad,
                                                                        CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createParticleSystemSceneNode(const CColladaDatabase& database, video::IVideoDriver* driver,
                                  const SResRecord& emitter, const SResRecord& instanceData,
                                  CRootSceneNode* root);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createGravityForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode> createWindForceSceneNode(const CColladaDatabase& database,
                                                                             const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createDeflectorForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    createVortexForceSceneNode(const CColladaDatabase& database, const SResRecord& force);
    // A set of the record's libraries (their files beside the database's), built.
    virtual boost::intrusive_ptr<CAnimationSet> createAnimationSet(const CColladaDatabase& database,
                                                                   const SResRecord& animationSet);
    // The light node of the scene named by the reference text (after its '#'); null when the node of
    // that name is not a light.
    virtual boost::intrusive_ptr<scene::ISceneNode> getLightForParameter(const CColladaDatabase& database,
                                                                         const char* reference);
    virtual boost::intrusive_ptr<scene::ISceneNode>
    getLightForGlobalParameter(const CColladaDatabase& database, const char* reference);
};

} // namespace collada
} // namespace lumora
