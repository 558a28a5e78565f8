#pragma once

#include "game/data/templates/Placement.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ColladaSceneLoader;
class EntityTemplate;
class ManagerRegistry;
class WorldEffects;

// What placing a model's static decors reaches outside the model.
struct DecorServices {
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
    // from the static decor templates' lists, spawned through the effects.
    static DecorServices FromRegistry(ManagerRegistry& managers, const ColladaSceneLoader& loader,
                                      WorldEffects& effects);
};

// Where a decor goes whose node name matches no node of the model.
enum class UnmatchedDecorNode { HangUnderModel, Skip };

// Each decor hangs under the model's first node of its placement's node name (any letter case; the
// model itself when the name is empty) at the placement's position, with its own effects. A decor
// without template or model is skipped and logged under the owner's label.
void PlaceStaticDecors(lumora::scene::ISceneNode& model, const std::vector<Placement>& decors,
                       const DecorServices& services, UnmatchedDecorNode unmatched, const char* ownerLabel);
