/*
 * Answers the calls the shop's movies make into the game, from the menu button to the finished
 * purchase. The button starts the movie load; once loaded, the start position is set and the menu
 * pushed. Buying an item only decides between waiting, refusing and offering the hard-currency
 * shop, while the purchase itself is carried out when the movie reports that it closed. A pending
 * flag on the Shop spans those two calls and blocks a second purchase, and the index of the last
 * category is kept so that the shop reopens there. Other natives fill the mini store, load card
 * pictures and report what the player looks at.
 */
#include "game/ui/shop/ShopNatives.h"

#include "core/audio/GameSounds.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "core/strings/ReplaceAll.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/FlashHost.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/GameStateGlue.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/hud/LotteryHud.h"
#include "game/ui/shop/ShopContentNatives.h"
#include "game/ui/shop/ShopItemCard.h"
#include "game/ui/shop/ShopMenus.h"
#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASArray.h"
#include "plume/script/ClassIds.h"
#include "twf/log/Log.h"

#include <memory>

namespace {

constexpr char kWaitingMenu[] = "menu_waitingForAction";
constexpr int32_t kOpenedByButton = 1;
constexpr int32_t kShortOfCurrency = 2;
// Tabs of the hard-currency shop count from 0, while the confirmation's currency codes below count
// from 1; soft is tab 0 but currency 1.
constexpr int32_t kSoftTab = 0;
constexpr int32_t kHardTab = 1;
constexpr int32_t kShopSoftCurrency = 1;
constexpr int32_t kShopHardCurrency = 2;
constexpr int32_t kBoughtPlacement = 1;
constexpr uint32_t kMonsterQuestionText = TextId(kMenusTexts, 90);
constexpr uint32_t kNoEggPlaceText = TextId(kMenusTexts, 202);
constexpr uint32_t kMiniStoreOwnedText = TextId(kMenusTexts, 185);
constexpr char kMonsterField[] = "#Monster#";
constexpr char kShopLevelField[] = "#nb#";

struct CategoryAction {
    const char* name;
    int32_t action;
};
// Pairs a category's name key, not its id, with the action to track. A category that is not in
// this table opens without being tracked.
constexpr CategoryAction kCategoryActions[] = {{"SHPCAT_MONSTERS", kMonstersTabAction},
                                               {"SHPCAT_DECORATIONS", kDecorationsTabAction},
                                               {"SHPCAT_HABITATS", kHabitatsTabAction},
                                               {"SHPCAT_COINMAKERS", kCoinMakersTabAction}};

// The category the shop opens on. SelectShopCategoryInMenu and NativeShopClosed write it, and
// setStartMembers hands it to the movie.
int32_t shopStartIndex = 0;

GameServices* services() {
    return GameServices::Get();
}
Shop* gameShop() {
    return services() ? services()->GetShop() : nullptr;
}
HomeIslandControls* homeIsland() {
    return services() ? HomeIslandControlsOf(services()->GetGameMode()) : nullptr;
}
// True in any state other than the home island. Purchases are refused then, and the mini store
// leaves out its prices.
bool visiting() {
    return services() && services()->GetGameStateKind() != kHomeIslandState;
}
std::string shopNativeText(uint32_t id) {
    const LocalizationService* texts = services() ? services()->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(id) : std::string();
}
// The item of the id; an id the shop does not list contains nothing.
const ShopItem* findItem(const std::string& id) {
    const Shop* catalogue = gameShop();
    if (!catalogue) return nullptr;
    const ShopItem& item = catalogue->GetItem(id);
    // A non-null result has at least one content entry, which is what lets callers take
    // GetContents().front() without a test. The pointer refers to the catalogue's own item.
    return item.GetContents().empty() ? nullptr : &item;
}

bool inZoomView() {
    const HomeIslandControls* home = homeIsland();
    return home && home->GetCurrentModeId() == kZoomMode;
}

// The shop's time ends; the close-up's counts on when the shop was opened over it.
void stopShopTimer() {
    // The services are used without a test here, so callers check them first.
    services()->GetUsageTimers().Stop(kShopTimer);
    if (inZoomView()) services()->GetUsageTimers().Start(kCloseUpTimer);
}

// Does nothing until the shop's clip exists, so the values have to be set once the movie has
// loaded and before its menu is pushed.
void setStartMembers(int32_t tab) {
    plume::FlashFX* movie = GetGameMenus() ? GetGameMenus()->GetMovie() : nullptr;
    if (!movie) return;
    plume::CharacterHandle clip = movie->find(kShopMenuClip);
    if (!clip.isValid()) return;
    clip.setMember("indexToStartAt", plume::ASValue(shopStartIndex));
    clip.setMember("indexToStartAtInShop", plume::ASValue(tab));
}

void closeShopMovie() {
    if (MenuManager* menu = GetGameMenus()) {
        // The menu leaves the stack and full-screen mode ends before the movie that holds its clip
        // is unloaded.
        menu->PopMenu(kShopMenuClip);
        services()->SetFullScreenMenuOpen(false);
        menu->RootUnLoadSwf(kShopMenuMovie);
    }
}

// Both balances must cover their price. An item at 500 soft and 0 hard needs 500 soft and is not
// held back by an empty hard account; without a profile nothing is affordable.
bool affordable(const ShopItem& item) {
    const game::player::PlayerProfile* profile = services()->GetPlayerProfile();
    return profile && profile->softAccount.GetBalance() >= item.GetSoftPrice() &&
           profile->hardAccount.GetBalance() >= item.GetHardPrice();
}

void askForMonster(const ShopItem& item, const std::string& id) {
    const LocalizationService* texts = services()->GetLocalizationService();
    const std::string name =
        texts ? texts->GetStringByTableName("ShopItems", item.GetNameKey()) : std::string();
    const std::string question = ReplaceAll(shopNativeText(kMonsterQuestionText), kMonsterField, name);
    // A soft price takes precedence here: with both set, the confirmation shows the soft one.
    // FormatMissingCurrencyText looks at the hard price first.
    const bool soft = item.GetSoftPrice() != 0;
    const HomeIslandControls* home = homeIsland();
    if (!home || home->HasNoFreeNest()) {
        ShowGenericPrompt("ToMuchEggs", shopNativeText(kNoEggPlaceText).c_str(),
                          shopNativeText(kOkButtonText).c_str(), nullptr, nullptr, nullptr);
        // The purchase ends here, so the pending flag is cleared; left set, it would make
        // NativeShopBuyItem ignore later purchases.
        if (Shop* catalogue = gameShop()) catalogue->SetPurchasePending(false);
        return;
    }
    // The item's id goes along as the uid, so the dialog can name the item it confirms. Nothing is
    // charged or placed at this point.
    ShowShopConfirm(question, soft ? item.GetSoftPrice() : item.GetHardPrice(),
                    soft ? kShopSoftCurrency : kShopHardCurrency, id, "SHOP");
}

// What a closed shop does with an accepted purchase.
void carryOutPurchase(const std::string& id) {
    const ShopItem* item = findItem(id);
    if (!item) return;
    // A pack still to come stops the purchase at its prompt; the shop stays open.
    if (!item->GetPackName().empty() && !services()->GetPackManager().IsPackAvailable(item->GetPackName())) {
        services()->RequestPack(item->GetPackName());
        return;
    }
    // Only the first content entry decides what kind of purchase this is and what gets placed.
    const std::string& first = item->GetContents().front();
    // A monster with a price needs the player's confirmation first, and returning here leaves the
    // shop movie loaded beneath the dialog. A free monster goes on and is placed directly.
    if (FindMonsterTemplate(first) && (item->GetSoftPrice() != 0 || item->GetHardPrice() != 0)) {
        askForMonster(*item, id);
        return;
    }
    if (IsLotteryItem(*item)) {
        EnterLotteryMode();
    } else {
        if (HomeIslandControls* home = homeIsland()) home->PlaceNewItem(first, kBoughtPlacement);
        // Sent with the shop item's id, not the id of the content that was placed.
        RequirementEvent::Send(kShopPurchaseRequirement, id);
    }
    closeShopMovie();
}

// The mini store's price of the item for the zoomed monster.
int32_t scaledPrice(const ShopItem& item) {
    const HomeIslandControls* home = homeIsland();
    const MonsterInstance* zoomed = home ? home->GetZoomedMonster() : nullptr;
    // The price depends on the monster in close-up. With none, or one without a template, the
    // factor is 0 and so is the price.
    const float factor = zoomed && zoomed->GetTemplate() ? zoomed->GetTemplate()->GetPriceFactor() : 0.0f;
    // A divisor of 0 in the constants gives an infinite or no factor: the price is held to 32 bits.
    const int32_t hard = TruncatedInt(float(item.GetHardPrice()) * factor);
    // With a factor of 2.5, a hard price of 4 gives 10 and is returned; an item with hard 0 and
    // soft 150 gives 0 first and then 375 from the soft price.
    return hard >= 1 ? hard : TruncatedInt(float(item.GetSoftPrice()) * factor);
}

plume::ASObject* miniStoreEntry(plume::Player* player, const Shop& catalogue, const ShopItem& item) {
    const game::player::PlayerProfile* profile = services()->GetPlayerProfile();
    // Inventory is counted only for items the catalogue finds; for others the entry is built as if
    // none were owned.
    const int32_t held =
        profile && catalogue.FindItem(item.GetId()) ? profile->GetInventory().GetCount(item.GetId()) : 0;
    const LocalizationService* texts = services()->GetLocalizationService();
    plume::ASObject* entry = new plume::ASObject(player);
    // The name field shows the experience reward, not the item's name: a reward of 12.5 gives
    // "12.5" followed by the localized unit.
    entry->setMember(
        "name",
        plume::ASValue((StreamedNumber(item.GetXpReward()) + " " + shopNativeText(kXpUnitText)).c_str()));
    entry->setMember("uid", plume::ASValue(item.GetId().c_str()));
    // Owned items come first: the price field then holds the owned text and freeUse the count.
    // With none owned, a price is set at home, while on a visit the entry has no price member at
    // all.
    if (held > 0) {
        entry->setMember("price", plume::ASValue(shopNativeText(kMiniStoreOwnedText).c_str()));
        entry->setMember("freeUse", plume::ASValue(held));
    } else if (!visiting()) {
        const int32_t price = scaledPrice(item);
        entry->setMember("price", plume::ASValue(texts ? texts->FormatNumber(price, false)
                                                       : std::to_string(price).c_str()));
    }
    entry->setMember("locked", plume::ASValue(item.IsLocked()));
    // The level replaces #nb# in the localized text, so a level of 7 puts "7" there. It is set for
    // unlocked items too; locked tells the movie which state applies.
    entry->setMember("levelReq", plume::ASValue(ReplaceAll(shopNativeText(kLevelRequirementText),
                                                           kShopLevelField, std::to_string(item.GetLevel()))
                                                    .c_str()));
    // This field has its own coding: 1 for an item without a hard price and 0 for one with it.
    entry->setMember("currency", plume::ASValue(item.GetHardPrice() < 1 ? 1 : 0));
    entry->setMember("icon", plume::ASValue(ShopIconPath(item.GetNameKey()).c_str()));
    return entry;
}

} // namespace

