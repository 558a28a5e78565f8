/*
 * Builds the shop movie's content as nested script objects, from categories down to item cards.
 * NativeGetContent sorts the categories and has categoryRecord make a record of each one in the
 * shop; that walks the subcategories, drops what isListed refuses and lets FillShopItemCard fill
 * the cards. The player's bag and the monster manager are passed down because they decide which
 * monsters are still offered. The records go into the array the movie passed in, which is also the
 * answer.
 */
#include "game/ui/shop/ShopContentNatives.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/shop/ShopItemCard.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASArray.h"
#include "plume/script/ClassIds.h"

#include <string>

namespace {

constexpr char kCategoryNames[] = "ShopCategories";

// Gives null for no argument, for a value that is no object and for an object that is no array.
// The class check is what makes the static cast valid.
plume::ASArray* arrayArgument(const plume::FunctionCall& call) {
    if (call.nargs < 1) return nullptr;
    plume::ASObject* object = call.arg(0).toObject();
    return object && object->is(plume::CLASS_ARRAY) ? static_cast<plume::ASArray*>(object) : nullptr;
}

// A monster is offered only to a player who has none of its kind, on the island or in the bag.
bool isListed(const ShopItem& item, const MonsterManager& monsters, const Inventory* bag) {
    if (item.GetContents().empty()) return true;
    // Only the first content decides; further contents are not looked at.
    const std::string& first = item.GetContents().front();
    if (!monsters.templates.count(first)) return true;
    // Two different ids are compared: the island is searched by the monster's template, the bag by
    // the shop item's own id. Without a bag only the island counts.
    return !monsters.HasMonsterOfTemplate(first) && (!bag || bag->GetCount(item.GetId()) == 0);
}

// Without the text service the category keeps its place under an empty name.
std::string categoryName(const ShopCategory& category) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetStringByTableName(kCategoryNames, category.GetNameKey()) : std::string();
}

// The subcategories do not show in the record: their cards are joined into one list, subcategory
// after subcategory. Sorting happens within each, so an item never moves ahead of an earlier
// subcategory.
plume::ASObject* categoryRecord(plume::Player* player, const Shop& shop, const ShopCategory& category,
                                int32_t index, const MonsterManager& monsters, const Inventory* bag) {
    plume::ASArray* products = plume::ASArray::create(player);
    bool promotion = false;
    for (const ShopSubcategory& subcategory : shop.GetSubcategoriesOfCategory(category.GetId())) {
        Shop::ItemList items = shop.GetItemsOfSubcategory(subcategory.GetId());
        items.sort(&ShopItem::OrderLess); // a list's sort is stable
        for (const ShopItem& item : items) {
            if (!isListed(item, monsters, bag)) continue;
            plume::ASObject* card = new plume::ASObject(player);
            // False marks the card as one of the shop, not of the inventory.
            FillShopItemCard(item, *card, false);
            products->push(plume::ASValue(card));
            // Comes after the isListed check, so a promotion on a hidden item does not flag the
            // category. Once true it stays true.
            promotion = promotion || item.IsOnPromotion();
        }
    }
    plume::ASObject* record = new plume::ASObject(player);
    record->setMember("name", plume::ASValue(categoryName(category).c_str()));
    record->setMember("uid", plume::ASValue(category.GetId().c_str()));
    record->setMember("index", plume::ASValue(index));
    record->setMember("icon", plume::ASValue(ShopIconPath(category.GetNameKey()).c_str()));
    record->setMember("productList", plume::ASValue(products));
    record->setMember("promotion", plume::ASValue(promotion));
    return record;
}

} // namespace

bool CompareShopCategoriesByOrder(const ShopCategory& a, const ShopCategory& b) {
    return a.GetOrder() < b.GetOrder();
}

void NativeGetContent(const plume::FunctionCall& call) {
    plume::ASArray* content = arrayArgument(call);
    GameServices* game = GameServices::Get();
    const Shop* shop = game ? game->GetShop() : nullptr;
    if (!content) {
        if (call.result) call.result->setObject(nullptr);
        return;
    }
    // Answered before the shop is checked: without a shop the movie gets its array back unchanged.
    if (call.result) call.result->setObject(content);
    if (!shop) return;
    const game::player::PlayerProfile* profile = game->GetPlayerProfile();
    const Inventory* bag = profile ? &profile->GetInventory() : nullptr;
    // A copy, because the shop is const and its own order has to stay as it is.
    std::list<ShopCategory> categories = shop->GetCategories();
    categories.sort(&CompareShopCategoriesByOrder);
    const MonsterManager& monsters = *game->GetManagers().GetMonsterManager();
    // Counts only the categories that are in the shop: if the second of three is not, the others
    // get 0 and 1.
    int32_t index = 0;
    for (const ShopCategory& category : categories)
        if (category.IsInShop())
            content->push(
                plume::ASValue(categoryRecord(CallingPlayer(call), *shop, category, index++, monsters, bag)));
}
