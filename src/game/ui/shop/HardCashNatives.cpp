/*
 * Serves the cash shop's movie and its free-cash prompt, reaching the store, the player and the
 * texts through GameServices. Once the movie is loaded the menu is pushed, and RefreshHardCashShop
 * hands it a tab and invokes its onPopulate. NativeGetHardCashShopContent answers with a tab's
 * packs, or with a bare label while the catalogue is awaited or the network is away. A purchase
 * must pass the network and store checks before it becomes a transaction. The free-cash natives
 * share the stored follow records, which decide what is still on offer.
 */
#include "game/ui/shop/HardCashNatives.h"

#include "core/audio/GameSounds.h"
#include "core/localization/CurrentLanguage.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/settings/TimestampStore.h"
#include "core/strings/SharedStrings.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/FriendProviders.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/MovieRecord.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/social/FriendManager.h"
#include "game/social/NetworkStatus.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/NativeObjects.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "game/ui/shop/ShopMenus.h"
#include "online/store/CashPacks.h"
#include "online/store/InGameAppStore.h"
#include "plume/FunctionCall.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "twf/log/Log.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// First argument of GameText for the shop's own texts; the Text constants from kHeaderText to
// kPromoMinutesText are entries under it.
constexpr int32_t kShopTexts = 19;
constexpr int32_t kHeaderText = 24;
constexpr int32_t kBonusWordText = 25;
constexpr int32_t kDefaultDescriptionText = 15;
constexpr int32_t kUnavailableText = 23;
constexpr int32_t kCannotSellText = 21;
// An index of store messages, not a text entry: ShowHardCashStoreMessage compares its argument
// with it.
constexpr int32_t kCannotSellMessage = 0;
constexpr int32_t kLongPromoText = 27;
constexpr int32_t kPromoDaysText = 28;
constexpr int32_t kPromoHoursText = 29;
constexpr int32_t kPromoMinutesText = 30;
// Both limits are in hours: 120 is five days, 72 is three.
constexpr int64_t kLongPromoHours = 120;
constexpr int64_t kPromoDaysFromHours = 72;
constexpr int64_t kHoursPerDay = 24;
// Serves twice, as seconds in a minute and as minutes in an hour.
constexpr int64_t kPerMinute = 60;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr int64_t kMicrosecondsPerMinute = kPerMinute * kMicrosecondsPerSecond;
// 3,600,000,000 does not fit 32 bits, so the time constants are 64-bit.
constexpr int64_t kMicrosecondsPerHour = kPerMinute * kMicrosecondsPerMinute;
constexpr char kEndingColour[] = "<font color=\"red\">";
constexpr int32_t kCommonTexts = 1;
constexpr int32_t kNoNetworkText = 178;
constexpr char kHeaderColour[] = "<font color=\"#003366\">";
constexpr char kFontEnd[] = "</font>";
// Counts the terminating zero, so a description keeps at most 255 bytes.
constexpr size_t kDescriptionSize = 256;
constexpr int32_t kFrench = 1;

constexpr char kShopMenu[] = "menu_hardCashShop";
constexpr char kHeaderLabel[] = "menu_hardCashShop.header.label";
constexpr char kTimeLabel[] = "menu_hardCashShop.time";
constexpr char kDescriptionLabel[] = "menu_hardCashShop.description.label";
constexpr char kStoreCommand[] = "HardCurrencyStore";

constexpr int32_t kCashSoftTab = 0;
constexpr int32_t kCashHardTab = 1;
constexpr int32_t kBackChoice = -1;
constexpr int32_t kDealChoice = 0;
constexpr int32_t kLikeChoice = 1;
constexpr int32_t kFollowChoice = 2;

// A tab's currency: its name in the catalogue, its type for promotions and multipliers, its tracking.
struct TabCurrency {
    // Must equal the product's "virtual_cash_type" exactly, or the tab stays without packs.
    const char* name;
    // For soft and hard this is also the tab's number; NativeGetCurrencyPromos relies on the types
    // running from 0 to 2.
    int32_t type;
    int32_t trackingId;
};
constexpr TabCurrency kSoftCurrency{"gold", 0, kSoftCurrencyTabAction};
constexpr TabCurrency kHardCurrency{"credit", 1, kHardCurrencyTabAction};
constexpr TabCurrency kFriendCurrency{"social", 2, kFriendCurrencyTabAction};

// Tabs other than 0 and 1, negative ones included, fall through to the friend currency.
TabCurrency currencyOfTab(int32_t tab) {
    return tab == kCashHardTab ? kHardCurrency : tab == kCashSoftTab ? kSoftCurrency : kFriendCurrency;
}