int32_t GetShopStartIndex() {
    return shopStartIndex;
}

void SelectShopCategoryInMenu(const std::string& categoryId) {
    const Shop* catalogue = gameShop();
    // An unknown category leaves the index as it was, so the shop opens where it was last closed.
    if (catalogue && catalogue->HasCategory(categoryId))
        shopStartIndex = catalogue->GetCategory(categoryId).GetOrder();
}

void NativeMenuShopOnUp(const plume::FunctionCall&) {
    // A second press while the movie is loading or open is ignored, so it is not loaded or its
    // timer started twice.
    if (!services() || IsMenuOpenOrLoading(kShopMenuMovie, kShopMenuClip)) return;
    PostReport("Menu_Shop", "open");
    setStartMembers(0);
    // A purchase left pending by an earlier visit to the shop would block buying in this one.
    if (Shop* catalogue = gameShop()) catalogue->SetPurchasePending(false);
    if (MenuManager* menu = GetGameMenus()) menu->RootLoadSwf(kShopMenuMovie);
    SendRequirement(kShopButtonRequirement);
    if (Shop* catalogue = gameShop()) catalogue->SetOpenedFrom(kOpenedByButton);
    services()->GetUsageTimers().Start(kShopTimer);
    TrackingEvents::TrackUiAction(kShopOpenedAction);
    // The two timers take turns: the close-up's stops while the shop covers it, and stopShopTimer
    // starts it again.
    if (inZoomView()) services()->GetUsageTimers().Stop(kCloseUpTimer);
}

