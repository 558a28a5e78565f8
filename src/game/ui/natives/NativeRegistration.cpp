/*
 * Binds the native names the movies call to C++ functions through two constant tables, one for the
 * HUD and one for the menus. RegisterHudNatives and RegisterMenuNatives hand their table to
 * registerAll, which passes the rows to plume::registerNative from top to bottom and leaves out
 * developer rows unless development is enabled. A row points to a handler declared elsewhere, to
 * NativeNothing, or to an instantiation of post that reports a fixed command and argument. Since
 * rows go in by position, moving two rows with the same name can change which handler ends up in
 * force.
 */
#include "game/ui/natives/NativeRegistration.h"

#include "core/settings/DevelopmentSetting.h"
#include "engine/camera/TurnCameraEvent.h"
#include "game/ui/natives/DebugNatives.h"
#include "game/ui/natives/EditNatives.h"
#include "game/ui/natives/FlushTextNatives.h"
#include "game/ui/natives/FriendNatives.h"
#include "game/ui/natives/MonsterNatives.h"
#include "game/ui/natives/NativeConventions.h"
#include "game/ui/natives/OptionsNatives.h"
#include "game/ui/natives/PanelNatives.h"
#include "game/ui/natives/PromptNatives.h"
#include "game/ui/natives/SocialNatives.h"
#include "game/ui/natives/UiNatives.h"
#include "plume/player/Natives.h"

