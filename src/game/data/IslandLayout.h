#pragma once

#include "game/data/templates/StaticDecorPlacement.h"

#include <functional>

class GameSceneManager;
class GameServices;

// What placing an island's layout reaches outside the registry: the static decors' templates, models
// and effects, the scene they join, and the sound manager's tick while loading blocks the frames.
struct IslandLayoutServices {
    DecorServices decors;
    GameSceneManager* scene = nullptr;
    std::function<void()> tickSound;

    // The running game's registry, scene loader, scene and sound manager.
    static IslandLayoutServices FromGame(GameServices& game);
};
