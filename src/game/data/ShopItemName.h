#pragma once

#include <string>

// The localized display name of the shop entry of the id, from the text table "ShopItems"; empty
// without the texts.
std::string GetShopItemName(const std::string& id);
