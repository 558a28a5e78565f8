/*
 * Connects the game's UI commands to the screens' free functions. The constructor subscribes one
 * handler per command type, and each handler passes the command's fields on to the global function
 * of the same name. Questions take the other path: the game calls a UiQueries method and gets the
 * free function's answer directly. The object holds no screen state of its own, only the
 * subscriptions, so the screens remain the one source of every answer. A new command needs its
 * subscription in the constructor, or nothing here carries it out.
 */
#include "game/ui/common/GameUi.h"

#include "game/ui/combat/CombatPause.h"
#include "game/ui/combat/CombatScreens.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/common/GameStateGlue.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/goals/GoalPanel.h"
#include "game/ui/hud/HudBars.h"
#include "game/ui/hud/LotteryHud.h"
#include "game/ui/hud/WorldModeHud.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "game/ui/levelup/PlayerLevelUpDialog.h"
#include "game/ui/shop/ShopMenus.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "game/ui/social/SocialMenus.h"
#include "game/uilink/UiCommands.h"

namespace {

// A command without fields calls the screens' function of its name as it is.
template <typename Command, void (*Function)()> void carryOutAsItIs(EventSubscriptions& subscriptions) {
    // Function is a template argument and not a capture, so the handler holds no state. The
    // command's value is ignored; its type alone selects the handler.
    SubscribeCommand<Command>(subscriptions, [](const Command&) { Function(); });
}

} // namespace

