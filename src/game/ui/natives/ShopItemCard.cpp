/*
 * Copies one shop item into the script object that an item card reads. The item's name key serves
 * twice, to look up the localized name and to build the icon path, and the price and currency
 * members are chosen together so that they match.
 */
#include "game/ui/natives/ShopItemCard.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "game/economy/ShopItem.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"

#include <string>

namespace {

constexpr char kItemNames[] = "ShopItems";
constexpr char kIconExtension[] = ".tga";
constexpr int kSoftCurrency = 1;
constexpr int kHardCurrency = 0;

// Gives an empty name when the game services or the localization service are not there; the card
// is still filled.
std::string itemName(const ShopItem& item) {
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetStringByTableName(kItemNames, item.GetNameKey()) : std::string();
}

} // namespace

void FillShopItemCard(const ShopItem& item, plume::ASObject& card, bool inventory) {
    // An item without a hard-currency price sells for soft currency.
    const bool soft = item.GetHardPrice() < 1;
    // A hard price of 5 gives "5" with currency 0, whatever the soft price is. A hard price of 0
    // with a soft price of 250 gives "250" with currency 1.
    const int32_t price = soft ? item.GetSoftPrice() : item.GetHardPrice();
    const std::string icon = ConstantsTable::GetInstance().Get(ConstantId::TabIconPathPrefix).GetString() +
                             item.GetNameKey() + kIconExtension;
    card.setMember("name", plume::ASValue(itemName(item).c_str()));
    card.setMember("uid", plume::ASValue(item.GetId().c_str()));
    card.setMember("locked", plume::ASValue(item.IsLocked()));
    card.setMember("highlight", plume::ASValue(item.IsHighlighted()));
    card.setMember("info_highlight", plume::ASValue(item.IsInfoHighlighted()));
    card.setMember("price", plume::ASValue(std::to_string(price).c_str()));
    card.setMember("currency", plume::ASValue(soft ? kSoftCurrency : kHardCurrency));
    card.setMember("inventory", plume::ASValue(inventory));
    card.setMember("icon", plume::ASValue(icon.c_str()));
}
