#pragma once

class ColladaSceneLoader;
struct ItemManager;
class MonsterProps;

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// Where monsters build their models and props: the game's scene loader, scene root, item manager and
// monster props, unless a test sets its own.
struct MonsterScene {
    const ColladaSceneLoader* loader = nullptr;
    lumora::scene::ISceneNode* root = nullptr;
    ItemManager* items = nullptr;
    MonsterProps* props = nullptr;

    // The override when one is set, else the running game's (all null without a game).
    static MonsterScene Current();
    // Null goes back to the game's.
    static void Override(const MonsterScene* scene);
};
