#pragma once

#include <cstdint>

class MonsterInstance;

// The HUD elements the island's interaction modes show and hide. Each does nothing without a HUD.

// The "monster_info" panel filled with the monster's figures.
void ShowMonsterInfo(const MonsterInstance& monster);
void ShowMonsterInfoPanel();
void HideMonsterInfoPanel();
void ShowMonsterBar();
void HideMonsterBar();
void ShowVisitorBar();
void HideVisitorBar();
// The monster bar's mini shop disabled and told to close.
void ForceCloseMiniShop();

// Fills the land purchase prompt with its two prices, opens it and plays its sound.
void ShowLandPurchaseDialog(int32_t firstPrice, int32_t secondPrice);
