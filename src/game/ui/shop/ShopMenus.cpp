/*
 * Opens, fills and closes the shop's movies and dialogs, and passes item locks and highlights on
 * to the game's Shop. Clips are looked up by path on each call, so a clip that is not loaded is
 * skipped instead of being cached or waited for. Opening the shop is split in time: the request is
 * stored, the load starts with HUD input off, and the native that the loaded movie calls reads the
 * request back and pushes the menu. The shop and the hard-currency shop share one usage timer, so
 * closing the second must check whether the first is still shown.
 */
#include "game/ui/shop/ShopMenus.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/strings/CountdownText.h"
#include "core/strings/SharedStrings.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/UsageTimers.h"
#include "game/data/ShopItemName.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopItem.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/PopupDialogs.h"
#include "plume/fx/FlashFX.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kConfirmTitleText = TextId(kMenusTexts, 184);
// Frames of the currency icon in the land purchase dialog, used by showPrice. They differ from the
// currency codes ShopNatives.cpp gives to ShowShopConfirm, where soft is 1 and hard is 2.
constexpr int32_t kSoftCurrencyFrame = 0;
constexpr int32_t kHardCurrencyFrame = 2;
constexpr char kShopConfirm[] = "menu_shopConfirm";
constexpr char kHardCashShop[] = "menu_hardCashShop";
// Values of the catalogue's hardCashShopOrigin: 2 or 1 while the hard-currency shop is open,
// tracked or not, and 0 once CloseHardCashShop has run.
constexpr int32_t kTrackedOrigin = 2;
constexpr int32_t kUntrackedOrigin = 1;
constexpr int32_t kClosedOrigin = 0;
constexpr char kFreeCashPrompt[] = "freeCash_prompt";
constexpr char kShopBuyMoneyButton[] = "shop_all.btn_buyMoney";
constexpr char kHardCashShopBuyMoneyButton[] = "menu_hardCashShop.btn_buyMoney";
constexpr char kLandPurchase[] = "menu_purchase";
constexpr char kBlinkLabel[] = "blinking";
constexpr uint32_t kWaitPriceText = TextId(kMenusTexts, 192);
constexpr char kChestPrompt[] = "menus_Prompt.chest_prompt";

struct ShopRequest {
    std::string category;
    int32_t tab = 0;
};
// Carries the category and tab from OpenShopMenu to the native that runs when the movie has
// loaded. Reading does not clear it; it holds until the next OpenShopMenu replaces it.
ShopRequest request;

GameServices* shopServices() {
    return GameServices::Get();
}

Shop* shop() {
    return shopServices() ? shopServices()->GetShop() : nullptr;
}

// Gives an empty handle when the menus or their movie do not exist yet, so callers test isValid()
// before they touch the clip.
plume::CharacterHandle shopMenuClip(const char* path) {
    plume::FlashFX* movie = GetGameMenus() ? GetGameMenus()->GetMovie() : nullptr;
    return movie ? movie->find(path) : plume::CharacterHandle();
}

void setMenuClipEnabled(const char* path, bool enabled) {
    plume::CharacterHandle clip = shopMenuClip(path);
    if (clip.isValid()) clip.setEnabled(enabled);
}

// Calls the clip's own script method setDisabled instead of setting the enabled state as
// setMenuClipEnabled does. The sense is reversed too, which is why the follow buttons pass
// !enabled.
void setMenuClipDisabled(const char* path, bool disabled) {
    const plume::CharacterHandle clip = shopMenuClip(path);
    const plume::ASValue argument(disabled);
    if (clip.isValid()) clip.invokeMethod("setDisabled", &argument, 1);
}

// The price with the language's digit grouping, no currency sign.
void showWhileFreeCashIsOffered(const char* path) {
    plume::CharacterHandle clip = shopMenuClip(path);
    if (clip.isValid()) clip.setVisible(shopServices()->HasFreeCash());
}

// Pass html as true for prices that go into a MovieRecord and false for plain setText fields.
// Without a localization service the digits come out ungrouped, so the price still shows.
std::string groupedPrice(int32_t price, bool html) {
    const LocalizationService* texts = shopServices() ? shopServices()->GetLocalizationService() : nullptr;
    return texts ? texts->FormatNumber(price, html) : std::to_string(price);
}

