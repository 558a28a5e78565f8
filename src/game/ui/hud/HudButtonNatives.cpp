/*
 * Carries taps on the HUD movie's buttons over to the shop, the bag menu and the island's modes.
 * Arguments arrive by position from the movie's script, so each handler that reads them tests or
 * switches on them before it acts. The care purchase is the longest path: NativeActionShopOnUp
 * finds the monster and the item, takeCareItem draws on the bag or the accounts, and
 * refuseCareItem takes over when the money is short. The shop's busy flag spans that path and
 * keeps a second tap out.
 */
#include "game/ui/hud/HudButtonNatives.h"

#include "core/audio/GameSounds.h"
#include "core/events/RequirementIds.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingActions.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/behaviors/Behaviour.h"
#include "game/behaviors/NeedBehaviour.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/scriptedmodes/lottery/LotteryMode.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/MenuMovies.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/shop/ShopMenus.h"
#include "game/ui/social/SocialMenus.h"

#include <iterator>
#include <string>

namespace {

// The top bar's buttons by number: the cash shop's tab and the tracked action.
struct ShopButton {
    int32_t tab;
    int32_t action;
};
// The movie's button number is the index, so the order here must match the movie. The range that
// NativeGoToShop accepts follows the array's size, so an added row is reachable at once.
constexpr ShopButton kShopButtons[] = {
    {1, kHardCashButtonAction}, {0, kSoftCashButtonAction}, {2, kFriendCashButtonAction}};

constexpr int32_t kBagTab = 0;

// The movie sends these numbers as its second argument, so they can't be renumbered on this side
// alone.
enum IconKind : int32_t { kMonsterIcon = 0, kCoinIcon = 1, kTeamIcon = 2, kBellIcon = 3 };

// The shop's return state while the cash shop opened for a care item is up.
constexpr int32_t kCareItemReturnState = 2;
constexpr int32_t kButtonSoftTab = 0;
constexpr int32_t kButtonHardTab = 1;
constexpr int32_t kNeedItemAcquired = 29297;

// One bell with two meanings: inside the lottery it rings the machine, and in the care mode it is
// the way into the lottery, provided that is enabled. In other modes the tap has no effect.
void ringBell(HomeIslandControls& home) {
    if (home.GetCurrentModeId() == kLotteryMode && home.GetLotteryMode())
        home.GetLotteryMode()->GetMachine().RingBell();
    else if (home.GetCurrentModeId() == kCareMode && home.IsLotteryEnabled())
        home.ChangeMode(kLotteryMode);
}

// The cash shop opened on what the care item lacks; the mini shop may serve again.
void refuseCareItem(Shop& shop, int32_t soft, int32_t hard, const PlayerProfile& profile) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    std::string message;
    if (hard >= 1)
        message =
            FormatLocalizedString(texts, kShortOfHardCurrencyText, hard - profile.hardAccount.GetBalance());
    else if (soft > 0)
        message =
            FormatLocalizedString(texts, kShortOfSoftCurrencyText, soft - profile.softAccount.GetBalance());
    shop.hardCashShopReturnState = kCareItemReturnState;
    // The tab follows the same test as the message above: a hard price of 0 opens tab 0, a hard
    // price of 1 or more opens tab 1.
    OpenHardCashShop(true, hard < 1 ? kButtonSoftTab : kButtonHardTab, message);
    PlaySoundEvent("EVT_SPEND_OUTOFCASH");
    // The caller returns right after a refusal and leaves the flag alone, so it has to be released
    // here; otherwise its busy test would drop the next tap.
    shop.SetMiniShopBusy(false);
}