// Without a player the balance reads 0, so the shop can still be filled.
int32_t balanceOf(const TabCurrency& currency, const game::player::PlayerProfile* player) {
    if (!player) return 0;
    const CurrencyAccount& account = currency.type == kHardCurrency.type   ? player->hardAccount
                                     : currency.type == kSoftCurrency.type ? player->softAccount
                                                                           : player->friendAccount;
    return account.GetBalance();
}

// Store properties can be null, and building a std::string from a null pointer is undefined; null
// becomes empty text here.
std::string text(const char* value) {
    return value ? value : std::string();
}

// Makes the two-line pack text, such as a name, "<br>" and "x 1500". A text id of 0 leaves the
// name empty, and without the text service the amount is written without grouping.
std::string packDescription(const StoreItem& product, int32_t amount) {
    const int32_t nameId = InGameAppStore::GetItemDisplayNameTextId(text(product.GetStringProperty("id")));
    std::string name = nameId ? GameText(0, nameId) : std::string();
    if (GetCurrentLanguage() == kFrench) StripUpperCaseAccents(name);
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    const std::string grouped = texts ? texts->FormatNumber(amount, false) : std::to_string(amount);
    char description[kDescriptionSize];
    // snprintf cuts a text that is too long and still terminates it, so a long name can cost the
    // amount at the end.
    std::snprintf(description, sizeof description, "%s<br>x %s", name.c_str(), grouped.c_str());
    return description;
}

MovieRecord packEntry(const StoreItem& product, int32_t amount, double multiplier, int32_t position) {
    const PackPriceTexts prices = GetPackPriceTexts(product);
    MovieRecord entry;
    entry.Set("bonus", GetPackBonusText(product, multiplier, GameText(kShopTexts, kBonusWordText)))
        .Set("weight", GetPackWeight(position))
        .Set("uid", text(product.GetStringProperty("id")))
        .Set("description", packDescription(product, amount))
        .Set("strike", false)
        .Set("price", prices.price)
        .Set("promo_price", prices.promoPrice);
    // On promotion the fields change roles: "price" carries the promotional price, while "bonus"
    // carries the regular one, to be struck through. The bonus text set above therefore gives way.
    if (prices.ShowsPromoPrice())
        entry.Set("price", prices.promoPrice)
            .Set("rebate", prices.rebate)
            .Set("bonus", prices.price)
            .Set("strike", true);
    return entry;
}

std::vector<MovieRecord> packEntries(const InGameAppStore& store, const TabCurrency& currency,
                                     const game::player::PlayerProfile* player) {
    // Without a player the packs are shown at their plain amounts.
    const double multiplier = player ? player->GetCurrencyPackMultiplier(currency.type) : 1.0;
    std::vector<MovieRecord> entries;
    const StoreItemListRef list = store.GetSortedItemList();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const StoreItem& product = list.GetItem(i);
        // A product without the property compares as empty text, which matches none of the
        // currency names, so it is skipped too.
        if (text(product.GetStringProperty("virtual_cash_type")) != currency.name) continue;
        // A pack that would take currency is no pack to sell.
        const int32_t amount = ScalePackAmount(product.GetIntProperty("amount"), multiplier);
        // The check comes after scaling, so it judges the amount the player would see. An amount
        // of 0 passes.
        if (amount < 0) {
            twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                      "Store product %s: its amount %d is below 0: the pack is not shown\n",
                      text(product.GetStringProperty("id")).c_str(), amount);
            continue;
        }
        // The position is the number of packs accepted so far, not the catalogue index: if the
        // second product is skipped, the third gets position 1. Weights thus follow the visible
        // order without gaps.
        entries.push_back(packEntry(product, amount, multiplier, int32_t(entries.size())));
    }
    return entries;
}

void setLabelResult(const plume::FunctionCall& call, const std::string& label) {
    SetResultObject(call, MovieRecord().Set("label", label));
}

std::string plainHeader() {
    return kHeaderColour + GameText(kShopTexts, kHeaderText) + kFontEnd;
}

// The header of the shop, or the running promotion's text in the player's language.
std::string shopHeader(const InGameAppStore& store) {
    // Only the first promotion supplies a header; when it has no text for the current language the
    // plain header is used.
    if (store.GetPromoCount() > 0)
        if (const char* promoted = store.GetPromo(0)->GetText(GetCurrentLanguageCode())) return promoted;
    return plainHeader();
}

std::string promoText(int32_t entry, const std::vector<FormatArgument>& values) {
    return FormatString(GameText(kShopTexts, entry), values);
}

// Hiding the animation matters to NativeHardCashShopBuyItem, which has already started it when it
// finds no network.
void showNoNetwork(GameServices& game) {
    game.ShowTitledAlert(GameText(kCommonTexts, kNoNetworkText), std::string());
    HideLoadingAnim();
}

// The offer's like is Facebook's follow, its follow Twitter's.
bool isRecorded(uint32_t provider) {
    return TimestampStore::GetInstance().Has(FriendManager::FollowRecordKey(provider));
}

} // namespace

