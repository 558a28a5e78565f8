#pragma once

#include <string>

// Whether the screen may turn now: always on iPad and outside combat; during a running combat only
// while the combat's interface is hidden, and a combat not yet running notes the request.
bool CanRotateScreen();
// Whether the HUD shows the player's level-up dialog; false without a HUD.
bool IsLevelUpDialogPlayerShown();
// The localized display name of the shop entry of the id, from the text table "ShopItems"; empty
// without the texts.
std::string GetShopItemName(const std::string& id);
// The monster bar's mini shop, disabled and folded up.
void CollapseMiniShop();
