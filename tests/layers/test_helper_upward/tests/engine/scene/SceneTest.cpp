/*
 * Takes its island count from a helper header in the game folder.
 */
#include "game/IslandHelper.h"

int sceneIslands() {
    return islandCount();
}