void NativeMenuShopOnDown(const plume::FunctionCall&) {
    if (services()) stopShopTimer();
}

void NativeShopSwfWasLoaded(const plume::FunctionCall&) {
    // TakeMenuMovieLoaded decides whether this report is acted on; when it declines, no menu is
    // pushed and the HUD is left alone.
    if (!services() || !TakeMenuMovieLoaded(kShopMenuMovie)) return;
    // Must come before setStartMembers, which passes on the index chosen here. An empty category
    // keeps the index of the last visit.
    if (!GetRequestedShopCategory().empty()) SelectShopCategoryInMenu(GetRequestedShopCategory());
    setStartMembers(GetRequestedShopTab());
    if (Shop* catalogue = gameShop()) catalogue->SetPurchasePending(false);
    if (MenuManager* menu = GetGameMenus()) menu->PushMenu(kShopMenuClip);
    services()->SetFullScreenMenuOpen(true);
    // Gives back the input that OpenShopMenu took away when it started the load.
    if (Hud* hud = services()->GetHud()) hud->inputEnabled = true;
    ResetMenuButton(true);
    ShowMenuButton();
    RefreshShopBuyMoneyButton();
}

void NativeShopBuyItem(const plume::FunctionCall& call) {
    const std::string id = ArgText(call, 1);
    PostReport("BuyItem", id.c_str());
    // False is set up front, so each early return below refuses the purchase. True is given only
    // for an affordable item that closes the shop after buying.
    if (call.result) call.result->setBool(false);
    Shop* catalogue = gameShop();
    const ShopItem* item = visiting() ? nullptr : findItem(id);
    if (!item || !catalogue) return;
    // An affordable item shows the waiting menu and nothing is charged here. If it quits after
    // buying, the pending flag is set together with the true result; NativeShopClosed then carries
    // the purchase out.
    if (affordable(*item) && !catalogue->IsPurchasePending()) {
        ShowWaitingForAction();
        if (item->GetQuitAfterBuy()) {
            catalogue->SetPurchasePending(true);
            if (call.result) call.result->setBool(true);
        }
        return;
    }
    // While a purchase is pending, a further one is dropped, without sending the player to the
    // hard-currency shop.
    if (catalogue->IsPurchasePending()) return;
    const std::string shortfall = FormatMissingCurrencyText(*item, 1);
    catalogue->hardCashShopReturnState = kShortOfCurrency;
    // The tab follows the same test as the shortfall text, a hard price of at least 1, so the text
    // and the tab speak of the same currency.
    OpenHardCashShop(true, item->GetHardPrice() >= 1 ? kHardTab : kSoftTab, shortfall);
    PlaySoundEvent("EVT_SPEND_OUTOFCASH");
}