std::string shopText(uint32_t id) {
    const LocalizationService* texts = shopServices() ? shopServices()->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(id) : std::string();
}

// The label and the icon are looked up separately, so a missing one does not keep the other from
// being updated.
void showPrice(const char* label, const char* currency, int32_t price, int32_t frame) {
    plume::CharacterHandle field = shopMenuClip(label);
    if (field.isValid()) field.setText(groupedPrice(price, false).c_str());
    plume::CharacterHandle icon = shopMenuClip(currency);
    if (icon.isValid()) icon.gotoFrameAndStop(frame);
}

// Blinking plays a labelled animation; stopping plays from frame 0, so both calls must be given
// the same path to undo each other.
void playPlusButton(const char* path, bool blinking) {
    Hud* hud = GetGameHud();
    if (!hud) return;
    if (blinking)
        hud->PlayLabel(path, kBlinkLabel);
    else
        hud->PlayFromFrame(path, 0);
}

// The movie loaded: the HUD takes no input until the movie reports it is ready.
bool loadMenuMovie(const char* name) {
    // A load that does not start returns before the HUD is touched. Otherwise input would stay off
    // with no movie to report ready and turn it on again, as NativeShopSwfWasLoaded does for the
    // shop.
    if (!GetGameMenus() || !GetGameMenus()->RootLoadSwf(name)) return false;
    if (Hud* hud = shopServices()->GetHud()) hud->inputEnabled = false;
    return true;
}

} // namespace

std::string FormatMissingCurrencyText(const ShopItem& item, int32_t count) {
    GameServices* game = shopServices();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (!texts || !profile) return std::string();
    // An item without a name key is named through its id, so the sentence still has something to
    // look up.
    const std::string name = GetShopItemName(item.GetNameKey().empty() ? item.GetId() : item.GetNameKey());
    // 64-bit sums: a count of many expensive items does not wrap.
    int64_t missing = 0;
    uint32_t format = 0;
    // The hard price decides first: with both prices set, only the hard shortfall is reported. For
    // 3 items at 20 hard and a balance of 45, the total is 60 and the missing amount 15. The
    // difference is not floored at 0, so call this when the player really is short; the upper end
    // is held to the largest int32_t before formatting.
    const int64_t hardTotal = int64_t(count) * item.GetHardPrice();
    const int64_t softTotal = int64_t(count) * item.GetSoftPrice();
    if (hardTotal >= 1) {
        missing = hardTotal - profile->hardAccount.GetBalance();
        format = kShortOfHardCurrencyText;
    } else if (softTotal > 0) {
        missing = softTotal - profile->softAccount.GetBalance();
        format = kShortOfSoftCurrencyText;
    } else {
        // Free items and a count of 0 both end here, since each total is then 0.
        return std::string();
    }
    // Each field takes the next value of its kind, so the Japanese and Korean texts, which name the
    // item before the amount, read right without an order of their own.
    const std::vector<FormatArgument> arguments = {
        FormatArgument{int32_t(std::min<int64_t>(missing, std::numeric_limits<int32_t>::max()))}, name};
    return FormatString(texts->GetString(format), arguments);
}

// The item flag is the catalogue's lock: setting it locks the item and clearing it unlocks it. The
// same holds for the two functions that act on the whole catalogue.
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
    GameServices* game = shopServices();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    Shop* catalogue = shop();
    // The level is read from the profile at the time of the call, so this has to be called again
    // after the player levels up.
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
    const plume::CharacterHandle shopMovie = shopMenuClip("shop_all");
    if (shopMovie.isValid()) shopMovie.invokeMethod("removeAllHighlights");
}

bool OpenShopMenu(const std::string& category, int32_t tab) {
    // Stored before the load starts, because the loaded movie's callback reads it through
    // GetRequestedShopCategory and GetRequestedShopTab.
    request = ShopRequest{category, tab};
    if (!loadMenuMovie(kShopMenuMovie)) return false;
    // Reached only after a successful load call, so a shop that could not be loaded is not timed.
    shopServices()->GetUsageTimers().Start(kShopTimer);
    return true;
}

const std::string& GetRequestedShopCategory() {
    return request.category;
}

int32_t GetRequestedShopTab() {
    return request.tab;
}