GameUi::GameUi() {
    // The pairs are matched by hand: the template accepts any function without parameters for any
    // command, so a wrong pair would compile and run the wrong screen function.
    carryOutAsItIs<uicommand::EnableMenuButton, ::EnableMenuButton>(subscriptions_);
    // A command with fields needs a lambda of its own, since carryOutAsItIs can only call a
    // function that takes nothing.
    SubscribeCommand<uicommand::HideBottomBarMonster>(
        subscriptions_,
        [](const uicommand::HideBottomBarMonster& command) { ::HideBottomBarMonster(command.slot); });
    carryOutAsItIs<uicommand::HideCareCloseButton, ::HideCareCloseButton>(subscriptions_);
    carryOutAsItIs<uicommand::HideControlButtons, ::HideControlButtons>(subscriptions_);
    carryOutAsItIs<uicommand::HideTarnwickButton, ::HideTarnwickButton>(subscriptions_);
    carryOutAsItIs<uicommand::InitMenuButtonDisabled, ::InitMenuButtonDisabled>(subscriptions_);
    carryOutAsItIs<uicommand::LoadBottomBarContent, ::LoadBottomBarContent>(subscriptions_);
    carryOutAsItIs<uicommand::LoadBottomBarMonsterList, ::LoadBottomBarMonsterList>(subscriptions_);
    // The menu natives call ResetMenuButton directly as well, so this command is not the only way
    // to it.
    SubscribeCommand<uicommand::ResetMenuButton>(
        subscriptions_,
        [](const uicommand::ResetMenuButton& command) { ::ResetMenuButton(command.closing); });
    carryOutAsItIs<uicommand::ReturnToCareMode, ::ReturnToCareMode>(subscriptions_);
    SubscribeCommand<uicommand::SetCampaignMapEnabled>(
        subscriptions_,
        [](const uicommand::SetCampaignMapEnabled& command) { ::SetCampaignMapEnabled(command.enabled); });
    SubscribeCommand<uicommand::SetCloseUpSkipAllowed>(
        subscriptions_,
        [](const uicommand::SetCloseUpSkipAllowed& command) { ::SetCloseUpSkipAllowed(command.allowed); });
    // The fields go over by position, the index before the frame.
    SubscribeCommand<uicommand::SetControlButtonIcon>(
        subscriptions_, [](const uicommand::SetControlButtonIcon& command) {
            ::SetControlButtonIcon(command.index, command.frame);
        });
    SubscribeCommand<uicommand::SetControlButtonsFrame>(
        subscriptions_,
        [](const uicommand::SetControlButtonsFrame& command) { ::SetControlButtonsFrame(command.frame); });
    SubscribeCommand<uicommand::SetEditButtonEnabled>(
        subscriptions_,
        [](const uicommand::SetEditButtonEnabled& command) { ::SetEditButtonEnabled(command.enabled); });
    // One command serves both directions: the flag tells entering from leaving, so there is no
    // separate command to leave.
    SubscribeCommand<uicommand::SetHudCombatMode>(
        subscriptions_,
        [](const uicommand::SetHudCombatMode& command) { ::SetHudCombatMode(command.enter); });
    // NativeMenuEditOnUp calls the same function with true and NativeQuitEditMode with false.
    // Neither sends this command, so code placed in this handler would miss the player's own taps.
    SubscribeCommand<uicommand::SetHudEditMode>(
        subscriptions_, [](const uicommand::SetHudEditMode& command) { ::SetHudEditMode(command.enter); });
    SubscribeCommand<uicommand::SetHudForLottery>(
        subscriptions_,
        [](const uicommand::SetHudForLottery& command) { ::SetHudForLottery(command.enter); });
    SubscribeCommand<uicommand::SetHudMapMode>(
        subscriptions_, [](const uicommand::SetHudMapMode& command) { ::SetHudMapMode(command.enter); });
    SubscribeCommand<uicommand::SetTopBarButtonsEnabled>(
        subscriptions_, [](const uicommand::SetTopBarButtonsEnabled& command) {
            ::SetTopBarButtonsEnabled(command.enabled);
        });
    SubscribeCommand<uicommand::SetTopBarVisible>(
        subscriptions_,
        [](const uicommand::SetTopBarVisible& command) { ::SetTopBarVisible(command.visible); });
    carryOutAsItIs<uicommand::ShowCareCloseButton, ::ShowCareCloseButton>(subscriptions_);
    carryOutAsItIs<uicommand::ShowControlButtons, ::ShowControlButtons>(subscriptions_);
    carryOutAsItIs<uicommand::ShowMenuButton, ::ShowMenuButton>(subscriptions_);
    carryOutAsItIs<uicommand::ShowTarnwickButton, ::ShowTarnwickButton>(subscriptions_);
    carryOutAsItIs<uicommand::UpdateMonstersTime, ::UpdateMonstersTime>(subscriptions_);
    carryOutAsItIs<uicommand::CollapseMiniShop, ::CollapseMiniShop>(subscriptions_);
    carryOutAsItIs<uicommand::ExpandMiniShop, ::ExpandMiniShop>(subscriptions_);
    // Unlike most hide commands this one has a field, so the sender has to decide on immediately
    // each time.
    SubscribeCommand<uicommand::HideLevelUpMessage>(
        subscriptions_,
        [](const uicommand::HideLevelUpMessage& command) { ::HideLevelUpMessage(command.immediately); });
    carryOutAsItIs<uicommand::HideSkipButton, ::HideSkipButton>(subscriptions_);
    SubscribeCommand<uicommand::SetShopFocusItem>(
        subscriptions_,
        [](const uicommand::SetShopFocusItem& command) { ::SetShopFocusItem(command.itemId); });
    // The monster is handed on just as the command holds it; the handler captures nothing and
    // keeps nothing after the call.
    SubscribeCommand<uicommand::ShowLevelUpMessage>(
        subscriptions_,
        [](const uicommand::ShowLevelUpMessage& command) { ::ShowLevelUpMessage(command.monster); });
    carryOutAsItIs<uicommand::ShowSkipButton, ::ShowSkipButton>(subscriptions_);
    carryOutAsItIs<uicommand::ForceCloseMiniShop, ::ForceCloseMiniShop>(subscriptions_);
    carryOutAsItIs<uicommand::HideMonsterBar, ::HideMonsterBar>(subscriptions_);
    carryOutAsItIs<uicommand::HideMonsterInfoPanel, ::HideMonsterInfoPanel>(subscriptions_);
    carryOutAsItIs<uicommand::HideVisitorBar, ::HideVisitorBar>(subscriptions_);
    carryOutAsItIs<uicommand::ShowMonsterBar, ::ShowMonsterBar>(subscriptions_);
    // This one needs a monster, while ShowMonsterInfoPanel below takes no argument; the two are
    // different functions and neither handler calls the other.
    SubscribeCommand<uicommand::ShowMonsterInfo>(
        subscriptions_,
        [](const uicommand::ShowMonsterInfo& command) { ::ShowMonsterInfo(command.monster); });
    carryOutAsItIs<uicommand::ShowMonsterInfoPanel, ::ShowMonsterInfoPanel>(subscriptions_);
    carryOutAsItIs<uicommand::ShowVisitorBar, ::ShowVisitorBar>(subscriptions_);
    carryOutAsItIs<uicommand::CloseGoalDialog, ::CloseGoalDialog>(subscriptions_);
    carryOutAsItIs<uicommand::CloseLevelUpDialogMonster, ::CloseLevelUpDialogMonster>(subscriptions_);
    carryOutAsItIs<uicommand::ClosePrompt, ::ClosePrompt>(subscriptions_);
    // Four fields go over by position, starting with clip, label and menu name as in
    // OpenQueuedDialog; the achievement name comes last.
    SubscribeCommand<uicommand::CloseQueuedDialog>(
        subscriptions_, [](const uicommand::CloseQueuedDialog& command) {
            ::CloseQueuedDialog(command.clip, command.closeLabel, command.menuName, command.achievementName);
        });
    carryOutAsItIs<uicommand::DisableRewardsDialog, ::DisableRewardsDialog>(subscriptions_);
    // The last two arguments are null on this path whatever the sender wants; a caller that needs
    // them must call the free function itself.
    SubscribeCommand<uicommand::OpenQueuedDialog>(
        subscriptions_, [](const uicommand::OpenQueuedDialog& command) {
            ::OpenQueuedDialog(command.clip, command.openLabel, command.menuName, nullptr, nullptr);
        });
    SubscribeCommand<uicommand::ShowAchievementShare>(
        subscriptions_,
        [](const uicommand::ShowAchievementShare& command) { ::ShowAchievementShare(command.achievement); });
    // The uid comes first here, but fourth in the shop confirmations below, so the argument lists
    // cannot be copied from one to the other.
    SubscribeCommand<uicommand::ShowGenericPrompt>(
        subscriptions_, [](const uicommand::ShowGenericPrompt& command) {
            ::ShowGenericPrompt(command.uid, command.message, command.button1, command.button2,
                                command.button3, command.icon);
        });
    // This dialog is chosen by goal id, the rewards below by an index; the two values are not
    // interchangeable.
    SubscribeCommand<uicommand::ShowGoalDialog>(
        subscriptions_, [](const uicommand::ShowGoalDialog& command) { ::ShowGoalDialog(command.goalId); });
    SubscribeCommand<uicommand::ShowGoalRewards>(
        subscriptions_, [](const uicommand::ShowGoalRewards& command) { ::ShowGoalRewards(command.index); });
    // The dialog takes a monster id, while the share below takes the command's monster itself.
    SubscribeCommand<uicommand::ShowLevelUpDialogMonster>(
        subscriptions_, [](const uicommand::ShowLevelUpDialogMonster& command) {
            ::ShowLevelUpDialogMonster(command.monsterId);
        });
    SubscribeCommand<uicommand::ShowMonsterLevelUpShare>(
        subscriptions_, [](const uicommand::ShowMonsterLevelUpShare& command) {
            ::ShowMonsterLevelUpShare(command.monster);
        });
    carryOutAsItIs<uicommand::ShowPlayerLevelUpDialog, ::ShowPlayerLevelUpDialog>(subscriptions_);
    SubscribeCommand<uicommand::CloseGoalPanel>(subscriptions_, [](const uicommand::CloseGoalPanel& command) {
        ::CloseGoalPanel(command.playSound);
    });
    carryOutAsItIs<uicommand::HideGoalButton, ::HideGoalButton>(subscriptions_);
    // Showing and hiding the goal button take no argument; only the refresh carries a flag,
    // playInit, which goes through unchanged.
    SubscribeCommand<uicommand::RefreshGoalButton>(
        subscriptions_,
        [](const uicommand::RefreshGoalButton& command) { ::RefreshGoalButton(command.playInit); });
    SubscribeCommand<uicommand::RefreshGoalList>(
        subscriptions_, [](const uicommand::RefreshGoalList& command) { ::RefreshGoalList(command.reopen); });
    carryOutAsItIs<uicommand::ShowGoalButton, ::ShowGoalButton>(subscriptions_);
    carryOutAsItIs<uicommand::ClearShopLevelFlags, ::ClearShopLevelFlags>(subscriptions_);
    carryOutAsItIs<uicommand::CloseHardCashShop, ::CloseHardCashShop>(subscriptions_);
    // The waiting time travels with this command only; ShowChestPrompt below passes none.
    SubscribeCommand<uicommand::FillChestPrompt>(
        subscriptions_,
        [](const uicommand::FillChestPrompt& command) { ::FillChestPrompt(command.waitSeconds); });
    // FillShopConfirm and ShowShopConfirm pass the same five fields in the same order, so a change
    // to one list most likely belongs in the other too.
    SubscribeCommand<uicommand::FillShopConfirm>(
        subscriptions_, [](const uicommand::FillShopConfirm& command) {
            ::FillShopConfirm(command.description, command.price, command.currency, command.uid,
                              command.origin);
        });
    SubscribeCommand<uicommand::ShowShopConfirm>(
        subscriptions_, [](const uicommand::ShowShopConfirm& command) {
            ::ShowShopConfirm(command.description, command.price, command.currency, command.uid,
                              command.origin);
        });
    // The description comes last here, whereas the two confirmations above begin with it.
    SubscribeCommand<uicommand::OpenHardCashShop>(
        subscriptions_, [](const uicommand::OpenHardCashShop& command) {
            ::OpenHardCashShop(command.track, command.currency, command.description);
        });
    carryOutAsItIs<uicommand::ShopClearAllItemFlags, ::ShopClearAllItemFlags>(subscriptions_);
    // Clears the flag of one id; ShopClearAllItemFlags above takes no id. The two commands that
    // set flags are split the same way.
    SubscribeCommand<uicommand::ShopClearItemFlag>(
        subscriptions_, [](const uicommand::ShopClearItemFlag& command) { ::ShopClearItemFlag(command.id); });
    carryOutAsItIs<uicommand::ShopSetAllItemFlags, ::ShopSetAllItemFlags>(subscriptions_);
    SubscribeCommand<uicommand::ShopSetItemFlag>(
        subscriptions_, [](const uicommand::ShopSetItemFlag& command) { ::ShopSetItemFlag(command.id); });
    carryOutAsItIs<uicommand::ShowChestPrompt, ::ShowChestPrompt>(subscriptions_);
    // The two prices are told apart by their position alone, the first before the second.
    SubscribeCommand<uicommand::ShowLandExpansionPurchase>(
        subscriptions_, [](const uicommand::ShowLandExpansionPurchase& command) {
            ::ShowLandExpansionPurchase(command.firstPrice, command.secondPrice);
        });
    SubscribeCommand<uicommand::UnlockShopCategory>(
        subscriptions_,
        [](const uicommand::UnlockShopCategory& command) { ::UnlockShopCategory(command.categoryId); });
    carryOutAsItIs<uicommand::CloseNeighboursMenu, ::CloseNeighboursMenu>(subscriptions_);
    carryOutAsItIs<uicommand::HideNextNeighbourButton, ::HideNextNeighbourButton>(subscriptions_);
    carryOutAsItIs<uicommand::HidePreviousNeighbourButton, ::HidePreviousNeighbourButton>(subscriptions_);
    carryOutAsItIs<uicommand::HideSocialBar, ::HideSocialBar>(subscriptions_);
    // NativeMenuFriendsOnUp calls the same function, but only while the menus are idle, and then
    // starts the social timer. This path does neither, so a sender that cares about open menus
    // must check for itself.
    carryOutAsItIs<uicommand::LoginForNeighboursMenu, ::LoginForNeighboursMenu>(subscriptions_);
    carryOutAsItIs<uicommand::ShowNextNeighbourButton, ::ShowNextNeighbourButton>(subscriptions_);
    carryOutAsItIs<uicommand::ShowPreviousNeighbourButton, ::ShowPreviousNeighbourButton>(subscriptions_);
    carryOutAsItIs<uicommand::ShowSocialBar, ::ShowSocialBar>(subscriptions_);
    // The function reads the monsters through pointers and skips null ones, so those listed must
    // still exist when the handler runs.
    SubscribeCommand<uicommand::LoadWinLoseMonsters>(
        subscriptions_,
        [](const uicommand::LoadWinLoseMonsters& command) { ::LoadWinLoseMonsters(command.monsters); });
    carryOutAsItIs<uicommand::PauseCombat, ::PauseCombat>(subscriptions_);
    carryOutAsItIs<uicommand::ResumeCombat, ::ResumeCombat>(subscriptions_);
    // The command carries only the result. The encounter id is taken from the mission selected
    // when the handler runs, so clearing the selection earlier would leave that text empty.
    SubscribeCommand<uicommand::ShowWinLoseScreen>(
        subscriptions_,
        [](const uicommand::ShowWinLoseScreen& command) { ::ShowWinLoseScreen(command.won); });
    // The function wants modifiable monsters although the command is const. This compiles because
    // a const command does not make the objects behind its reference members const; both monsters
    // must therefore outlive the handling of the command.
    SubscribeCommand<uicommand::UpdateCombatMaxHealth>(
        subscriptions_, [](const uicommand::UpdateCombatMaxHealth& command) {
            ::UpdateCombatMaxHealth(command.slot, command.monster, command.opponent);
        });
    carryOutAsItIs<uicommand::HideLotteryCard, ::HideLotteryCard>(subscriptions_);
    carryOutAsItIs<uicommand::HideLotteryMessage, ::HideLotteryMessage>(subscriptions_);
    SubscribeCommand<uicommand::SetLotteryQuitButtonVisible>(
        subscriptions_, [](const uicommand::SetLotteryQuitButtonVisible& command) {
            ::SetLotteryQuitButtonVisible(command.visible);
        });
    // The card is named by an item id, whereas the message below brings its finished text.
    SubscribeCommand<uicommand::ShowLotteryCard>(
        subscriptions_, [](const uicommand::ShowLotteryCard& command) { ::ShowLotteryCard(command.itemId); });
    SubscribeCommand<uicommand::ShowLotteryMessage>(
        subscriptions_,
        [](const uicommand::ShowLotteryMessage& command) { ::ShowLotteryMessage(command.text); });
    // The function itself drops amounts below 1, so a sender may pass 0 or a negative amount
    // without taking experience away.
    SubscribeCommand<uicommand::AddPlayerXp>(
        subscriptions_, [](const uicommand::AddPlayerXp& command) { ::AddPlayerXp(command.amount); });
    carryOutAsItIs<uicommand::ShowNextQueuedPopup, ::ShowNextQueuedPopup>(subscriptions_);
    // Starts the upload chain without the busy overlay; the variant that raises it has no command
    // here.
    carryOutAsItIs<uicommand::UploadSaveToCloud, ::UploadSaveToCloud>(subscriptions_);
}

