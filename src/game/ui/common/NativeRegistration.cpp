/*
 * Binds the names that the Flash movies call to the functions that answer them, in one table for
 * the HUD and one for the menus. Each table is walked once, in order, by a shared helper that
 * leaves out the developer entries unless development is enabled. Most entries point to natives of
 * the other UI files; a few point to an empty function or to a small template that only posts a
 * command. A new native needs an entry in the table of the movie that calls it.
 */
#include "game/ui/common/NativeRegistration.h"

#include "core/settings/DevelopmentSetting.h"
#include "engine/camera/TurnCameraEvent.h"
#include "game/ui/baginbox/BagContent.h"
#include "game/ui/baginbox/InboxBagNatives.h"
#include "game/ui/combat/CombatNatives.h"
#include "game/ui/common/FlushTextNatives.h"
#include "game/ui/common/MenuNatives.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/PromptNatives.h"
#include "game/ui/common/UiNatives.h"
#include "game/ui/debug/DebugNatives.h"
#include "game/ui/goals/GoalNatives.h"
#include "game/ui/hud/EditNatives.h"
#include "game/ui/hud/HudButtonNatives.h"
#include "game/ui/hud/MonsterNatives.h"
#include "game/ui/hud/PanelNatives.h"
#include "game/ui/levelup/LevelUpNatives.h"
#include "game/ui/options/OptionsNatives.h"
#include "game/ui/shop/HardCashNatives.h"
#include "game/ui/shop/ShopContentNatives.h"
#include "game/ui/shop/ShopNatives.h"
#include "game/ui/social/FriendNatives.h"
#include "game/ui/social/SocialNatives.h"
#include "plume/player/Natives.h"

