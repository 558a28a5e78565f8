#pragma once

#include <cstdint>

class MonsterInstance;

// The HUD elements the island's interaction modes show and hide. Each does nothing without a HUD.

// The bottom bar's menu button and goal button.
void ShowMenuButton();
void ShowGoalButton();
void HideGoalButton();
// The menu button back on its "init" frame and hidden; the bar is asked whether a menu closes.
void ResetMenuButton(bool closing);
void CloseGoalDialog();
void DisableRewardsDialog();
void ShowTarnwickButton();
void HideTarnwickButton();

// The "monster_info" panel filled with the monster's figures.
void ShowMonsterInfo(const MonsterInstance& monster);
void ShowMonsterInfoPanel();
void HideMonsterInfoPanel();
void ShowMonsterBar();
void HideVisitorBar();
void ShowCareCloseButton();
// The monster bar's mini shop disabled and told to close.
void ForceCloseMiniShop();
void LoadBottomBarContent();

// Fills the land purchase prompt with its two prices, opens it and plays its sound.
void ShowLandPurchaseDialog(int32_t firstPrice, int32_t secondPrice);