// Nothing needs undoing by hand: the subscriptions go with their member, and the handlers hold no
// pointer to this object.
GameUi::~GameUi() = default;

bool GameUi::IsCareViewActive() const {
    // The leading "::" is essential in these methods: without it the name would find the method
    // itself, which would then call itself without end.
    return ::IsCareViewActive();
}

bool GameUi::IsLevelUpDialogPlayerShown() const {
    return ::IsLevelUpDialogPlayerShown();
}

std::string GameUi::GetGoalDialogId() const {
    return ::GetGoalDialogId();
}

int32_t GameUi::SocialConnectionState() const {
    // The number is the social menus' own and goes back unchanged, so its meaning is set there and
    // not in this class.
    return ::SocialConnectionState();
}

bool GameUi::SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal,
                              int32_t trackingKind) {
    // Sending a gift and registering help act on the game as well as answer, which is why these
    // two methods are not const. The recipient's shared pointer is passed along and not stored.
    return ::SendGiftToFriend(recipient, showRefusal, trackingKind);
}

bool GameUi::RegisterVisitHelp() {
    return ::RegisterVisitHelp();
}

int32_t GameUi::GetVisitHelpCount() const {
    // Asked anew on each call; nothing is cached here that could fall behind the social code.
    return ::GetVisitHelpCount();
}

int32_t GameUi::GetSecondsSinceHelpReward() const {
    return ::GetSecondsSinceHelpReward();
}