// From the bag when it holds one, else bought at the monster's factor; false when it is not paid.
bool takeCareItem(GameServices& game, Shop& shop, const ShopItem& item, MonsterInstance& monster) {
    // The profile is dereferenced untested, since NativeActionShopOnUp has already checked it.
    PlayerProfile& profile = *game.GetPlayerProfile();
    Inventory& bag = profile.GetInventory();
    // An item in the bag is used up first and costs nothing, whatever the balances are.
    if (bag.GetCount(item.GetId()) > 0) {
        bag.Remove(item.GetId(), 1);
        int32_t kind = ManagerRegistry::TK_NONE;
        // Only the first content decides the kind. An item without contents keeps TK_NONE and is
        // not tracked.
        if (!item.GetContents().empty()) game.GetManagers().FindTemplate(item.GetContents().front(), kind);
        if (kind == ManagerRegistry::TK_NEED)
            TrackingEvents::TrackItemAcquired(item.GetTrackingId(), kNeedItemAcquired, true, 0, 0);
        return true;
    }
    // A template without a price divisor gives no finite factor: such a cost is held to 32 bits.
    const double factor = monster.GetTemplate() ? monster.GetTemplate()->GetPriceFactor() : 1.0;
    // The factor is applied to each currency separately and the fraction is dropped: a soft price
    // of 25 at factor 1.5 is 37.5 and costs 37.
    const int32_t soft = TruncatedInt(factor * item.GetSoftPrice());
    const int32_t hard = TruncatedInt(factor * item.GetHardPrice());
    // Both balances are tested before either is touched, so a refusal never leaves one currency
    // already spent. A balance equal to the cost is enough.
    if (profile.softAccount.GetBalance() < soft || profile.hardAccount.GetBalance() < hard) {
        refuseCareItem(shop, soft, hard, profile);
        return false;
    }
    profile.softAccount.Spend(soft);
    profile.hardAccount.Spend(hard);
    PlaySoundEvent("EVT_SPEND_CONFIRM");
    return true;
}

} // namespace

void NativeGoToShop(const plume::FunctionCall& call) {
    if (IsMenuOpenOrLoading(kHardCashShopMenuMovie, kHardCashShopMenuClip)) return;
    PlaySoundEvent("EVT_TOP_BAR_BUTTON");
    const int32_t button = ArgInt(call, 0);
    // The number comes from the script and indexes the table below, so it is bounded on both sides
    // first.
    if (button < 0 || button >= int32_t(std::size(kShopButtons))) return;
    OpenHardCashShop(false, kShopButtons[button].tab, std::string());
    TrackingEvents::TrackUiAction(kShopButtons[button].action);
}

void NativeMenuBagOnUp(const plume::FunctionCall&) {
    if (IsMenuOpenOrLoading(kBagMenuMovie, kBagMenuClip)) return;
    OpenBagMenu(kBagTab);
    TrackingEvents::TrackUiAction(kBagOpenedAction);
    SendRequirement(kShopButtonRequirement);
}

void NativeCareIconPressed(const plume::FunctionCall& call) {
    HomeIslandControls* home = HomeIsland();
    GameServices* game = GameServices::Get();
    if (!home || !game) return;
    const std::string id = ArgConvertedText(call, 0);
    switch (ArgInt(call, 1)) {
    case kMonsterIcon:
        home->OnMonsterTapped(game->GetManagers().GetMonsterManager()->FindInstance(id).get());
        return;
    case kCoinIcon:
        if (const auto item = game->GetManagers().GetItemManager()->FindInstance(id))
            item->CollectProduction();
        return;
    case kTeamIcon:
        // The team icon counts only while the combat is the current mode; a tap that arrives after
        // the mode has changed is dropped.
        if (home->GetCurrentModeId() == kCombatMode && home->GetCombatMode())
            home->GetCombatMode()->OnMonsterRemovedClicked(id);
        return;
    case kBellIcon:
        ringBell(*home);
        return;
    default:
        return;
    }
}

// Serves the monster in close-up with the item whose id the movie passes. The tests come first,
// then the busy flag, the payment, and last the need's new item.
void NativeActionShopOnUp(const plume::FunctionCall& call) {
    HomeIslandControls* home = HomeIsland();
    GameServices* game = GameServices::Get();
    Shop* shop = game ? game->GetShop() : nullptr;
    MonsterInstance* monster = home ? home->GetZoomedMonster() : nullptr;
    if (!shop || !monster || !game->GetPlayerProfile()) return;
    // The cast gives null both for a missing behaviour and for one of another type; the test two
    // lines down catches either.
    auto* need = dynamic_cast<NeedBehaviour*>(monster->FindBehaviour(BT_NEED).get());
    const ShopItem& item = shop->GetItem(ArgText(call, 0));
    if (!need || shop->IsMiniShopBusy() || item.IsLocked()) return;
    // Raised before paying and not lowered on success, so after one served item further taps are
    // ignored until other code clears the flag.
    shop->SetMiniShopBusy(true);
    if (!takeCareItem(*game, *shop, item, *monster)) return;
    // Both ids have to be on the need before the listeners are told, because they act on the
    // chosen item.
    if (!item.GetContents().empty()) need->SetItemId(item.GetContents().front());
    need->SetShopItemId(item.GetId());
    // The waiting need starts with the chosen item.
    monster->GetItemChosenListeners().Notify(monster);
    CollapseMiniShop();
    PlaySoundEvent("EVT_CARE_ITEM_SELECTED");
}
