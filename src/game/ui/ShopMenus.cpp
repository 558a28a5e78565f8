/*
 * Passes shop requests on to the catalogue held by GameServices and builds the text for a purchase
 * the player cannot afford. Nothing is stored here: each function looks its services up again on
 * every call. When a service is missing, the flag and highlight functions do nothing and the text
 * comes back empty. Changes go to the catalogue, and only RemoveAllShopHighlights also reaches
 * into the menu movie.
 */
#include "game/ui/ShopMenus.h"

#include "core/localization/FormatLocalizedString.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/ui/MenuQueries.h"
#include "plume/fx/FlashFX.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kMissingHardCurrencyText = 1245191;
constexpr uint32_t kMissingSoftCurrencyText = 1245190;

Shop* shop() {
    GameServices* game = GameServices::Get();
    return game ? game->GetShop() : nullptr;
}

} // namespace

std::string FormatMissingCurrencyText(const ShopItem& item, int32_t count) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (!texts || !profile) return std::string();
    // An item without a name key is looked up by its id instead.
    const std::string name = GetShopItemName(item.GetNameKey().empty() ? item.GetId() : item.GetNameKey());
    // 64-bit sums: a count of many expensive items does not wrap.
    int64_t missing = 0;
    uint32_t format = 0;
    // Widening count first makes the multiplication itself 64-bit. 3 items at 1,000,000,000 give
    // 3,000,000,000, more than the int32_t maximum of 2,147,483,647.
    const int64_t hardTotal = int64_t(count) * item.GetHardPrice();
    const int64_t softTotal = int64_t(count) * item.GetSoftPrice();
    // The hard price wins when an item has both; the soft price is then ignored. With a count of
    // 2, a hard price of 5 and a balance of 4, missing is 2 * 5 - 4 = 6. A count of zero makes
    // both totals zero and ends in the empty string.
    if (hardTotal >= 1) {
        missing = hardTotal - profile->hardAccount.GetBalance();
        format = kMissingHardCurrencyText;
    } else if (softTotal > 0) {
        missing = softTotal - profile->softAccount.GetBalance();
        format = kMissingSoftCurrencyText;
    } else {
        return std::string();
    }
    // Each field takes the next value of its kind, so the Japanese and Korean texts, which name the
    // item before the amount, read right without an order of their own.
    const std::vector<FormatArgument> arguments = {
        FormatArgument{int32_t(std::min<int64_t>(missing, std::numeric_limits<int32_t>::max()))}, name};
    return FormatString(texts->GetString(format), arguments);
}

void ShopSetItemFlag(const std::string& id) {
    if (Shop* catalogue = shop()) catalogue->LockItem(id);
}

void ShopClearItemFlag(const std::string& id) {
    if (Shop* catalogue = shop()) catalogue->UnlockItem(id);
}

void ShopSetAllItemFlags() {
    if (Shop* catalogue = shop()) catalogue->LockAllItems();
}

void ShopClearAllItemFlags() {
    if (Shop* catalogue = shop()) catalogue->UnlockAllItems();
}

void ClearShopLevelFlags() {
    GameServices* game = GameServices::Get();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    Shop* catalogue = shop();
    // The level is read at the time of the call, so this call does not cover levels reached later.
    if (catalogue && profile) catalogue->UnlockItemsUpToLevel(int32_t(profile->GetLevel()));
}

void UnlockShopCategory(const std::string& categoryId) {
    if (Shop* catalogue = shop()) catalogue->UnlockItemsOfCategory(categoryId);
}

void SetShopItemHighlight(const std::string& id, bool on) {
    if (Shop* catalogue = shop()) catalogue->SetItemHighlight(id, on);
}

void SetShopItemInfoHighlight(const std::string& id, bool on) {
    if (Shop* catalogue = shop()) catalogue->SetItemInfoHighlight(id, on);
}

void RemoveAllShopHighlights() {
    if (Shop* catalogue = shop()) catalogue->ClearAllHighlights();
    GameServices* game = GameServices::Get();
    MenuManager* menus = game ? game->GetMenuManager() : nullptr;
    plume::FlashFX* movie = menus ? menus->GetMovie() : nullptr;
    // The catalogue is already cleared here; without a movie only the on-screen part is skipped.
    if (!movie) return;
    const plume::CharacterHandle shopMovie = movie->find("shop_all");
    if (shopMovie.isValid()) shopMovie.invokeMethod("removeAllHighlights");
}