// The order of the checks counts: the catalogue first, then the network, then the content. Only
// the last stage tracks the tab and writes to the movie's labels.
void NativeGetHardCashShopContent(const plume::FunctionCall& call) {
    const int32_t tab = ArgInt(call, 0);
    GameServices* game = GameServices::Get();
    if (!game) return;
    InGameAppStore& store = game->GetAppStore();
    // The movie gets an answer at once even though there is nothing to show; RefreshHardCashShop
    // makes it ask again later.
    if (WaitForCatalogue(store, tab)) {
        setLabelResult(call, std::string());
        return;
    }
    if (!IsNetworkReachable()) {
        // The plain header is answered so that the shop keeps its title behind the alert.
        setLabelResult(call, plainHeader());
        showNoNetwork(*game);
        return;
    }
    const std::string header = shopHeader(store);
    const TabCurrency currency = currencyOfTab(tab);
    // Reached only when content is served, so a tab that first waits for its catalogue and is then
    // refreshed is not tracked for the wait.
    TrackingEvents::TrackUiAction(currency.trackingId);
    const game::player::PlayerProfile* player = game->GetPlayerProfile();
    // The content is built only for a caller that takes a result; the labels below are written
    // either way.
    if (call.result) {
        plume::Player* owner = CallingPlayer(call);
        plume::ASObject* content =
            MovieRecord().Set("label", header).Set("coins", balanceOf(currency, player)).MakeObject(owner);
        content->setMember(plume::String("packages"),
                           plume::ASValue(MakeRecordArray(owner, packEntries(store, currency, player))));
        // Echoes the tab as it was passed, not the currency's type: tab 7 gets the friend packs
        // but still reads 7.
        content->setMember(plume::String("currency"), plume::ASValue(tab));
        call.result->setObject(content);
    }
    // Set as HTML because the header can carry font tags, as plainHeader's does.
    MenuClip(kHeaderLabel).setHtmlText(header.c_str());
    // Without a promotion the time label is left as it is.
    if (store.GetPromoCount() > 0) MenuClip(kTimeLabel).setHtmlText(GetPromoTimeText(store).c_str());
    store.HideActivityIndicator();
}

// The loading animation starts before the checks, so a path that gives up has to end it. Once the
// transaction is requested nothing here hides it.
void NativeHardCashShopBuyItem(const plume::FunctionCall& call) {
    const std::string product = ArgText(call, 0);
    GameServices* game = GameServices::Get();
    if (!game) return;
    ShowLoadingAnim();
    if (!IsNetworkReachable()) {
        showNoNetwork(*game);
        return;
    }
    InGameAppStore& store = game->GetAppStore();
    if (store.GetState() != InGameAppStore::kReady) {
        // Index 0 is the message that the store cannot sell now.
        store.ShowStoreMessage(0);
        return;
    }
    // Played only when the request really goes out, not when a check turns it down.
    PlaySoundEvent(strings::EVT_HARD_CASH_SHOP_BUTTON);
    store.RequestTransaction(product, 1);
}

// Closing and the report do not depend on the game services; only the store's indicator needs
// them.
void NativeExitHardCashShop(const plume::FunctionCall&) {
    PlaySoundEvent(strings::EVT_HARD_CASH_SHOP_EXIT);
    CloseHardCashShop();
    PostReport(kStoreCommand, "closed");
    if (GameServices* game = GameServices::Get()) game->GetAppStore().HideActivityIndicator();
}

void NativeGetCurrencyPromos(const plume::FunctionCall& call) {
    const int32_t tab = ArgInt(call, 0);
    GameServices* game = GameServices::Get();
    // The range is tested before the store is asked. Tab 3 answers false here, although
    // currencyOfTab would read it as the friend currency.
    const bool promoted = game && tab >= kSoftCurrency.type && tab <= kFriendCurrency.type &&
                          game->GetAppStore().HasCurrencyPromo(tab);
    call.result->setBool(promoted);
}

// With both follows on record the prompt would have nothing left but the offers, so they open
// directly. Otherwise the prompt enables just what is still open: with Facebook recorded and
// Twitter not, only the Twitter button.
void NativeBuyCash(const plume::FunctionCall&) {
    const bool liked = isRecorded(kFacebookProviderBit);
    const bool followed = isRecorded(kTwitterProviderBit);
    if (liked && followed) {
        if (GameServices* game = GameServices::Get()) game->ShowFreeCashOffers();
        PlaySoundEvent(strings::EVT_FREE_CASH_DEAL);
        return;
    }
    PlaySoundEvent(strings::EVT_HARD_CASH_SHOP_FREE_CASH_BUTTON);
    ShowFreeCashPrompt();
    SetFollowFacebookEnabled(!liked);
    SetFollowTwitterEnabled(!followed);
}

