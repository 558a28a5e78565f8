#pragma once

#include "game/data/FxInstance.h"
#include "game/data/WorldEffects.h"
#include "game/data/templates/Placement.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ColladaSceneLoader;
struct FxManager;

namespace lumora {
namespace scene {
class CSceneManager;
class ISceneNode;
} // namespace scene
} // namespace lumora

// The keeper of the playing effects, which the Game holds: loads an FX template's model in its render
// layer, picks the instance class by the model's content, starts the instance, updates it each frame,
// hides and pauses zoom-limited effects, and removes finished ones with their end sound.
class FxInstanceManager : public WorldEffects {
public:
    // Replaces the earlier values. The loader must outlive its use.
    void Init(std::shared_ptr<FxManager> fxManager, const ColladaSceneLoader* sceneLoader,
              boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager);
    bool IsInitialized() const { return fxManager_ != nullptr; }
    const std::shared_ptr<FxManager>& GetFxManager() const { return fxManager_; }

    InstancePtr CreateInstance(const std::string& templateName, const NodePtr& attachTarget,
                               const lumora::core::vector3df& position) override;
    InstancePtr SpawnAt(const std::string& templateName, const lumora::core::vector3df& position) override;
    InstancePtr SpawnAtNode(const std::string& templateName, const NodePtr& node) override;
    // The template's model loaded as an instance would load it; empty when it cannot be.
    NodePtr LoadModel(const std::string& templateName);

    void Update(float dt) override;
    void UpdateVisibility(float zoom) override;
    void Clear() override;

    const std::vector<InstancePtr>& GetInstances() const { return instances_; }

    // An effect asked for by template name at a world position.
    struct SpawnedEffect {
        std::string templateName;
        lumora::core::vector3df position;
    };
    // The effects SpawnAt and SpawnAtNode were asked for since the last Clear, known templates or not.
    const std::vector<SpawnedEffect>& GetSpawnedEffects() const { return spawned_; }

private:
    std::vector<InstancePtr> instances_;
    std::shared_ptr<FxManager> fxManager_;
    const ColladaSceneLoader* sceneLoader_ = nullptr;
    boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager_;
    float lastZoom_ = 0.0f;
    std::vector<SpawnedEffect> spawned_;
};

// Spawns one effect per placement on a new anchor node: under the first node of the model named as
// the placement says (any letter case; the model's root when the name is empty or matches nothing),
// at the placement's position. The effects keep them.
void AttachPlacementEffects(const WorldEffects::NodePtr& modelRoot, const std::vector<Placement>& placements,
                            WorldEffects& effects);
