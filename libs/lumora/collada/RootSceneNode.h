#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ILODSelector.h"
#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace collada {

// The root of a model made from the scene database. While its walk-in flag is clear, the scene's
// animation pass animates the root but leaves the model's subtree to the root's own pass, which
// runs when the root registers for drawing. It owns the materials made for the model: each is kept
// with one reference, and a material leaves the list when its last other holder lets go.
class CRootSceneNode : public scene::CEmptySceneNode {
public:
    explicit CRootSceneNode(int32_t id) : CEmptySceneNode(id) {}
    ~CRootSceneNode() override;

    bool registerPart(uint32_t part) override;
    uint32_t getType() const override { return scene::ESNT_DATABASE_ROOT; }
    boost::intrusive_ptr<scene::ISceneNode> clone() override;

    bool getWalkIn() const { return walkIn_; }
    void setWalkIn(bool walkIn) { walkIn_ = walkIn; }
    // The time, in milliseconds, the model's own pass animates with.
    uint32_t getTime() const { return time_; }
    void setTime(uint32_t timeMs) { time_ = timeMs; }

    // What the scene database built for this model, kept for the model's finishing steps.
    void addCamera(const boost::intrusive_ptr<scene::ISceneNode>& camera) { cameras_.push_back(camera); }
    void addLight(const boost::intrusive_ptr<scene::ISceneNode>& light) { lights_.push_back(light); }
    void addSkinnedMesh(const boost::intrusive_ptr<IMesh>& mesh) { skinnedMeshes_.push_back(mesh); }
    void addMorphingMesh(const boost::intrusive_ptr<IMesh>& mesh) { morphingMeshes_.push_back(mesh); }
    const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& getCameras() const { return cameras_; }
    const std::vector<boost::intrusive_ptr<scene::ISceneNode>>& getLights() const { return lights_; }
    // Level-of-detail selectors by the id of the controller they were made from.
    scene::ILODSelector* getLODSelector(const char* id) const;
    void setLODSelector(const char* id, const boost::intrusive_ptr<scene::ILODSelector>& selector);
    // Keeps the material and becomes its owner.
    void addMaterial(const boost::intrusive_ptr<video::CMaterial>& material);
    // Takes the first entry holding the material out and releases it; nothing when it is not listed.
    void removeMaterial(video::CMaterial* material);
    // The first listed material of that name; null when none is.
    boost::intrusive_ptr<video::CMaterial> getMaterialByName(const char* name) const;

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
    void addLightParameterBinding(const boost::intrusive_ptr<video::CMaterial>& material, uint16_t parameter,
                                  uint32_t index, const char* lightName);
    void addLightParameterBinding(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                  uint16_t parameter, uint32_t index, const char* lightName);
    const std::vector<SLightParameterBinding>& getPendingLightBindings() const {
        return pendingLightBindings_;
    }

private:
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> cameras_;
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> lights_;
    std::vector<boost::intrusive_ptr<IMesh>> skinnedMeshes_;
    std::vector<boost::intrusive_ptr<IMesh>> morphingMeshes_;
    std::map<std::string, boost::intrusive_ptr<scene::ILODSelector>> lodSelectors_;
    std::vector<boost::intrusive_ptr<video::CMaterial>> materials_;
    std::vector<SLightParameterBinding> pendingLightBindings_;
    bool walkIn_ = false;
    uint32_t time_ = 0;
};

} // namespace collada
} // namespace lumora
