#pragma once

#include "game/data/FxInstance.h"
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

// The process-wide keeper of the playing effects: loads an FX template's model in its render layer,
// picks the instance class by the model's content, starts the instance, updates it each frame, hides
// and pauses zoom-limited effects, and removes finished ones with their end sound.
class FxInstanceManager {
public:
    using InstancePtr = boost::intrusive_ptr<FxInstance>;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    static FxInstanceManager* GetInstance();
    static FxInstanceManager* Create();
    static void Destroy();

    // Replaces the earlier values. The loader must outlive its use.
    void Init(std::shared_ptr<FxManager> fxManager, const ColladaSceneLoader* sceneLoader,
              boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager);
    bool IsInitialized() const { return fxManager_ != nullptr; }
    const std::shared_ptr<FxManager>& GetFxManager() const { return fxManager_; }

    // A started instance of the template at the position, attached to the target when one is given;
    // none for an unknown template or a model that does not load.
    InstancePtr CreateInstance(const std::string& templateName, const NodePtr& attachTarget,
                               const lumora::core::vector3df& position);
    // An instance at a world position, not attached.
    InstancePtr SpawnAt(const std::string& templateName, const lumora::core::vector3df& position);
    // An instance at the node's absolute position, attached to it.
    InstancePtr SpawnAtNode(const std::string& templateName, const NodePtr& node);
    // The template's model loaded as an instance would load it; empty when it cannot be.
    NodePtr LoadModel(const std::string& templateName);

    // One frame; dt in seconds. Finished instances are removed with their end sound.
    void Update(float dt);
    // Zoom-limited effects are shown and run while the zoom is at least their level; nothing happens
    // while the zoom stays what it was.
    void UpdateVisibility(float zoom);
    // Drops every listed instance; the live map of the FX manager stays.
    void Clear();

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
// at the placement's position. The FX instance manager owns the effects.
void AttachPlacementEffects(const FxInstanceManager::NodePtr& modelRoot,
                            const std::vector<Placement>& effects);