namespace {

// The developer menu's natives change the player's progress at once: a player's game has none.
enum class Audience { kEveryone, kDeveloper };

// One table row: the name a movie calls, the function that answers it and who gets it. It stays an
// aggregate so that a row can be written in braces in member order; a member inserted in between
// would shift the values of the rows below.
struct Registration {
    // The names in both tables are string literals, so the pointer stays valid for the whole run.
    // A name built at run time would lack that guarantee.
    const char* name;
    plume::NativeFunction native;
    // A row with two values takes this default and is registered for everyone. A new native that
    // grants currency, levels or wins must therefore name kDeveloper as its third value, or a
    // player's game gets it too.
    Audience audience = Audience::kEveryone;
};
constexpr Audience kDeveloper = Audience::kDeveloper;

// A name the movies call that has no behaviour in the game yet.
void NativeNothing(const plume::FunctionCall&) {}

// The menu commands the natives post for the game modes, goals and scripts.
constexpr char kMenu[] = "Menu";
// Posted with kOpen by NativeMenuShopOnUp alone; NativeMenuShopOnDown is bound to NativeNothing,
// so a press and its release give a single report.
constexpr char kMenuShop[] = "Menu_Shop";
constexpr char kTutorialClicked[] = "DialogTutoClicked";
constexpr char kPause[] = "Pause";
// Separate from kPause: NativeCombatPause posts kPause, whereas the help button of the pause
// dialog posts this command with kHelp.
constexpr char kCombatPause[] = "CombatPauseDialog";
constexpr char kCampaign[] = "Campaign";
constexpr char kGoalDialog[] = "GoalDialog";
// Posted from the menu table, by NativeWinLoseScreenClosed; the commands above it belong to rows
// of the HUD table.
constexpr char kWinLose[] = "WinLoseDialog";
// kOpen and kClosed are shared: between them they serve the menu, the shop button, the goal dialog
// and the win or lose screen, so a changed spelling reaches the reports of several commands at
// once.
constexpr char kOpen[] = "open";
constexpr char kClosed[] = "closed";
// Argument for kTutorialClicked and kPause, whose name says all there is to report; post has no
// form without an argument.
constexpr char kNothing[] = "";
constexpr char kHelp[] = "help";
constexpr char kPreviousMission[] = "PreviousMission";
constexpr char kNextMission[] = "NextMission";

// Makes a native out of two constants. Each pair yields a function of its own whose address fits a
// table row, so &post<kCampaign, kNextMission> reports "Campaign" with "NextMission". The language
// does not accept a string literal as such a template argument, which is why the texts are named
// arrays at namespace scope. What the movie passes in is ignored and no result is set.
template <const char* Command, const char* Argument> void post(const plume::FunctionCall&) {
    PostReport(Command, Argument);
}

// The second NativeShowHelp replaces the first: the combat pause dialog's help is the one in force.
const Registration kHudNatives[] = {
    {"NativePushMenu", &NativePushMenu},
    {"NativePopMenu", &NativePopMenu},
    {"NativeControlButton", &NativeControlButton},
    {"NativeTurnCamera", &NativeTurnCamera},
    {"NativeStopTurnCamera", &NativeStopTurnCamera},
    {"NativeCareIconPressed", &NativeNothing},
    {"NativeGoToShop", &NativeNothing},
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
    {"NativeLevelUpPlayerDialogContinueBtn", &NativeNothing},
    {"NativeLevelUpPlayerDialogShareBtn", &NativeLevelUpPlayerDialogShareBtn},
    {"NativeGoalDialogClose", &post<kGoalDialog, kClosed>},
    {"NativePlaySound", &NativePlaySound},
    {"NativeMenuOnShow", &post<kMenu, kOpen>},
    {"NativeMenuOnHide", &post<kMenu, kClosed>},
    {"NativeMenuShopOnUp", &post<kMenuShop, kOpen>},
    {"NativeMenuShopOnDown", &NativeNothing},
    {"NativeMenuOnlineOnUp", &NativeNothing},
    {"NativeMenuOnlineOnDown", &NativeNothing},
    {"NativeMenuFriendsOnUp", &NativeNothing},
    {"NativeMenuBagOnUp", &NativeNothing},
    {"NativeMenuOptionOnUp", &NativeNothing},
    {"NativeMenuOptionOnDown", &NativeNothing},
    {"NativeMenuStoryOnUp", &NativeOpenCampaignMap},
    {"NativeMenuStoryOnDown", &NativeNothing},
    {"NativeMenuEditOnUp", &NativeNothing},
    {"NativeMenuEditOnDown", &NativeNothing},
    {"NativeQuitEditMode", &NativeNothing},
    {"NativeQuitCombatMode", &NativeQuitCombatMode},
    {"NativeGoalShowDialog", &NativeNothing},
    {"NativeGoalBtnOnUp", &NativeGoalButtonUp},
    {"NativeSpecificGoalOnUp", &NativeNothing},
    {"NativeFloatingTextEnd", &NativeFloatingTextEnd},
    {"NativeActionShopOnUp", &NativeNothing},
    {"NativeBigTutorialOkOnUp", &post<kTutorialClicked, kNothing>},
    {"NativeSkipWaitTimeOnUp", &NativeNothing},
    {"NativeCoinButtonPressed", &NativeNothing},
    {"NativeMonsterLevelUpContinue", &NativeNothing},
    {"NativeLevelUpMonsterDialogShareBtn", &NativeLevelUpMonsterDialogShareBtn},
    {"NativeShowBanner", &NativeNothing},
    {"NativeHideBanner", &NativeNothing},
    {"NativeCastleButtonOnUp", &NativeCastleButtonOnUp},
    {"NativeTarnwickButtonOnUp", &NativeNothing},
    {"NativeSocialHomeOnUp", &NativeSocialHomeOnUp},
    {"NativeSocialFriendsOnUp", &NativeNothing},
    {"NativeSocialSendGift", &NativeSocialSendGift},
    {"NativeSendLike", &NativeSendLike},
    {"NativeNextFriend", &NativeNothing},
    {"NativePreviousFriend", &NativeNothing},
    {"NativeSocialActionButton", &NativeNothing},
    {"NativeShopHasPromos", &NativeNothing},
    {"NativeGetContent", &NativeNothing},
    {"NativeGetMiniStoreContent", &NativeNothing},
    {"NativeLoadShopItemBG", &NativeNothing},
    {"NativeShopBuyItem", &NativeNothing},
    {"NativeInventoryPlaceItem", &NativeNothing},
    {"NativeInventorySellItem", &NativeNothing},
    {"NativeCloseShop", &NativeNothing},
    {"NativeCardFlips", &NativeNothing},
    {"NativeCategoryItemsLoading", &NativeNothing},
    {"NativeGetBagContent", &NativeNothing},
    {"NativeGetInboxContent", &NativeNothing},
    {"NativeCloseBags", &NativeNothing},
    {"NativeSendGift", &NativeNothing},
    {"NativeInboxAcceptAll", &NativeNothing},
    {"NativeInboxGiftAll", &NativeNothing},
    {"NativeBagCategoryChanged", &NativeNothing},
    {"NativeGetCurrencyPromos", &NativeNothing},
    {"NativeBuyCash", &NativeNothing},
    {"NativeExitHardCashShop", &NativeNothing},
    {"NativeStartGetHardCashShop", &NativeNothing},
    {"NativeGetHardCashShopContent", &NativeNothing},
    {"NativeHardCashShopBuyItem", &NativeNothing},
    {"NativeQuitFreeCash", &NativeNothing},
    {"NativeGetGoals", &NativeNothing},
    {"NativeCompletedGoal", &NativeNothing},
    {"NativeOnSubGoalSkip", &NativeNothing},
    {"NativeOnLocateSubGoal", &NativeNothing},
    {"NativeGoalScreenClosing", &NativeNothing},
    {"NativeResumeGame", &NativeResumeGame},
    {"NativeShowAbout", &NativeNothing},
    {"NativeShowHelp", &NativeNothing},
    {"NativeExitGame", &NativeNothing},
    {"NativeCombatPause", &post<kPause, kNothing>},
    {"NativeCombatAction", &NativeCombatAction},
    {"NativeSingleAction", &NativeSingleAction},
    {"NativeInitiateCombat", &NativeNothing},
    {"NativeQuitSummary", &NativeNothing},
    {"NativeGetSelectedCombatInformation", &NativeNothing},
    {"NativeCombatSummaryComplete", &NativeCombatSummaryComplete},
    {"NativeCombatTallyComplete", &NativeCombatTallyComplete},
    {"NativeSurrenderCombat", &NativeSurrenderCombat},
    {"NativeShowHelp", &post<kCombatPause, kHelp>},
    {"NativeOnResumeCombat", &NativeOnResumeCombat},
    {"NativeRefreshCombatValues", &NativeNothing},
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
    {"NativeOnOpenMail", &NativeNothing},
    {"NativeAchievementNotificationContinue", &NativeNothing},
    {"NativeAchievementDialogShareBtn", &NativeAchievementDialogShareBtn},
};

// NativeLoadShopItemBG, NativeGetScreenWidth, NativeGetScreenHeight, NativeReplyPrompt and
// NativeRegisterFlushText also stand in kHudNatives with the same functions, so for them it does
// not matter which table is registered last; a change to one row must be made to its twin.
// NativeWifiOnUp and NativeInviteFriendsOnUp lead to one handler, as do the load reports of the
// bag and hard-cash movies. The row for NativeSkipNextLoadingStep needs the overload that takes a
// FunctionCall, not the one without parameters.
const Registration kMenuNatives[] = {
    {"NativeGetString", &NativeNothing},
    {"NativeGetStringWithSymbol", &NativeNothing},
    {"NativeChangeGameMode", &NativeNothing},
    {"NativeLoadShopItemBG", &NativeNothing},
    {"NativeSkipNextLoadingStep", &NativeSkipNextLoadingStep},
    {"NativeNeedLanguageMenu", &NativeNothing},
    {"NativeWinLoseScreenClosed", &post<kWinLose, kClosed>},
    {"NativeShopClosed", &NativeNothing},
    {"NativeGetScreenWidth", &NativeGetScreenWidth},
    {"NativeGetScreenHeight", &NativeGetScreenHeight},
    {"NativeUpdateMenusResolution", &NativeUpdateMenusResolution},
    {"NativeReplyPrompt", &NativeReplyPrompt},
    {"NativeGetFriends", &NativeGetFriends},
    {"NativeQuitNeighboursMenu", &NativeQuitNeighboursMenu},
    {"NativeGiftAllOnUp", &NativeGiftAllOnUp},
    {"NativeWifiOnUp", &NativeInviteFriendsOnUp},
    {"NativeInviteFriendsOnUp", &NativeInviteFriendsOnUp},
    {"NativeUserHomeOnUp", &NativeNothing},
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
    {"NativeSetLocal", &NativeNothing},
    {"NativeSetLocalOptions", &NativeNothing},
    {"NativeRegisterFlushText", &NativeRegisterFlushText},
    {"NativeRegisterFullscreen", &NativeNothing},
    {"NativeGetPathToResource", &NativeNothing},
    {"NativeShopSwfWasLoaded", &NativeNothing},
    {"NativeBagSwfWasLoaded", &NativeMenuSwfWasLoaded},
    {"NativeHardCashSwfWasLoaded", &NativeMenuSwfWasLoaded},
    {"NativeOptionsSwfWasLoaded", &NativeOptionsSwfWasLoaded},
};

// The array comes in by reference, so its length is deduced and the loop covers each row without a
// count to keep up to date. With a pointer parameter the length would be lost and the range loop
// would not compile.
template <size_t Count> void registerAll(const Registration (&table)[Count]) {
    // Read once before the loop, so a whole table is registered under one answer. Switching the
    // setting later changes nothing by itself: developer rows are added the next time their table
    // is registered, and a run with the setting off skips them without taking away names
    // registered before.
    const bool development = IsDevelopmentEnabled();
    // With development off, NativeLeakMemory fails both halves of the test and its name is not
    // handed to plume, while NativePushMenu passes on the first half. The two NativeShowHelp rows
    // depend on the table order: NativeNothing goes in first, then the post of kCombatPause.
    for (const Registration& entry : table)
        if (entry.audience == Audience::kEveryone || development)
            plume::registerNative(entry.name, entry.native);
}

} // namespace

void RegisterHudNatives() {
    registerAll(kHudNatives);
}

// Registers the same set whether development is on or off, since no row of kMenuNatives is marked
// kDeveloper.
void RegisterMenuNatives() {
    registerAll(kMenuNatives);
}
