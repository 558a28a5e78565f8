#pragma once

#include "lumora/collada/CameraDescription.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/ResFile.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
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
namespace scene {
struct SLodNode;
} // namespace scene

namespace collada {

class CAnimationSet;
class CAnimationTrackEx;
class CColladaFactory;
class CRootSceneNode;
class IMesh;

// A handle on one loaded scene database and the factory to build from it. Objects made from the
// database keep a copy, so the records they point into stay loaded while they live; the last handle
// besides the manager's map unloads the file. A handle whose file was not found answers nothing.
class CColladaDatabase {
public:
    CColladaDatabase() = default;
    // The file of that name, loaded when it is not (without the load flag: only when it is loaded
    // already); the default factory when none is given.
    explicit CColladaDatabase(const char* fileName, CColladaFactory* factory = nullptr, bool load = true);
    // As above, with the folder of the other database's file searched while the file loads.
    CColladaDatabase(const CColladaDatabase& other, const char* fileName, CColladaFactory* factory);
    // A handle on a file already at hand.
    explicit CColladaDatabase(const boost::intrusive_ptr<CResFile>& file, CColladaFactory* factory = nullptr);
    CColladaDatabase(const CColladaDatabase& other);
    CColladaDatabase& operator=(const CColladaDatabase& other);
    ~CColladaDatabase();

    explicit operator bool() const { return resFile_ != nullptr; }
    CResFile* getResFile() const { return resFile_.get(); }
    CColladaFactory* getFactory() const { return factory_; }
    // The file's resolved name; empty without a file.
    const char* getFileName() const;
    SDatabaseRoot getRoot() const;

    const char* getVersionString() const;
    // The scene's up axis: 0 X, 1 Y, 2 Z.
    int32_t getUpAxis() const;

    // Lookups by index answer null outside their list; lookups by id compare bytes, first match wins.
    SResRecord getAnimation(int32_t index) const;
    SResRecord getAnimationById(const char* id) const;
    SResRecord getAnimationClip(int32_t index) const;
    SResList getAnimationClipList() const;
    SResRecord findStreamedSegment(int32_t position) const;
    SResRecord getIKRecord(int32_t index) const;
    SResRecord getIKJoint(const SResRecord& record, int32_t chain, int32_t joint) const;
    SResRecord getGeometry(int32_t index) const;
    SResRecord getController(int32_t index) const;
    SResRecord getEmitter(int32_t index) const;
    SResRecord getEffect(const char* id) const;
    // The node or the first node of its subtree (depth first, children in order) with the id.
    SResRecord findNode(const char* id, const SResRecord& node) const;
    SResRecord findNodeInScene(const char* id) const;
    // Searches the lists whose bits the kind holds (0x01 animations, 0x02 clips, 0x04 images, 0x08
    // effects, 0x10 materials, 0x20 geometries, 0x40 controllers, 0x80 visual scenes) in that order;
    // the bit of the list that held the id is written back.
    SResRecord findEntry(const char* id, uint32_t& kind) const;
    // Caches a vertex-attribute map for a material-binding record until the file goes.
    void addAttributeMapHolder(const SResRecord& binding,
                               const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) const;
    // The effect a material uses once the file is bound: in this file, or in the file the material
    // names; null when there is none.
    SResRecord getMaterialEffect(const SResRecord& material) const;
    // The description of a camera record of this file, null for any other record.
    const SCameraDescription* getCameraDescription(const SResRecord& camera) const;

    // Channel binding.
    const CAnimationTrackEx* getValueApplier(const SResRecord& animation) const;
    // 1 with the place of the value a target kind drives, else 0 and null. The sub-target is the place
    // of a channel's sub-target field: a byte, or a reference to a parameter name (kind 97).
    int getTargetAddress(const char* id, int32_t kind, SResRecord& out, const SResRecord& subTarget) const;
    int getChannelTargetAddress(const SResRecord& channel, SResRecord& out) const;
    SResRecord findChannelAnimation(const char* id, int32_t kind, const SResRecord& subTarget) const;
    SResRecord findAnimationForChannel(const SResRecord& channel) const;
    SResRecord findAnimationForParameter(const char* id, int32_t kind, const char* name) const;

