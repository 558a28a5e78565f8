#pragma once

#include <cstdint>
#include <string>

class EditModeController;
class GameMode;
class WorldGrid;

// What the home island does with an item or a monster the player bought or took from the bag.

// Payment kinds of a new monster.
enum NewMonsterPayment : int32_t { NMP_FROM_BAG = 0, NMP_BOUGHT = 1 };

// A monster template's id goes to PlaceNewMonster. An item is created at the ground cell under the
// screen centre, aligned to its footprint, gets its model, and the edit controller starts placing it
// (action 1 bought, anything else from the bag) at the nearest free spot; the HUD turns to editing.
void PlaceNewItem(GameMode& mode, EditModeController& editor, const std::string& templateId, int32_t action);
// An egg of the template on the first free nest (x, then z), paid (1) or taken from the bag (0);
// false, with nothing created or charged, without a free nest or when a balance does not cover its
// price (the hard-currency shop opens then).
bool PlaceNewMonster(GameMode& mode, const std::string& templateId, int32_t payment);
// No nest cell is free of a monster.
bool HasNoFreeNest(const WorldGrid& grid);
