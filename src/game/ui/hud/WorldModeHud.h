#pragma once

#include <cstdint>
#include <string>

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
