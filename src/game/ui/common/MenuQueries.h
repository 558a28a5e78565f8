#pragma once

#include <cstdint>
#include <string>

class MonsterInstance;

// Whether the screen may turn now: always on iPad and outside combat; during a running combat only
// while the combat's interface is hidden, and a combat not yet running notes the request.
bool CanRotateScreen();
// Whether the HUD shows the player's level-up dialog; false without a HUD or the dialog.
bool IsLevelUpDialogPlayerShown();
// Whether one of the islands (home or a visit) shows its care view.
bool IsCareViewActive();
// The monster bar's mini shop, disabled and folded up.
void CollapseMiniShop();
// The monster bar's skip button hidden.
void HideSkipButton();
// The close-up's monster bar: the mini shop unfolded and enabled, the skip button.
void ExpandMiniShop();
void ShowSkipButton();
// The level-up message shown from its "show" label; hidden at once, or from its "hide" label.
void ShowLevelUpMessage(MonsterInstance* monster);
void HideLevelUpMessage(bool immediately);
bool IsLevelUpMessageShown();
// The share panel of a monster that reached its last form shows.
bool IsLevelUpShareShown();
// The item the mini-shop opens on, and the items it lists: those filed beside it; nothing without a
// shop.
void SetShopFocusItem(const std::string& itemId);
