#pragma once

#include <memory>
#include <string>

class MonsterTemplate;
class ShopItem;
namespace plume {
class ASObject;
}

// The card object every item card clip reads, filled from one shop item: its localized name, id,
// flags, price with its currency, the count owned and icon, then what the item contains (a monster, a
// coin maker, a habitat, a decoration) and its running promotion.
void FillShopItemCard(const ShopItem& item, plume::ASObject& card, bool inventory);

// Whether buying the item opens the lottery instead of placing what it contains.
bool IsLotteryItem(const ShopItem& item);

// The shop's icon of a name: the icon folder, the name, ".tga".
std::string ShopIconPath(const std::string& name);
// As a default output stream writes a float: six significant digits, no trailing zeros.
std::string StreamedNumber(float value);
// The monster template of the id; null when the id names none.
std::shared_ptr<MonsterTemplate> FindMonsterTemplate(const std::string& id);