bool OpenHardCashShop(bool track, int32_t currency, const std::string& description) {
    GameServices* game = shopServices();
    if (!game) return false;
    if (track) TrackingEvents::TrackHardCurrencyShopEntry(currency);
    game->GetUsageTimers().Start(kShopTimer);
    if (Shop* catalogue = shop()) {
        // A shop already on screen keeps the origin it was first opened with. Opened tracked (2)
        // and then requested again untracked while visible, it stays at 2; the currency and
        // description below are still replaced.
        if (!GetGameMenus() || !GetGameMenus()->IsMenuVisible(kHardCashShop))
            catalogue->hardCashShopOrigin = track ? kTrackedOrigin : kUntrackedOrigin;
        catalogue->hardCashShopOpen = true;
        // These are set before the load, so the movie finds the new tab and text once it runs.
        catalogue->requestedCurrency = currency;
        catalogue->hardCashShopDescription = description;
    }
    return loadMenuMovie(kHardCashShopMenuMovie);
}

void CloseHardCashShop() {
    if (GetGameMenus()) {
        // The shown shop faded the world's sounds; a shop that never showed did not.
        const bool shown = GetGameMenus()->GetMenuIndexInStack(kHardCashShop) != -1;
        // The stack has to be checked before this pop, since afterwards the menu's index no longer
        // tells whether it was shown. The movie is unloaded last, when its menu has left the
        // stack.
        GetGameMenus()->PopMenu(kHardCashShop);
        if (shown && shopServices()) shopServices()->SetFullScreenMenuOpen(false);
        GetGameMenus()->RootUnLoadSwf(kHardCashShopMenuMovie);
    }
    if (Shop* catalogue = shop()) {
        catalogue->hardCashShopOrigin = kClosedOrigin;
        catalogue->hardCashShopOpen = false;
    }
    // The shop may lie beneath the hard-currency shop, and its time is counted by the same timer,
    // so the timer runs on while shop_all is visible.
    if (shopServices() && !(GetGameMenus() && GetGameMenus()->IsMenuVisible("shop_all")))
        shopServices()->GetUsageTimers().Stop(kShopTimer);
    HideLoadingAnim();
}

bool IsShopAllOnStack() {
    return GetGameMenus() && GetGameMenus()->GetMenuIndexInStack("shop_all") != -1;
}

void SetShopTopBarEnabled(bool enabled) {
    setMenuClipEnabled("shop_all.TopBar", enabled);
}

void SetShopBuyMoneyEnabled(bool enabled) {
    setMenuClipEnabled(kShopBuyMoneyButton, enabled);
}

void RefreshShopBuyMoneyButton() {
    showWhileFreeCashIsOffered(kShopBuyMoneyButton);
}

void RefreshHardCashShopBuyMoneyButton() {
    showWhileFreeCashIsOffered(kHardCashShopBuyMoneyButton);
}

void SetShopQuitEnabled(bool enabled) {
    setMenuClipEnabled("shop_all.btn_quit", enabled);
}

void SetShopCategoryListEnabled(bool enabled) {
    setMenuClipEnabled("shop_all.cmp_leftMenu", enabled);
}

// Builds the record without touching a movie. The price is passed in already chosen; currency
// tells the dialog which kind it is, and uid and origin travel with the record to identify the
// purchase.
MovieRecord BuildShopConfirm(const std::string& description, int32_t price, int32_t currency,
                             const std::string& uid, const std::string& origin) {
    MovieRecord record;
    record.Set("description", description)
        .Set("price", groupedPrice(price, true))
        .Set("currency", currency)
        .Set("uid", uid)
        .Set("origin", origin)
        .Set("button", shopText(kConfirmText))
        .Set("title", shopText(kConfirmTitleText));
    return record;
}

// Replaces the dialog's content without pushing it, so it can also refresh a confirmation that is
// already open.
void FillShopConfirm(const std::string& description, int32_t price, int32_t currency, const std::string& uid,
                     const std::string& origin) {
    if (!GetGameMenus()) return;
    CallWithRecord(GetGameMenus()->GetMovie(), kShopConfirm, "onContent", {},
                   BuildShopConfirm(description, price, currency, uid, origin));
}

