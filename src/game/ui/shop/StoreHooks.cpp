/*
 * Connects the purchase client to the game's menus and the player's money. MakeStoreHooks fills
 * three callbacks: one repopulates the cash shop movie, one shows a message, and one runs when a
 * transaction ends. The last looks the product up in the store's sorted list and adds the scaled
 * amount to the matching account of the profile. With no menus, movie or profile, the helpers
 * return quietly.
 */
#include "game/ui/shop/StoreHooks.h"

#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "online/store/CashPacks.h"
#include "online/store/StoreItem.h"
#include "platform/store/PurchaseLibrary.h"
#include "plume/ASValue.h"
#include "plume/base/String.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/fx/FlashFX.h"

#include <cstring>

namespace {

constexpr char kCashShop[] = "menu_hardCashShop";
constexpr uint32_t kStoreMessageText = TextId(kStoreTexts, 21);

// Ties a product's virtual_cash_type text to the number its pack multiplier is asked by and,
// through a pointer to member, to the profile account that receives the amount. A new currency
// needs just a new row in the table.
struct PackCurrency {
    const char* name;
    int32_t type;
    CurrencyAccount game::player::PlayerProfile::*account;
};
const PackCurrency kPackCurrencies[] = {{"gold", 0, &game::player::PlayerProfile::softAccount},
                                        {"credit", 1, &game::player::PlayerProfile::hardAccount},
                                        {"social", 2, &game::player::PlayerProfile::friendAccount}};

void refreshShop(int32_t tab) {
    MenuManager* menus = GetGameMenus();
    plume::FlashFX* movie = menus ? menus->GetMovie() : nullptr;
    if (!movie) return;
    const plume::CharacterHandle shop = movie->find(kCashShop);
    if (!shop.isValid()) return;
    // The tab is set before onPopulate is invoked, so the movie's handler can already read it.
    plume::CharacterHandle(shop).setMember("currency", plume::ASValue(tab));
    shop.invokeMethod("onPopulate");
}

void showMessage(int32_t index) {
    HideLoadingAnim();
    // Index 0 is the one message with an alert; another index just ends the loading animation.
    if (index == 0) ShowNativeAlert(GetLocalizedText(kStoreMessageText), GetLocalizedText(kOkButtonText));
}

void credit(const InGameAppStore& store, const std::string& productId) {
    GameServices* game = GameServices::Get();
    game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (!profile) return;
    const StoreItemListRef products = store.GetSortedItemList();
    for (size_t i = 0; i < products.GetCount(); ++i) {
        const StoreItem& product = products.GetItem(i);
        const char* id = product.GetStringProperty("id");
        const char* kind = product.GetStringProperty("virtual_cash_type");
        // A product lacking an id or a cash type is passed over, which also keeps null out of the
        // comparisons.
        if (!id || !kind || productId != id) continue;
        for (const PackCurrency& currency : kPackCurrencies)
            if (std::strcmp(kind, currency.name) == 0) {
                const int32_t amount = ScalePackAmount(product.GetIntProperty("amount"),
                                                       profile->GetCurrencyPackMultiplier(currency.type));
                (profile->*currency.account).Add(amount, false);
            }
        // The first product with the id ends the search, so a listed duplicate cannot credit
        // twice. A cash type outside the table adds nothing.
        return;
    }
}

} // namespace

InGameAppStore::Hooks MakeStoreHooks(const InGameAppStore& store) {
    InGameAppStore::Hooks hooks;
    hooks.refreshShop = &refreshShop;
    hooks.showMessage = &showMessage;
    // The store is captured by reference, so it must outlive the hooks. The loading animation is
    // hidden for failed outcomes too.
    hooks.transactionEnded = [&store](const std::string& productId, platform::PurchaseOutcome outcome) {
        if (outcome == platform::PurchaseOutcome::Succeeded) credit(store, productId);
        HideLoadingAnim();
    };
    return hooks;
}
