#pragma once

#include <cstdint>
#include <string>

class ShopItem;

// The shop's menu glue: item flags, highlights and the texts of the shop dialogs.

// How much hard (else soft) currency the player lacks for `count` of the item, in the language's text
// 1245191 (hard) or 1245190 (soft), with the amount and the item's name in their fields. Empty when
// neither price is positive.
std::string FormatMissingCurrencyText(const ShopItem& item, int32_t count);

// Item flags through the game's shop; unknown ids change nothing.
void ShopSetItemFlag(const std::string& id);
void ShopClearItemFlag(const std::string& id);
void ShopSetAllItemFlags();
void ShopClearAllItemFlags();
// Unlocks every item of the player's level or below.
void ClearShopLevelFlags();
void UnlockShopCategory(const std::string& categoryId);
void SetShopItemHighlight(const std::string& id, bool on);
void SetShopItemInfoHighlight(const std::string& id, bool on);
// Clears the catalogue's highlights, then tells the shop movie, if it is loaded.
void RemoveAllShopHighlights();