void ShowShopConfirm(const std::string& description, int32_t price, int32_t currency, const std::string& uid,
                     const std::string& origin) {
    // The content goes in before the push, so the menu does not appear with the texts of an
    // earlier purchase.
    FillShopConfirm(description, price, currency, uid, origin);
    if (GetGameMenus()) GetGameMenus()->PushMenu(kShopConfirm);
}

void HideShopConfirm() {
    if (GetGameMenus()) GetGameMenus()->PopMenu(kShopConfirm);
}

void ShowFreeCashPrompt() {
    if (GetGameMenus()) GetGameMenus()->PushMenu(kFreeCashPrompt);
}

void HideFreeCashPrompt() {
    if (GetGameMenus()) GetGameMenus()->PopMenu(kFreeCashPrompt);
}

void SetFollowTwitterEnabled(bool enabled) {
    setMenuClipDisabled("freeCash_prompt.btn_followTwtr", !enabled);
}

void SetFollowFacebookEnabled(bool enabled) {
    setMenuClipDisabled("freeCash_prompt.btn_followFB", !enabled);
}

void ShowFreeCashAlert(uint32_t textId) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    // Testing texts is enough here: it can only be non-null when game is too.
    if (texts) game->ShowTitledAlert(texts->GetString(textId), std::string());
}

// Both prices are written before the menu is pushed. The sound is posted whether or not the menus
// exist, and the hide function does the same.
void ShowLandExpansionPurchase(int32_t firstPrice, int32_t secondPrice) {
    showPrice("menu_purchase.confirm1.label", "menu_purchase.confirm1.currency", firstPrice,
              kSoftCurrencyFrame);
    showPrice("menu_purchase.confirm2.label", "menu_purchase.confirm2.currency", secondPrice,
              kHardCurrencyFrame);
    if (GetGameMenus()) GetGameMenus()->PushMenu(kLandPurchase);
    core::audio::AudioEvent(strings::EVT_EXPAND_LAND_SHOW).Post();
}

void HideLandExpansionPurchase() {
    if (GetGameMenus()) GetGameMenus()->PopMenu(kLandPurchase);
    core::audio::AudioEvent(strings::EVT_EXPAND_LAND_HIDE).Post();
}

std::vector<MovieRecord> BuildChestPrompt(int32_t waitSeconds) {
    // The order of the three records is what tells the movie which draw each one describes: the
    // waiting draw, silver, then gold.
    std::vector<MovieRecord> options(3);
    options[0]
        .Set("wait", waitSeconds != 0)
        .Set("waitTime", waitSeconds)
        .Set("waitText", FormatDuration(waitSeconds))
        .Set("price", shopText(kWaitPriceText));
    // The draw prices come from the constants table on each build, so refilling the prompt picks
    // up the current values.
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    options[1]
        .Set("wait", false)
        .Set("price", groupedPrice(constants.Get(ConstantId::SilverDrawPrice).GetInt(), true));
    options[2]
        .Set("wait", false)
        .Set("price", groupedPrice(constants.Get(ConstantId::GoldDrawPrice).GetInt(), true));
    return options;
}

void FillChestPrompt(int32_t waitSeconds) {
    if (GetGameMenus())
        CallWithRecords(GetGameMenus()->GetMovie(), kChestPrompt, "onContent", BuildChestPrompt(waitSeconds));
}

// This does not fill the prompt; FillChestPrompt does that. It goes through the dialog queue
// instead of PushMenu, so it must be closed with CloseChestPrompt and not by popping a menu.
void ShowChestPrompt() {
    if (GetGameMenus() && GetGameMenus()->GetMovie())
        OpenQueuedDialog(GetGameMenus()->GetMovie()->find(kChestPrompt), "", "", nullptr, nullptr);
}

void CloseChestPrompt() {
    if (GetGameMenus() && GetGameMenus()->GetMovie())
        CloseQueuedDialog(GetGameMenus()->GetMovie()->find(kChestPrompt), "", "", "");
}

void BlinkSoftCurrencyPlusButton() {
    playPlusButton("btn_gold.plus_btn", true);
}

void BlinkHardCurrencyPlusButton() {
    playPlusButton("btn_crystals.plus_btn", true);
}

void StopSoftCurrencyPlusButton() {
    playPlusButton("btn_gold.plus_btn", false);
}

void StopHardCurrencyPlusButton() {
    playPlusButton("btn_crystals.plus_btn", false);
}
