#pragma once

class ColladaSceneLoader;
struct ItemManager;
class MonsterProps;
class WorldEffects;

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// Where monsters build their models, props and effects: the game's scene loader, scene root, item
// manager, monster props and effects, unless a test sets its own.
struct MonsterScene {
    const ColladaSceneLoader* loader = nullptr;
    lumora::scene::ISceneNode* root = nullptr;
    ItemManager* items = nullptr;
    MonsterProps* props = nullptr;
    WorldEffects* effects = nullptr;

    // The override when one is set, else the running game's (all null without a game).
    static MonsterScene Current();
    // Null goes back to the game's.
    static void Override(const MonsterScene* scene);
};
