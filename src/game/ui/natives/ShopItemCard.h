#pragma once

class ShopItem;
namespace plume {
class ASObject;
}

// The card object every item card clip reads, filled from one shop item: its localized name, id,
// flags, price with its currency and icon. The members that depend on what the item contains and on a
// running promotion are still to come.
void FillShopItemCard(const ShopItem& item, plume::ASObject& card, bool inventory);