void NativeShopClosed(const plume::FunctionCall& call) {
    if (!services()) return;
    const int32_t index = ArgInt(call, 0);
    shopStartIndex = index;
    // The number of arguments matters: an index alone is a plain close, an index with true is
    // confirmed but buys nothing, and a purchase needs true and an item id as well.
    const bool confirmed = call.nargs >= 2 && ArgBool(call, 1);
    const bool purchase = confirmed && call.nargs >= 3;
    const std::string id = purchase ? ArgConvertedText(call, 2) : std::string();
    // The shop timer runs on only for a confirmed close at index 0. A close with (2, true, id)
    // stops it, one with (0, true, id) does not.
    if (index != 0 || !confirmed) stopShopTimer();
    // A purchase made while visiting is treated as a plain close. In the other branch
    // carryOutPurchase decides whether the movie closes, since a missing pack or a confirmation
    // keeps it open.
    if (!purchase || visiting()) {
        closeShopMovie();
        if (Shop* catalogue = gameShop()) catalogue->SetOpenedFrom(0);
    } else {
        carryOutPurchase(id);
    }
    // The waiting menu goes away after any purchase report, including one that stopped at a
    // prompt.
    if (purchase)
        if (MenuManager* menu = GetGameMenus()) menu->PopMenu(kWaitingMenu);
    ClearLocateAndShopHighlights();
}