namespace {

// The developer menu's natives change the player's progress at once: a player's game has none.
enum class Audience { kEveryone, kDeveloper };

// One row of a table: the name as the movie's script spells it, the function to run, and who may
// have it. Rows that leave out the audience are for everyone, so a native that changes progress
// for testing has to be marked by hand.
struct Registration {
    // The name need not match the function's: NativeCloseShop runs NativeMenuShopOnDown, and
    // NativeMenuStoryOnUp runs NativeOpenCampaignMap. Renaming a function is therefore harmless to
    // the movies, while changing this text cuts the script's call off from its native.
    const char* name;
    // A plain function pointer, so a native carries no state of its own and has to reach the game
    // through the call or the game services.
    plume::NativeFunction native;
    Audience audience = Audience::kEveryone;
};
// A short name that keeps the marked rows of the tables on one line.
constexpr Audience kDeveloper = Audience::kDeveloper;

// A name the movies call that has no behaviour in the game yet.
void NativeNothing(const plume::FunctionCall&) {}

// The menu commands the natives post for the game modes, goals and scripts.
constexpr char kTutorialClicked[] = "DialogTutoClicked";
// These texts are named arrays, not literals at the place of use, because a template argument of
// pointer type may not point to a string literal; it needs an object with static storage.
constexpr char kPause[] = "Pause";
// One command serves both mission buttons; its argument tells the receiver which way to go.
constexpr char kCampaign[] = "Campaign";
// The argument for commands that carry none. It has to be an array like the others, as the
// template takes no literal in its place.
constexpr char kNothing[] = "";
constexpr char kPreviousMission[] = "PreviousMission";
constexpr char kNextMission[] = "NextMission";

// Makes a separate function for each pair of command and argument, each with the signature a table
// row expects. A button that only reports something thus needs no native of its own: the row with
// kCampaign and kNextMission posts the command "Campaign" with the argument "NextMission". The
// call's own arguments are ignored.
template <const char* Command, const char* Argument> void post(const plume::FunctionCall&) {
    // The value is left at its default of 0. The report is posted, not handled here, so the
    // movie's call returns before the game has acted on it.
    PostReport(Command, Argument);
}

// The second NativeShowHelp replaces the first: the combat pause dialog's help is the one in force.
const Registration kHudNatives[] = {
    {"NativePushMenu", &NativePushMenu},
    {"NativePopMenu", &NativePopMenu},
    {"NativeControlButton", &NativeControlButton},
    {"NativeTurnCamera", &NativeTurnCamera},
    {"NativeStopTurnCamera", &NativeStopTurnCamera},
    {"NativeCareIconPressed", &NativeCareIconPressed},
    {"NativeGoToShop", &NativeGoToShop},
    {"NativeCheatAccelerateTime", &NativeCheatAccelerateTime, kDeveloper},
    {"NativeFlashEvent", &NativeFlashEvent},
    {"NativeCloseCareZoomMode", &NativeCloseCareZoomMode},
    {"NativeStartCustomizeMonsterName", &NativeStartMonsterRename},
    {"NativeEndCustomizeMonsterName", &NativeNothing},
    {"NativeQuitRenameMonster", &NativeQuitMonsterRename},
    {"NativeConfirmRenameMonster", &NativeConfirmMonsterRename},
    {"NativeOnMonsterInfoVisible", &NativeOnMonsterInfoVisible},
    {"NativeGetMonsterList", &NativeGetMonsterList},
    {"NativeMonsterListOnUp", &NativeMonsterListOnUp},
    {"NativeLevelUpPlayerDialogContinueBtn", &NativeLevelUpPlayerDialogContinueBtn},
    {"NativeLevelUpPlayerDialogShareBtn", &NativeLevelUpPlayerDialogShareBtn},
    {"NativeGoalDialogClose", &NativeGoalDialogClose},
    {"NativePlaySound", &NativePlaySound},
    {"NativeMenuOnShow", &NativeMenuOnShow},
    {"NativeMenuOnHide", &NativeMenuOnHide},
    {"NativeMenuShopOnUp", &NativeMenuShopOnUp},
    {"NativeMenuShopOnDown", &NativeMenuShopOnDown},
    {"NativeMenuOnlineOnUp", &NativeMenuOnlineOnUp},
    {"NativeMenuOnlineOnDown", &NativeNothing},
    {"NativeMenuFriendsOnUp", &NativeMenuFriendsOnUp},
    {"NativeMenuBagOnUp", &NativeMenuBagOnUp},
    {"NativeMenuOptionOnUp", &NativeMenuOptionOnUp},
    {"NativeMenuOptionOnDown", &NativeNothing},
    {"NativeMenuStoryOnUp", &NativeOpenCampaignMap},
    {"NativeMenuStoryOnDown", &NativeNothing},
    {"NativeMenuEditOnUp", &NativeMenuEditOnUp},
    {"NativeMenuEditOnDown", &NativeNothing},
    {"NativeQuitEditMode", &NativeQuitEditMode},
    {"NativeQuitCombatMode", &NativeQuitCombatMode},
    {"NativeGoalShowDialog", &NativeGoalShowDialog},
    {"NativeGoalBtnOnUp", &NativeGoalButtonUp},
    {"NativeSpecificGoalOnUp", &NativeSpecificGoalOnUp},
    {"NativeFloatingTextEnd", &NativeFloatingTextEnd},
    {"NativeActionShopOnUp", &NativeActionShopOnUp},
    {"NativeBigTutorialOkOnUp", &post<kTutorialClicked, kNothing>},
    {"NativeSkipWaitTimeOnUp", &NativeSkipWaitTimeOnUp},
    {"NativeCoinButtonPressed", &NativeNothing},
    {"NativeMonsterLevelUpContinue", &NativeMonsterLevelUpContinue},
    {"NativeLevelUpMonsterDialogShareBtn", &NativeLevelUpMonsterDialogShareBtn},
    {"NativeShowBanner", &NativeShowBanner},
    {"NativeHideBanner", &NativeHideBanner},
    {"NativeCastleButtonOnUp", &NativeCastleButtonOnUp},
    {"NativeTarnwickButtonOnUp", &NativeTarnwickButtonOnUp},
    {"NativeSocialHomeOnUp", &NativeSocialHomeOnUp},
    {"NativeSocialFriendsOnUp", &NativeNothing},
    {"NativeSocialSendGift", &NativeSocialSendGift},
    {"NativeSendLike", &NativeSendLike},
    {"NativeNextFriend", &NativeNextFriend},
    {"NativePreviousFriend", &NativePreviousFriend},
    {"NativeSocialActionButton", &NativeSocialActionButton},
    {"NativeShopHasPromos", &NativeShopHasPromos},
    {"NativeGetContent", &NativeGetContent},
    {"NativeGetMiniStoreContent", &NativeGetMiniStoreContent},
    {"NativeLoadShopItemBG", &NativeLoadShopItemBG},
    {"NativeShopBuyItem", &NativeShopBuyItem},
    {"NativeInventoryPlaceItem", &NativeInventoryPlaceItem},
    {"NativeInventorySellItem", &NativeInventorySellItem},
    {"NativeCloseShop", &NativeMenuShopOnDown},
    {"NativeCardFlips", &NativeCardFlips},
    {"NativeCategoryItemsLoading", &NativeCategoryItemsLoading},
    {"NativeGetBagContent", &NativeGetBagContent},
    {"NativeGetInboxContent", &NativeGetInboxContent},
    {"NativeCloseBags", &NativeCloseBags},
    {"NativeSendGift", &NativeSendGift},
    {"NativeInboxAcceptAll", &NativeInboxAcceptAll},
    {"NativeInboxGiftAll", &NativeInboxGiftAll},
    {"NativeBagCategoryChanged", &NativeBagCategoryChanged},
    {"NativeGetCurrencyPromos", &NativeGetCurrencyPromos},
    {"NativeBuyCash", &NativeBuyCash},
    {"NativeExitHardCashShop", &NativeExitHardCashShop},
    {"NativeStartGetHardCashShop", &NativeNothing},
    {"NativeGetHardCashShopContent", &NativeGetHardCashShopContent},
    {"NativeHardCashShopBuyItem", &NativeHardCashShopBuyItem},
    {"NativeQuitFreeCash", &NativeQuitFreeCash},
    {"NativeGetGoals", &NativeGetGoals},
    {"NativeCompletedGoal", &NativeCompletedGoal},
    {"NativeOnSubGoalSkip", &NativeOnSubGoalSkip},
    {"NativeOnLocateSubGoal", &NativeOnLocateSubGoal},
    {"NativeGoalScreenClosing", &NativeNothing},
    {"NativeResumeGame", &NativeResumeGame},
    {"NativeShowAbout", &NativeNothing},
    {"NativeShowHelp", &NativeNothing},
    {"NativeExitGame", &NativeNothing},
    {"NativeCombatPause", &post<kPause, kNothing>},
    {"NativeCombatAction", &NativeCombatAction},
    {"NativeSingleAction", &NativeSingleAction},
    {"NativeInitiateCombat", &NativeInitiateCombat},
    {"NativeQuitSummary", &NativeQuitSummary},
    {"NativeGetSelectedCombatInformation", &NativeGetSelectedCombatInformation},
    {"NativeCombatSummaryComplete", &NativeCombatSummaryComplete},
    {"NativeCombatTallyComplete", &NativeCombatTallyComplete},
    {"NativeSurrenderCombat", &NativeSurrenderCombat},
    {"NativeShowHelp", &NativeShowHelp},
    {"NativeOnResumeCombat", &NativeOnResumeCombat},
    {"NativeRefreshCombatValues", &NativeRefreshCombatValues},
    {"NativeReplyPrompt", &NativeReplyPrompt},
    {"NativeMoneyPurchase", &NativeMoneyPurchase},
    {"NativeShopPurchaseConfirm", &NativeShopPurchaseConfirm},
    {"NativeShowPreviousMission", &post<kCampaign, kPreviousMission>},
    {"NativeShowNextMission", &post<kCampaign, kNextMission>},
    {"NativeQuitMapMode", &NativeQuitMapMode},
    {"NativeQuitLottery", &NativeQuitLottery},
    {"NativeOnChestPick", &NativeOnChestPick},
    {"NativeQuitChestPick", &NativeQuitChestPick},
    {"NativeOkLottery", &NativeOkLottery},
    {"NativeSkipTutorialButton", &NativeSkipTutorialButton, kDeveloper},
    {"NativeGiveHardCurrencyButton", &NativeGiveHardCurrencyButton, kDeveloper},
    {"NativeGiveFriendCurrencyButton", &NativeGiveFriendCurrencyButton, kDeveloper},
    {"NativeGiveSoftCurrencyButton", &NativeGiveSoftCurrencyButton, kDeveloper},
    {"NativeLeakMemory", &NativeLeakMemory, kDeveloper},
    {"NativeUnlockMission", &NativeUnlockMission, kDeveloper},
    {"NativeUnlockAllMissions", &NativeUnlockAllMissions, kDeveloper},
    {"NativeAccelerationButton", &NativeAccelerationButton, kDeveloper},
    {"NativePlayerLevelUpButton", &NativePlayerLevelUpButton, kDeveloper},
    {"NativeMonsterLevelUpButton", &NativeMonsterLevelUpButton, kDeveloper},
    {"NativeWinCombatButton", &NativeWinCombatButton, kDeveloper},
    {"NativeLoseCombatButton", &NativeLoseCombatButton, kDeveloper},
    {"NativeGetDebugInfo", &NativeGetDebugInfo, kDeveloper},
    {"NativeResetGameButton", &NativeResetGameButton, kDeveloper},
    {"NativeRestartGameButton", &NativeRestartGameButton, kDeveloper},
    {"NativeRestartGameWithDebugSaveButton", &NativeRestartGameWithDebugSaveButton, kDeveloper},
    {"NativeWinSpecialLottery", &NativeWinSpecialLottery, kDeveloper},
    {"NativeGetScreenWidth", &NativeGetScreenWidth},
    {"NativeGetScreenHeight", &NativeGetScreenHeight},
    {"NativeUpdateHUDResolution", &NativeUpdateHUDResolution},
    {"NativeRegisterFlushText", &NativeRegisterFlushText},
    {"NativeOnOpenMail", &NativeOnOpenMail},
    {"NativeAchievementNotificationContinue", &NativeAchievementNotificationContinue},
    {"NativeAchievementDialogShareBtn", &NativeAchievementDialogShareBtn},
};

// Five names stand in the HUD's table too: NativeLoadShopItemBG, NativeGetScreenWidth,
// NativeGetScreenHeight, NativeReplyPrompt and NativeRegisterFlushText. Both tables bind them to
// the same functions, so a change to one of those rows should be made in both. NativeWifiOnUp and
// NativeInviteFriendsOnUp are two names for one function. No row here is marked for developers.
const Registration kMenuNatives[] = {
    {"NativeGetString", &NativeGetString},
    {"NativeGetStringWithSymbol", &NativeGetStringWithSymbol},
    {"NativeChangeGameMode", &NativeChangeGameMode},
    {"NativeLoadShopItemBG", &NativeLoadShopItemBG},
    {"NativeSkipNextLoadingStep", &NativeSkipNextLoadingStep},
    {"NativeNeedLanguageMenu", &NativeNeedLanguageMenu},
    {"NativeWinLoseScreenClosed", &NativeWinLoseScreenClosed},
    {"NativeShopClosed", &NativeShopClosed},
    {"NativeGetScreenWidth", &NativeGetScreenWidth},
    {"NativeGetScreenHeight", &NativeGetScreenHeight},
    {"NativeUpdateMenusResolution", &NativeUpdateMenusResolution},
    {"NativeReplyPrompt", &NativeReplyPrompt},
    {"NativeGetFriends", &NativeGetFriends},
    {"NativeQuitNeighboursMenu", &NativeQuitNeighboursMenu},
    {"NativeGiftAllOnUp", &NativeGiftAllOnUp},
    {"NativeWifiOnUp", &NativeInviteFriendsOnUp},
    {"NativeInviteFriendsOnUp", &NativeInviteFriendsOnUp},
    {"NativeUserHomeOnUp", &NativeUserHomeOnUp},
    {"NativeGiftUserOnUp", &NativeGiftUserOnUp},
    {"NativeConnectionRequest", &NativeConnectionRequest},
    {"NativeQuitConnectionMenu", &NativeQuitConnectionMenu},
    {"NativeQuitFriendsMenu", &NativeQuitFriendsMenu},
    {"NativeInviteFriend", &NativeInviteFriend},
    {"NativeLoginService", &NativeLoginService},
    {"NativeLogoutService", &NativeLogoutService},
    {"NativeGetFriendsOfService", &NativeGetFriendsOfService},
    {"NativeStartGetFriends", &NativeNothing},
    {"NativeQuitOptionsMenu", &NativeQuitOptionsMenu},
    {"NativeGetCredits", &NativeGetCredits},
    {"NativeCustomerCare", &NativeCustomerCare},
    {"NativeGetNotifications", &NativeGetNotifications},
    {"NativeSetNotification", &NativeSetNotification},
    {"NativeGetVolumes", &NativeGetVolumes},
    {"NativeUpdateVolumes", &NativeUpdateVolumes},
    {"NativeUpdateMusicVolume", &NativeUpdateMusicVolume},
    {"NativeBeginUpdateMusicVolume", &NativeBeginUpdateMusicVolume},
    {"NativeStopUpdateMusicVolume", &NativeStopUpdateMusicVolume},
    {"NativeUpdateSoundVolume", &NativeUpdateSoundVolume},
    {"NativeBeginUpdateSoundVolume", &NativeBeginUpdateSoundVolume},
    {"NativeStopUpdateSoundVolume", &NativeStopUpdateSoundVolume},
    {"NativeGetLanguage", &NativeGetLanguage},
    {"NativeSetLocal", &NativeSetLocal},
    {"NativeSetLocalOptions", &NativeSetLocalOptions},
    {"NativeRegisterFlushText", &NativeRegisterFlushText},
    {"NativeRegisterFullscreen", &NativeNothing},
    {"NativeGetPathToResource", &NativeGetPathToResource},
    {"NativeShopSwfWasLoaded", &NativeShopSwfWasLoaded},
    {"NativeBagSwfWasLoaded", &NativeBagSwfWasLoaded},
    {"NativeHardCashSwfWasLoaded", &NativeHardCashSwfWasLoaded},
    {"NativeOptionsSwfWasLoaded", &NativeOptionsSwfWasLoaded},
};

// Taking the table by reference to an array lets the compiler work out its length, so rows can be
// added or removed without a count to keep in step. A pointer would lose that length and would not
// fit this parameter.
template <size_t Count> void registerAll(const Registration (&table)[Count]) {
    // Read once for the whole table, so all its rows are judged alike. Enabling development later
    // adds no natives until the table is registered again.
    const bool development = IsDevelopmentEnabled();
    // Rows are registered from top to bottom, and a repeated name depends on that: sorting the
    // table or walking it backwards would leave NativeShowHelp with the empty function. The
    // audience is tested before the row is registered, so a developer row that repeated an earlier
    // name would take its place only with development enabled. In a player's game a name such as
    // NativeWinCombatButton is not registered at all, rather than bound to a function that
    // refuses.
    for (const Registration& entry : table)
        if (entry.audience == Audience::kEveryone || development)
            plume::registerNative(entry.name, entry.native);
}

} // namespace

// Registers what the HUD movie calls, which includes combat, shop, bag, goals, lottery and the
// developer menu. All developer rows are in this table, so the development setting changes what is
// registered here and makes no difference to the menus. Names bound to NativeNothing are still
// registered, so those calls find a native that does nothing and sets no result.
void RegisterHudNatives() {
    registerAll(kHudNatives);
}

// Registers what the menu movie calls: texts and paths, language, options, friends, log-in and the
// notices that a part of the interface has loaded. It does not depend on the HUD's natives having
// been registered first, since the names both tables share lead to the same functions.
void RegisterMenuNatives() {
    registerAll(kMenuNatives);
}
