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
// Hours, minutes and seconds of two digits at least ("01:02:05"); a negative time reads as none.
std::string FormatDuration(int32_t seconds);
// The monster bar's mini shop disabled and told to close.
void ForceCloseMiniShop();