void NativeShopHasPromos(const plume::FunctionCall& call) {
    const Shop* catalogue = gameShop();
    if (call.result) call.result->setBool(catalogue && catalogue->IsPromotionActive());
}

void NativeCategoryItemsLoading(const plume::FunctionCall& call) {
    const Shop* catalogue = gameShop();
    if (!catalogue) return;
    const std::string name = catalogue->GetCategory(ArgText(call, 0)).GetNameKey();
    for (const CategoryAction& category : kCategoryActions)
        if (name == category.name) {
            TrackingEvents::TrackUiAction(category.action);
            return;
        }
}

void NativeCardFlips(const plume::FunctionCall& call) {
    // Only a flip reported with true counts; other flips send no requirement.
    if (!ArgBool(call, 1)) return;
    const std::string id = ArgText(call, 0);
    const ShopItem* item = findItem(id);
    if (!item) return;
    const std::string& first = item->GetContents().front();
    // A monster card meets two requirements at once, one for its element and one for the monster
    // itself. Other items report their shop category instead, and content that is neither sends
    // nothing.
    if (const std::shared_ptr<MonsterTemplate> monster = FindMonsterTemplate(first)) {
        RequirementEvent::Send(kMonsterElementRequirement, int32_t(monster->GetElementType()));
        RequirementEvent::Send(kMonsterInfoRequirement, first);
    } else if (services()->GetManagers().GetItemManager()->FindTemplate(first)) {
        RequirementEvent::Send(kShopInfoRequirement, gameShop()->FindCategoryOfItem(id));
    }
}

void NativeLoadShopItemBG(const plume::FunctionCall& call) {
    plume::ASObject* object = call.nargs >= 1 ? call.arg(0).toObject() : nullptr;
    const std::string path = ArgText(call, 1);
    // The class check is what makes the cast to Character below valid, since the script can pass
    // any object.
    if (!object || !object->is(plume::CLASS_CHARACTER) || path.empty()) return;
    if (!LoadFittedPicture(plume::CharacterHandle(static_cast<plume::Character*>(object)), path.c_str()))
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: the shop card picture %s does not load: the card shows none\n", path.c_str());
}

void NativeGetMiniStoreContent(const plume::FunctionCall& call) {
    plume::ASObject* object = call.nargs >= 1 ? call.arg(0).toObject() : nullptr;
    Shop* catalogue = gameShop();
    // The script supplies the array to fill. Without a proper array or a shop, the result is null,
    // which differs from the empty array of a subcategory that has no items.
    if (!object || !object->is(plume::CLASS_ARRAY) || !catalogue) {
        if (call.result) call.result->setObject(nullptr);
        return;
    }
    auto* entries = static_cast<plume::ASArray*>(object);
    catalogue->SetMiniShopBusy(false);
    Shop::ItemList items = catalogue->GetItemsOfSubcategory(catalogue->GetMiniShopSubcategory());
    // Sorted before the entries are made, because the movie receives them in the order they are
    // pushed.
    items.sort(&ShopItem::OrderLess);
    for (const ShopItem& item : items)
        entries->push(plume::ASValue(miniStoreEntry(CallingPlayer(call), *catalogue, item)));
    if (call.result) call.result->setObject(entries);
}
