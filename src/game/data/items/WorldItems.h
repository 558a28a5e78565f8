#pragma once

#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>

class ColladaSceneLoader;
class GameSceneManager;
class GameServices;
class ItemInstance;
class ItemTemplate;
class WorldGrid;
struct ItemManager;

// The item operations of the world game modes: grid occupancy and the loading of item models.

// Writes the item's footprint onto the grid, taken at the position with the yaw. Occupying sets,
// under each footprint cell, state bit 1 to the footprint cell's "g", bit 2 to its "r", and bit 4
// (habitats) or 3 (other items) to not "g"; releasing clears bits 3 and 4 under the footprint cells
// without "g" and restores bits 1 and 2 from the grid cell's own terrain. Cells off the grid are
// left alone.
void MarkFootprint(WorldGrid& grid, const ItemTemplate& item, const lumora::core::vector3df& position,
                   float yaw, bool occupy);

// Loads the template's model, makes it the item's scene node and dresses it (ItemInstance::Refresh);
// with static batching switched on (constants entry 447) the model joins the scene's static batch
// and a rebuild is requested. False when the model does not load (the item keeps its node).
bool LoadItemModel(ItemInstance& item, const ColladaSceneLoader& loader, GameSceneManager* scene);

// LoadItemModel for every item of the manager; the number of models loaded.
size_t LoadItemModels(const ItemManager& items, const ColladaSceneLoader& loader, GameSceneManager* scene);

// The screen point of every item's model position, logged at trace level ("Item ID on screen at X Y"),
// so that a picture of the island can be checked against its items.
void LogItemScreenPoints(const ItemManager& items, GameServices& game);

// After an island is loaded: every item of the manager occupies its cells on the current mode's grid.
void OccupyGridOfItems(const ItemManager& items);
