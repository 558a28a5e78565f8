#pragma once

#include "lumora/collada/SceneNode.h"
#include "lumora/scene/IKSolver.h"
#include "lumora/scene/ILODSelector.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class IMesh;

// The root of a model made from the scene database ('daer'). It keeps what the database built for the
// model (particle systems, skinned and morphing meshes, cameras, lights, materials, LOD selectors) and
// the light bindings that wait until the lights exist; finalize binds what needs the whole tree.
// In animation mode 1 the scene's animation pass enters the model; in mode 0 the pass only notes the
// time, and the model animates its subtree when it registers for drawing, so a model that is not drawn
// does not animate. It owns its materials: each is kept with one reference, and a material leaves the
// list when its last other holder lets go.
class CRootSceneNode : public CSceneNode {
public:
    enum EAnimationMode : int32_t { EAM_DEFERRED = 0, EAM_IMMEDIATE = 1 };

    explicit CRootSceneNode(const CColladaDatabase& database, int32_t id = 0);
    explicit CRootSceneNode(int32_t id) : CRootSceneNode(CColladaDatabase(), id) {}
    ~CRootSceneNode() override;

    // In mode 0, animates the subtree with the last animation time; always true.
    bool registerPart(uint32_t part) override;
    // Runs the animators in mode 1, notes the time and hands the IK solver to the scene manager.
    void animateAnimators(uint32_t timeMs) override;
    // In mode 0 the culler sees the root itself, so that it registers.
    void enumerateParts(scene::SCullingProcess& process) override;
    // The name of the database's file; none without a file.
    const char* getUID() const override;
    // The material of entry n in the order they were added.
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t n) override;
    uint32_t getMaterialCount() const override { return static_cast<uint32_t>(materials_.size()); }
    void setAutomaticCulling(uint32_t part, uint32_t mode) override { automaticCulling_ = mode; }
    uint32_t getAutomaticCulling(uint32_t part) const override { return automaticCulling_; }
    uint32_t getType() const override { return scene::ESNT_DATABASE_ROOT; }
    // The base attributes, then "Source", the database file's name.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    boost::intrusive_ptr<scene::ISceneNode> clone() override;

    int32_t getAnimationMode() const { return animationMode_; }
    void setAnimationMode(int32_t mode) { animationMode_ = mode; }
    // The time, in milliseconds, of the last animation pass.
    uint32_t getLastAnimationTime() const { return lastAnimationTime_; }
    bool isFinalized() const { return finalized_; }

    // Binds pending skinned meshes, camera targets, refreshes the subtree's transformations and box.
    virtual void finalize();

    // Registries.
    void addParticleSystem(const boost::intrusive_ptr<scene::ISceneNode>& node) {
        particleSystems_.push_back(node);
    }
    void addLight(const boost::intrusive_ptr<scene::ISceneNode>& light) { lights_.push_back(light); }
    void addCamera(const boost::intrusive_ptr<scene::ISceneNode>& camera) { cameras_.push_back(camera); }
    // The mesh removes itself when it goes; it is not kept alive by the list.
    void addMorphingMesh(IMesh* mesh) { morphingMeshes_.push_back(mesh); }
    void removeMorphingMesh(IMesh* mesh);
    // Waits for finalize; after it, the mesh is bound at once.
    void addSkinnedMesh(const boost::intrusive_ptr<IMesh>& mesh);
    const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& getCameras() const { return cameras_; }
    const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& getParticleSystems() const {
        return particleSystems_;
    }
    const std::vector<IMesh*>& getMorphingMeshes() const { return morphingMeshes_; }
    const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& getLights() const { return lights_; }
    // Particle systems and cameras by uid ignoring case, lights by uid and morphing meshes by id exactly.
    scene::ISceneNode* findParticleSystem(const char* uid) const;
    scene::ISceneNode* findCamera(const char* uid) const;
    scene::ISceneNode* findLight(const char* uid) const;
    IMesh* findMorphingMesh(const char* id) const;

    // Materials by their record's name.
    boost::intrusive_ptr<video::CMaterial> getMaterialByName(const char* name) const;
    // The material of the record's name; made from the record when there is none and a driver is given.
    boost::intrusive_ptr<video::CMaterial> getOrCreateMaterial(const SResRecord& record,
                                                               video::IVideoDriver* driver);
    // As above for the database's material record of that id.
    boost::intrusive_ptr<video::CMaterial> getOrCreateMaterialByName(const char* name,
                                                                     video::IVideoDriver* driver);
    // The database's material for the record, kept under the record's name; null when none is made.
    boost::intrusive_ptr<video::CMaterial> addMaterial(const SResRecord& record, video::IVideoDriver* driver);
    // Keeps a material made elsewhere and becomes its owner.
    void addMaterial(const boost::intrusive_ptr<video::CMaterial>& material);
    // Takes the first entry holding the material out and releases it; nothing when it is not listed.
    void removeMaterial(video::CMaterial* material);

    // Level-of-detail selectors by the address of their name (the same text elsewhere is another key).
    boost::intrusive_ptr<scene::ILODSelector> getLODSelector(const char* name) const;
    // Only a name not yet present is added.
    void setLODSelector(const char* name, const boost::intrusive_ptr<scene::ILODSelector>& selector);

    // A light parameter waiting for the scene's lights: the parameter element of a material (kind 0)
    // or of a renderer's default values (kind 1) that takes the light the name designates.
    struct SLightParameterBinding {
        int32_t kind = 0;
        std::string lightName;
        boost::intrusive_ptr<video::CMaterial> material;
        boost::intrusive_ptr<video::CMaterialRenderer> renderer;
        uint16_t parameter = 0;
        uint32_t index = 0;
    };

    // Light parameters set once the lights exist: a leading '#' names a light of this root by uid,
    // anything else (or a missing light) is asked of the factory.
    void addLightParameterBinding(const boost::intrusive_ptr<video::CMaterial>& material, uint16_t parameter,
                                  uint32_t arrayIndex, const char* lightName);
    void addLightParameterBinding(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                  uint16_t parameter, uint32_t arrayIndex, const char* lightName);
    void resolveLightParameters();
    const std::vector<SLightParameterBinding>& getPendingLightBindings() const {
        return pendingLightBindings_;
    }

    // The IK chains bound to the scene's nodes; cleared and dropped with the root.
    void setIKChains(const boost::intrusive_ptr<scene::CIKChainList>& chains) { ikChains_ = chains; }
    scene::CIKChainList* getIKChains() const { return ikChains_.get(); }
    // The model's inverse-kinematics animator: handed to the scene manager every time the root
    // animates, so that it runs once per frame after all node animation; detached with the root.
    void setIKSolver(const boost::intrusive_ptr<scene::ISceneNodeAnimator>& solver) { ikSolver_ = solver; }
    scene::ISceneNodeAnimator* getIKSolver() const { return ikSolver_.get(); }