    // Building single objects through the factory; null means no object.
    boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, const char* id) const;
    boost::intrusive_ptr<IMesh> constructGeometryRecord(video::IVideoDriver* driver,
                                                        const SResRecord& geometry) const;
    boost::intrusive_ptr<IMesh> constructExternalGeometry(video::IVideoDriver* driver, const char* fileName,
                                                          const char* id) const;
    boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver* driver, const SResRecord& controller,
                                                    CRootSceneNode* root) const;
    boost::intrusive_ptr<IMesh> constructControllerById(video::IVideoDriver* driver, const char* id,
                                                        CRootSceneNode* root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructCamera(const SResRecord& camera,
                                                            CRootSceneNode* root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructLight(const SResRecord& light,
                                                           CRootSceneNode* root) const;
    boost::intrusive_ptr<video::ITexture> constructTexture(video::IVideoDriver* driver,
                                                           const SResRecord& image) const;
    void preloadTextures(video::IVideoDriver* driver,
                         std::vector<boost::intrusive_ptr<video::ITexture>>* textures) const;
    boost::intrusive_ptr<scene::ISceneNode> constructParticleSystem(video::IVideoDriver* driver,
                                                                    const SResRecord& instance,
                                                                    CRootSceneNode* root) const;
    boost::intrusive_ptr<scene::ISceneNode>
    constructQuadNode(video::IVideoDriver* driver, const SResRecord& instance, CRootSceneNode* root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructForce(const SResRecord& force) const;
    boost::intrusive_ptr<CAnimationSet> constructAnimationSet(const char* id) const;
    boost::intrusive_ptr<video::CMaterial>
    constructMaterial(video::IVideoDriver* driver, const SResRecord& material, CRootSceneNode* root) const;
    // The renderer of the effect; a missing effect is logged at every call and gets the factory's
    // renderer for no effect (the pink wireframe).
    boost::intrusive_ptr<video::CMaterialRenderer>
    constructEffect(video::IVideoDriver* driver, const char* id, CRootSceneNode* root) const;
    // An animator for a file that has animations; null otherwise.
    static boost::intrusive_ptr<scene::ISceneNodeAnimator> constructAnimator(const char* fileName,
                                                                             CColladaFactory* factory);
    boost::intrusive_ptr<scene::ISceneNode> getLightForParameter(const char* reference) const;

    // Scene instantiation. Flags: kBuildAnimator attaches an animator to the root when the file has
    // animations, kPreloadTextures makes every image's texture before the nodes.
    static constexpr uint32_t kBuildAnimator = 1;
    static constexpr uint32_t kPreloadTextures = 2;
    // The scene of the file built through the factory (the default one when none); null when the file
    // cannot be loaded.
    static boost::intrusive_ptr<CRootSceneNode> constructScene(video::IVideoDriver* driver,
                                                               const char* fileName, uint32_t flags,
                                                               CColladaFactory* factory);
    boost::intrusive_ptr<CRootSceneNode> constructSceneFromDatabase(video::IVideoDriver* driver,
                                                                    uint32_t flags) const;
    boost::intrusive_ptr<CRootSceneNode>
    constructVisualScene(video::IVideoDriver* driver, const SResRecord& scene,
                         const boost::intrusive_ptr<CRootSceneNode>& root) const;
    boost::intrusive_ptr<scene::ISceneNode> constructNode(video::IVideoDriver* driver, const SResRecord& node,
                                                          CRootSceneNode* root) const;
    // A new finalised root holding the node record's subtree.
    boost::intrusive_ptr<CRootSceneNode> constructSubScene(video::IVideoDriver* driver,
                                                           const SResRecord& node) const;
    static boost::intrusive_ptr<CRootSceneNode> constructExternalNode(video::IVideoDriver* driver,
                                                                      const char* path, const char* id,
                                                                      CColladaFactory* factory);
    // The meshes of instance records, with the materials of their bindings; null when none is built.
    boost::intrusive_ptr<IMesh> constructControllerInstance(video::IVideoDriver* driver,
                                                            const SResRecord& instance,
                                                            CRootSceneNode* root) const;
    boost::intrusive_ptr<IMesh> constructGeometryInstance(video::IVideoDriver* driver,
                                                          const SResRecord& instance,
                                                          CRootSceneNode* root) const;
    void buildLODTree(const SResRecord& lod, scene::SLodNode& entry, scene::SLodNode* parent,
                      video::IVideoDriver* driver, CRootSceneNode* root) const;
    boost::intrusive_ptr<scene::ISceneNode> getLightForGlobalParameter(const char* reference) const;

private:
    void release();
    void attachInstance(video::IVideoDriver* driver, const SResRecord& node, int32_t kind,
                        const SResRecord& instance, scene::ISceneNode& owner, CRootSceneNode* root) const;
    void attachNodeInstance(video::IVideoDriver* driver, const SResRecord& instance, scene::ISceneNode& owner,
                            CRootSceneNode* root) const;
    void attachLODMesh(video::IVideoDriver* driver, const SResRecord& instance, scene::ISceneNode& owner,
                       CRootSceneNode* root) const;
    void attachLODGroup(video::IVideoDriver* driver, const SResRecord& instance, scene::ISceneNode& owner,
                        CRootSceneNode* root) const;
    // The node's process buffers as the factory's particle hooks choose them for the instance.
    void setUpParticleBuffers(const SResRecord& instance, scene::ISceneNode& node) const;
    boost::intrusive_ptr<video::CMaterial>
    bindingMaterial(video::IVideoDriver* driver, const SResRecord& binding, CRootSceneNode* root) const;
    // The folder of this database's file joined with the name; the name alone without a folder.
    std::string besideThisFile(video::IVideoDriver* driver, const char* name) const;
    SResRecord findById(const SResList& list, const char* id, uint32_t idOffset = dbrecord::kId) const;

    boost::intrusive_ptr<CResFile> resFile_;
    CColladaFactory* factory_ = nullptr;
};

} // namespace collada
} // namespace lumora
