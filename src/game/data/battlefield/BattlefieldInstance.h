#pragma once

#include "engine/objects/GameObject3D.h"
#include "game/data/templates/Placement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattlefieldTemplate;
class ColladaSceneLoader;
class EntityTemplate;
class ManagerRegistry;

// What placing a battlefield's decors reaches outside the battlefield.
struct BattlefieldServices {
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using PlacementList = std::vector<Placement>;

    // The static decor template of the name; null when there is none.
    std::function<std::shared_ptr<EntityTemplate>(const std::string&)> findDecor;
    // The scene of a model file; empty when it does not load.
    std::function<NodePtr(const std::string&)> loadScene;
    // The effect list of a decor template; null when it has none.
    std::function<const PlacementList*(const EntityTemplate&)> decorEffects;
    // Spawns the listed effects on the model under the node.
    std::function<void(lumora::scene::ISceneNode&, const PlacementList&)> attachEffects;

    // Decors from the registry's static decor templates, models through the scene loader, effects
    // from the static decor templates' lists, spawned through the FX instance manager.
    static BattlefieldServices FromRegistry(ManagerRegistry& managers, const ColladaSceneLoader& loader);
};

// The battlefield of one battle: its model with the template's decors and effects placed on it.
class BattlefieldInstance : public GameObject3D {
public:
    BattlefieldInstance(const std::shared_ptr<BattlefieldTemplate>& battlefield,
                        const lumora::core::matrix4& transform, BattlefieldServices services);
    ~BattlefieldInstance() override;

    const std::shared_ptr<BattlefieldTemplate>& GetTemplate() const { return template_; }

    // Needs the model as the scene node: hangs the template's effects on it, then its decors.
    void Refresh() override;
    // Each decor hangs under the model's node of its placement's node name (the model itself when the
    // name is empty or names no node) at the placement's position, with its own effects. A decor
    // without template or model is skipped.
    void PlaceStaticDecors();

private:
    std::shared_ptr<BattlefieldTemplate> template_;
    BattlefieldServices services_;
};