private:
    struct SMaterialEntry {
        SResRecord record;
        boost::intrusive_ptr<video::CMaterial> material;
    };
    boost::intrusive_ptr<scene::ISceneNode> findLightForBinding(const SLightParameterBinding& binding) const;
    void bindSkinnedMesh(IMesh& mesh);
    void resolveCameraTargets();
    void keepMaterial(const SResRecord& record, const boost::intrusive_ptr<video::CMaterial>& material);

    std::vector<boost::intrusive_ptr<scene::ISceneNode>> particleSystems_;
    std::vector<boost::intrusive_ptr<IMesh>> skinnedMeshes_;
    std::vector<IMesh*> morphingMeshes_;
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> cameras_;
    std::vector<SMaterialEntry> materials_;
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> lights_;
    std::map<const char*, boost::intrusive_ptr<scene::ILODSelector>> lodSelectors_;
    bool finalized_ = false;
    int32_t animationMode_ = EAM_IMMEDIATE;
    uint32_t automaticCulling_ = scene::EAC_OFF;
    uint32_t lastAnimationTime_ = 0;
    std::vector<SLightParameterBinding> pendingLightBindings_;
    boost::intrusive_ptr<scene::CIKChainList> ikChains_;
    boost::intrusive_ptr<scene::ISceneNodeAnimator> ikSolver_;
};

} // namespace collada
} // namespace lumora