void NativeQuitFreeCash(const plume::FunctionCall& call) {
    const int32_t choice = call.nargs > 0 ? ArgInt(call, 0) : kBackChoice;
    // Only the back choice hides the prompt; the others leave it in place.
    switch (choice) {
    case kBackChoice:
        HideFreeCashPrompt();
        PlaySoundEvent(strings::EVT_FREE_CASH_BACK);
        break;
    case kDealChoice:
        if (GameServices* game = GameServices::Get()) game->ShowFreeCashOffers();
        PlaySoundEvent(strings::EVT_FREE_CASH_DEAL);
        break;
    case kLikeChoice:
        // Leaves before the sound too, so a recorded follow gives no feedback at all.
        if (isRecorded(kFacebookProviderBit)) break;
        FollowMakerOnFacebook();
        PlaySoundEvent(strings::EVT_FREE_CASH_FOLLOW);
        break;
    case kFollowChoice:
        if (isRecorded(kTwitterProviderBit)) break;
        PostSocialRequest(kTwitterFollow, kTwitterProviderBit, 0);
        PlaySoundEvent(strings::EVT_FREE_CASH_FOLLOW);
        break;
    default:
        break;
    }
}

void NativeHardCashSwfWasLoaded(const plume::FunctionCall&) {
    GameServices* game = GameServices::Get();
    // The services are tested first, so without them TakeMenuMovieLoaded is not called.
    if (!game || !TakeMenuMovieLoaded(kHardCashShopMenuMovie)) return;
    // The alert does not stop the opening: the menu is pushed and filled all the same.
    if (game->GetAppStore().IsStoreUnavailable())
        game->ShowTitledAlert(GameText(kShopTexts, kUnavailableText), std::string());
    if (MenuManager* menus = game->GetMenuManager()) menus->PushMenu(kShopMenu);
    game->SetFullScreenMenuOpen(true);
    const Shop* shop = game->GetShop();
    // The tab comes from the shop's requested currency; without a shop it is 0, the soft tab.
    RefreshHardCashShop(shop ? shop->requestedCurrency : 0);
    // A description held by the shop replaces the default text; an empty one does not.
    const std::string description = shop ? shop->hardCashShopDescription : std::string();
    MenuClip(kDescriptionLabel)
        .setHtmlText(
            (description.empty() ? GameText(kShopTexts, kDefaultDescriptionText) : description).c_str());
    engine::swf::FlashScriptCommandEvent opened(kStoreCommand, "opened", 0);
    opened.Send();
    if (Hud* hud = game->GetHud()) hud->inputEnabled = true;
    RefreshHardCashShopBuyMoneyButton();
}

// The units are cut down, never rounded up. 200 hours give 8 days in the long text, 80 hours 3
// days, 71 hours 59 minutes the values 71 and 59, and 59 minutes 30 seconds the values 59 and 30
// in red.
std::string GetPromoTimeText(const InGameAppStore& store) {
    const std::optional<int64_t> left = store.GetPromoTimeLeft();
    if (!left) return std::string();
    const int64_t hours = *left / kMicrosecondsPerHour;
    const int32_t days = static_cast<int32_t>(hours / kHoursPerDay);
    // The longer limit must be tested first, since 120 hours also pass the test for 72.
    if (hours >= kLongPromoHours) return promoText(kLongPromoText, {days});
    if (hours >= kPromoDaysFromHours) return promoText(kPromoDaysText, {days});
    // Divides first, then takes the remainder: 90 minutes leave 30 here beside the 1 in hours.
    const int32_t minutes = static_cast<int32_t>(*left / kMicrosecondsPerMinute % kPerMinute);
    if (hours >= 1) return promoText(kPromoHoursText, {static_cast<int32_t>(hours), minutes});
    const int32_t seconds = static_cast<int32_t>(*left / kMicrosecondsPerSecond % kPerMinute);
    return kEndingColour + promoText(kPromoMinutesText, {minutes, seconds}) + kFontEnd;
}

// The tab is set before onPopulate runs, so that the movie can read it there. While the menu's
// clip is not valid the call does nothing.
void RefreshHardCashShop(int32_t tab) {
    plume::CharacterHandle menu = MenuClip(kShopMenu);
    if (!menu.isValid()) return;
    menu.setMember(plume::String("currency"), plume::ASValue(tab));
    menu.invokeMethod("onPopulate");
}

// Ends the loading animation for any index, even without game services; an index other than 0
// shows no alert.
void ShowHardCashStoreMessage(int32_t index) {
    HideLoadingAnim();
    GameServices* game = GameServices::Get();
    if (game && index == kCannotSellMessage)
        game->ShowTitledAlert(GameText(kShopTexts, kCannotSellText), std::string());
}
