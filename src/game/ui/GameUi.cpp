/*
 * Connects the UI functions of the game to the rest of the program in two ways. For commands, the
 * constructor registers one handler for each command type, and each handler unpacks the command's
 * fields and calls the global function of the same name. For questions that need an answer, the
 * member functions call their global namesakes and return the result directly. No UI state is kept
 * here: the handlers capture nothing, and the object's part is to own the registrations and to
 * serve as the installed UiQueries until it is destroyed.
 */
#include "game/ui/GameUi.h"

#include "game/ui/CombatPause.h"
#include "game/ui/CombatScreens.h"
#include "game/ui/GameStateGlue.h"
#include "game/ui/GoalPanel.h"
#include "game/ui/HudBars.h"
#include "game/ui/LevelUpSharing.h"
#include "game/ui/LikesGiftsHelp.h"
#include "game/ui/LotteryHud.h"
#include "game/ui/MenuQueries.h"
#include "game/ui/PlayerLevelUpDialog.h"
#include "game/ui/PopupDialogs.h"
#include "game/ui/ShopMenus.h"
#include "game/ui/SocialMenus.h"
#include "game/ui/WorldModeHud.h"
#include "game/uilink/UiCommands.h"

// Registers the handlers and nothing more. It does not install the object as UiQueries, so the
// queries below are reached through UiQueries::Get() only after a separate UiQueries::Install. The
// lambdas return void, so whatever a called function returns is dropped; a sender that needs a
// result has to use a query instead. To add a command, add one registration here that passes
// subscriptions_ like the others.
GameUi::GameUi() {
    // The leading :: matters throughout these handlers. They are written inside a GameUi member,
    // so an unqualified name would be looked up in the class first, and a member of that name
    // would hide the global function. This function is also called directly by CloseGoalDialog, so
    // the command is not the only way the menu button gets enabled.
    SubscribeCommand<uicommand::EnableMenuButton>(
        subscriptions_, [](const uicommand::EnableMenuButton&) { ::EnableMenuButton(); });
    SubscribeCommand<uicommand::HideBottomBarMonster>(
        subscriptions_,
        [](const uicommand::HideBottomBarMonster& command) { ::HideBottomBarMonster(command.slot); });
    SubscribeCommand<uicommand::HideCareCloseButton>(
        subscriptions_, [](const uicommand::HideCareCloseButton&) { ::HideCareCloseButton(); });
    SubscribeCommand<uicommand::HideControlButtons>(
        subscriptions_, [](const uicommand::HideControlButtons&) { ::HideControlButtons(); });
    SubscribeCommand<uicommand::HideTarnwickButton>(
        subscriptions_, [](const uicommand::HideTarnwickButton&) { ::HideTarnwickButton(); });
    // ShowGoalDialog calls the same function directly once its dialog is queued, and
    // CloseGoalDialog answers with EnableMenuButton. A sender of this command shares the button
    // with the goal dialog and may find it enabled again when a goal closes.
    SubscribeCommand<uicommand::InitMenuButtonDisabled>(
        subscriptions_, [](const uicommand::InitMenuButtonDisabled&) { ::InitMenuButtonDisabled(); });
    SubscribeCommand<uicommand::LoadBottomBarContent>(
        subscriptions_, [](const uicommand::LoadBottomBarContent&) { ::LoadBottomBarContent(); });
    SubscribeCommand<uicommand::LoadBottomBarMonsterList>(
        subscriptions_, [](const uicommand::LoadBottomBarMonsterList&) { ::LoadBottomBarMonsterList(); });
    // One command serves both cases of the reset, and the closing flag is handed on as it is; the
    // choice is made in the called function.
    SubscribeCommand<uicommand::ResetMenuButton>(
        subscriptions_,
        [](const uicommand::ResetMenuButton& command) { ::ResetMenuButton(command.closing); });
    SubscribeCommand<uicommand::ReturnToCareMode>(
        subscriptions_, [](const uicommand::ReturnToCareMode&) { ::ReturnToCareMode(); });
    SubscribeCommand<uicommand::SetCampaignMapEnabled>(
        subscriptions_,
        [](const uicommand::SetCampaignMapEnabled& command) { ::SetCampaignMapEnabled(command.enabled); });
    SubscribeCommand<uicommand::SetCloseUpSkipAllowed>(
        subscriptions_,
        [](const uicommand::SetCloseUpSkipAllowed& command) { ::SetCloseUpSkipAllowed(command.allowed); });
    // Two values travel together here: index selects the button and frame its picture. Keep this
    // order when changing the command. SetControlButtonsFrame below carries a frame alone, with no
    // index.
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
    // The four HUD mode commands (combat, edit, lottery and map) share one shape: enter true goes
    // into the mode, enter false leaves it. This layer keeps no record of the current mode and
    // sends no leave for one mode when another is entered, so a sender should pair its own enter
    // and leave.
    SubscribeCommand<uicommand::SetHudCombatMode>(
        subscriptions_,
        [](const uicommand::SetHudCombatMode& command) { ::SetHudCombatMode(command.enter); });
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
    SubscribeCommand<uicommand::ShowCareCloseButton>(
        subscriptions_, [](const uicommand::ShowCareCloseButton&) { ::ShowCareCloseButton(); });
    SubscribeCommand<uicommand::ShowControlButtons>(
        subscriptions_, [](const uicommand::ShowControlButtons&) { ::ShowControlButtons(); });
    SubscribeCommand<uicommand::ShowMenuButton>(subscriptions_,
                                                [](const uicommand::ShowMenuButton&) { ::ShowMenuButton(); });
    SubscribeCommand<uicommand::ShowTarnwickButton>(
        subscriptions_, [](const uicommand::ShowTarnwickButton&) { ::ShowTarnwickButton(); });
    SubscribeCommand<uicommand::UpdateMonstersTime>(
        subscriptions_, [](const uicommand::UpdateMonstersTime&) { ::UpdateMonstersTime(); });
    SubscribeCommand<uicommand::CollapseMiniShop>(
        subscriptions_, [](const uicommand::CollapseMiniShop&) { ::CollapseMiniShop(); });
    SubscribeCommand<uicommand::ExpandMiniShop>(subscriptions_,
                                                [](const uicommand::ExpandMiniShop&) { ::ExpandMiniShop(); });
    // The flag is passed through, so the sender decides whether the message goes at once. The
    // message is separate from the monster level-up dialog, which CloseLevelUpDialogMonster
    // closes.
    SubscribeCommand<uicommand::HideLevelUpMessage>(
        subscriptions_,
        [](const uicommand::HideLevelUpMessage& command) { ::HideLevelUpMessage(command.immediately); });
    SubscribeCommand<uicommand::HideSkipButton>(subscriptions_,
                                                [](const uicommand::HideSkipButton&) { ::HideSkipButton(); });
    SubscribeCommand<uicommand::SetShopFocusItem>(
        subscriptions_,
        [](const uicommand::SetShopFocusItem& command) { ::SetShopFocusItem(command.itemId); });
    // Takes the monster itself, whereas ShowLevelUpDialogMonster further down takes a monster id.
    // The two commands are easy to confuse, and their fields are not interchangeable.
    SubscribeCommand<uicommand::ShowLevelUpMessage>(
        subscriptions_,
        [](const uicommand::ShowLevelUpMessage& command) { ::ShowLevelUpMessage(command.monster); });
    SubscribeCommand<uicommand::ShowSkipButton>(subscriptions_,
                                                [](const uicommand::ShowSkipButton&) { ::ShowSkipButton(); });
    // Calls a different function from CollapseMiniShop, so the two commands are not aliases and
    // one should not be replaced with the other.
    SubscribeCommand<uicommand::ForceCloseMiniShop>(
        subscriptions_, [](const uicommand::ForceCloseMiniShop&) { ::ForceCloseMiniShop(); });
    SubscribeCommand<uicommand::HideMonsterBar>(subscriptions_,
                                                [](const uicommand::HideMonsterBar&) { ::HideMonsterBar(); });
    SubscribeCommand<uicommand::HideMonsterInfoPanel>(
        subscriptions_, [](const uicommand::HideMonsterInfoPanel&) { ::HideMonsterInfoPanel(); });
    SubscribeCommand<uicommand::HideVisitorBar>(subscriptions_,
                                                [](const uicommand::HideVisitorBar&) { ::HideVisitorBar(); });
    SubscribeCommand<uicommand::ShowMonsterBar>(subscriptions_,
                                                [](const uicommand::ShowMonsterBar&) { ::ShowMonsterBar(); });
    // Carries the monster to show. ShowMonsterInfoPanel below carries nothing, so it cannot say
    // which monster is meant.
    SubscribeCommand<uicommand::ShowMonsterInfo>(
        subscriptions_,
        [](const uicommand::ShowMonsterInfo& command) { ::ShowMonsterInfo(command.monster); });
    SubscribeCommand<uicommand::ShowMonsterInfoPanel>(
        subscriptions_, [](const uicommand::ShowMonsterInfoPanel&) { ::ShowMonsterInfoPanel(); });
    SubscribeCommand<uicommand::ShowVisitorBar>(subscriptions_,
                                                [](const uicommand::ShowVisitorBar&) { ::ShowVisitorBar(); });
    // Needs no goal id, since there is one goal dialog clip. The called function also enables the
    // menu button, empties the stored goal id and posts "closed", and it does so even if no goal
    // was open.
    SubscribeCommand<uicommand::CloseGoalDialog>(
        subscriptions_, [](const uicommand::CloseGoalDialog&) { ::CloseGoalDialog(); });
    SubscribeCommand<uicommand::CloseLevelUpDialogMonster>(
        subscriptions_, [](const uicommand::CloseLevelUpDialogMonster&) { ::CloseLevelUpDialogMonster(); });
    // Goes through the pop-up queue: the prompt's clip is disabled and its entry removed under the
    // name "menu_prompt". It therefore matches ShowGenericPrompt, which queues the prompt under
    // that same name.
    SubscribeCommand<uicommand::ClosePrompt>(subscriptions_,
                                             [](const uicommand::ClosePrompt&) { ::ClosePrompt(); });
    // All four values reach PopupQueue::Remove after the clip has been disabled. Send the same
    // clip and menu name that were used to open the dialog, so that the entry meant is the one
    // described.
    SubscribeCommand<uicommand::CloseQueuedDialog>(
        subscriptions_, [](const uicommand::CloseQueuedDialog& command) {
            ::CloseQueuedDialog(command.clip, command.closeLabel, command.menuName, command.achievementName);
        });
    SubscribeCommand<uicommand::DisableRewardsDialog>(
        subscriptions_, [](const uicommand::DisableRewardsDialog&) { ::DisableRewardsDialog(); });
    // The only handler that supplies arguments of its own. The command has no achievement and no
    // shown callback to pass, so both are null; code that needs either must call OpenQueuedDialog
    // directly.
    SubscribeCommand<uicommand::OpenQueuedDialog>(
        subscriptions_, [](const uicommand::OpenQueuedDialog& command) {
            ::OpenQueuedDialog(command.clip, command.openLabel, command.menuName, nullptr, nullptr);
        });
    SubscribeCommand<uicommand::ShowAchievementShare>(
        subscriptions_,
        [](const uicommand::ShowAchievementShare& command) { ::ShowAchievementShare(command.achievement); });
    // The order of the six arguments is uid, message, three buttons, icon, and several of them are
    // texts that would compile if swapped. Null is allowed for each: a null icon becomes the
    // default picture, null uid and message become empty texts, and null buttons are left out.
    // Button3 is dropped when button2 is null.
    SubscribeCommand<uicommand::ShowGenericPrompt>(
        subscriptions_, [](const uicommand::ShowGenericPrompt& command) {
            ::ShowGenericPrompt(command.uid, command.message, command.button1, command.button2,
                                command.button3, command.icon);
        });
    // A sender need not close an open goal first: the called function begins with CloseGoalDialog,
    // so changing from one goal to another posts "closed" and then "open".
    SubscribeCommand<uicommand::ShowGoalDialog>(
        subscriptions_, [](const uicommand::ShowGoalDialog& command) { ::ShowGoalDialog(command.goalId); });
    SubscribeCommand<uicommand::ShowGoalRewards>(
        subscriptions_, [](const uicommand::ShowGoalRewards& command) { ::ShowGoalRewards(command.index); });
    SubscribeCommand<uicommand::ShowLevelUpDialogMonster>(
        subscriptions_, [](const uicommand::ShowLevelUpDialogMonster& command) {
            ::ShowLevelUpDialogMonster(command.monsterId);
        });
    SubscribeCommand<uicommand::ShowMonsterLevelUpShare>(
        subscriptions_, [](const uicommand::ShowMonsterLevelUpShare& command) {
            ::ShowMonsterLevelUpShare(command.monster);
        });
    SubscribeCommand<uicommand::ShowPlayerLevelUpDialog>(
        subscriptions_, [](const uicommand::ShowPlayerLevelUpDialog&) { ::ShowPlayerLevelUpDialog(); });
    // Closes the goal panel, not the goal dialog; the dialog has its own command and goes through
    // the pop-up queue. The sender chooses whether the closing is heard.
    SubscribeCommand<uicommand::CloseGoalPanel>(subscriptions_, [](const uicommand::CloseGoalPanel& command) {
        ::CloseGoalPanel(command.playSound);
    });
    SubscribeCommand<uicommand::HideGoalButton>(subscriptions_,
                                                [](const uicommand::HideGoalButton&) { ::HideGoalButton(); });
    SubscribeCommand<uicommand::RefreshGoalButton>(
        subscriptions_,
        [](const uicommand::RefreshGoalButton& command) { ::RefreshGoalButton(command.playInit); });
    // The reopen flag is the sender's choice and is passed on unchanged. Refreshing the list does
    // not refresh the goal button from here; that is the separate RefreshGoalButton command.
    SubscribeCommand<uicommand::RefreshGoalList>(
        subscriptions_, [](const uicommand::RefreshGoalList& command) { ::RefreshGoalList(command.reopen); });
    SubscribeCommand<uicommand::ShowGoalButton>(subscriptions_,
                                                [](const uicommand::ShowGoalButton&) { ::ShowGoalButton(); });
    SubscribeCommand<uicommand::ClearShopLevelFlags>(
        subscriptions_, [](const uicommand::ClearShopLevelFlags&) { ::ClearShopLevelFlags(); });
    SubscribeCommand<uicommand::CloseHardCashShop>(
        subscriptions_, [](const uicommand::CloseHardCashShop&) { ::CloseHardCashShop(); });
    SubscribeCommand<uicommand::FillChestPrompt>(
        subscriptions_,
        [](const uicommand::FillChestPrompt& command) { ::FillChestPrompt(command.waitSeconds); });
    // Carries the same five fields in the same order as ShowShopConfirm below, but calls the
    // function that fills the confirmation. A field added to one command most likely belongs in
    // the other as well, and both argument lists must then be changed together.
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
    SubscribeCommand<uicommand::OpenHardCashShop>(
        subscriptions_, [](const uicommand::OpenHardCashShop& command) {
            ::OpenHardCashShop(command.track, command.currency, command.description);
        });
    // The item flag commands come as a pair for one item, which carry its id, and a pair for all
    // items, which carry nothing. ClearShopLevelFlags above calls a function of its own and is not
    // part of this group.
    SubscribeCommand<uicommand::ShopClearAllItemFlags>(
        subscriptions_, [](const uicommand::ShopClearAllItemFlags&) { ::ShopClearAllItemFlags(); });
    SubscribeCommand<uicommand::ShopClearItemFlag>(
        subscriptions_, [](const uicommand::ShopClearItemFlag& command) { ::ShopClearItemFlag(command.id); });
    SubscribeCommand<uicommand::ShopSetAllItemFlags>(
        subscriptions_, [](const uicommand::ShopSetAllItemFlags&) { ::ShopSetAllItemFlags(); });
    SubscribeCommand<uicommand::ShopSetItemFlag>(
        subscriptions_, [](const uicommand::ShopSetItemFlag& command) { ::ShopSetItemFlag(command.id); });
    SubscribeCommand<uicommand::ShowChestPrompt>(
        subscriptions_, [](const uicommand::ShowChestPrompt&) { ::ShowChestPrompt(); });
    // The prices are told apart only by position, so firstPrice must stay the first argument and
    // secondPrice the second.
    SubscribeCommand<uicommand::ShowLandExpansionPurchase>(
        subscriptions_, [](const uicommand::ShowLandExpansionPurchase& command) {
            ::ShowLandExpansionPurchase(command.firstPrice, command.secondPrice);
        });
    SubscribeCommand<uicommand::UnlockShopCategory>(
        subscriptions_,
        [](const uicommand::UnlockShopCategory& command) { ::UnlockShopCategory(command.categoryId); });
    SubscribeCommand<uicommand::CloseNeighboursMenu>(
        subscriptions_, [](const uicommand::CloseNeighboursMenu&) { ::CloseNeighboursMenu(); });
    SubscribeCommand<uicommand::HideNextNeighbourButton>(
        subscriptions_, [](const uicommand::HideNextNeighbourButton&) { ::HideNextNeighbourButton(); });
    SubscribeCommand<uicommand::HidePreviousNeighbourButton>(
        subscriptions_,
        [](const uicommand::HidePreviousNeighbourButton&) { ::HidePreviousNeighbourButton(); });
    SubscribeCommand<uicommand::HideSocialBar>(subscriptions_,
                                               [](const uicommand::HideSocialBar&) { ::HideSocialBar(); });
    SubscribeCommand<uicommand::LoginForNeighboursMenu>(
        subscriptions_, [](const uicommand::LoginForNeighboursMenu&) { ::LoginForNeighboursMenu(); });
    SubscribeCommand<uicommand::ShowNextNeighbourButton>(
        subscriptions_, [](const uicommand::ShowNextNeighbourButton&) { ::ShowNextNeighbourButton(); });
    SubscribeCommand<uicommand::ShowPreviousNeighbourButton>(
        subscriptions_,
        [](const uicommand::ShowPreviousNeighbourButton&) { ::ShowPreviousNeighbourButton(); });
    SubscribeCommand<uicommand::ShowSocialBar>(subscriptions_,
                                               [](const uicommand::ShowSocialBar&) { ::ShowSocialBar(); });
    // Supplies the monsters for the end of a fight, while ShowWinLoseScreen below carries only the
    // result. The screen command cannot pass monsters, so they have to come through this one.
    SubscribeCommand<uicommand::LoadWinLoseMonsters>(
        subscriptions_,
        [](const uicommand::LoadWinLoseMonsters& command) { ::LoadWinLoseMonsters(command.monsters); });
    SubscribeCommand<uicommand::PauseCombat>(subscriptions_,
                                             [](const uicommand::PauseCombat&) { ::PauseCombat(); });
    SubscribeCommand<uicommand::ResumeCombat>(subscriptions_,
                                              [](const uicommand::ResumeCombat&) { ::ResumeCombat(); });
    SubscribeCommand<uicommand::ShowWinLoseScreen>(
        subscriptions_,
        [](const uicommand::ShowWinLoseScreen& command) { ::ShowWinLoseScreen(command.won); });
    // The slot, the monster and the opponent value are forwarded together, so the called function
    // does not have to work out from the slot which side is meant.
    SubscribeCommand<uicommand::UpdateCombatMaxHealth>(
        subscriptions_, [](const uicommand::UpdateCombatMaxHealth& command) {
            ::UpdateCombatMaxHealth(command.slot, command.monster, command.opponent);
        });
    SubscribeCommand<uicommand::HideLotteryCard>(
        subscriptions_, [](const uicommand::HideLotteryCard&) { ::HideLotteryCard(); });
    SubscribeCommand<uicommand::HideLotteryMessage>(
        subscriptions_, [](const uicommand::HideLotteryMessage&) { ::HideLotteryMessage(); });
    SubscribeCommand<uicommand::SetLotteryQuitButtonVisible>(
        subscriptions_, [](const uicommand::SetLotteryQuitButtonVisible& command) {
            ::SetLotteryQuitButtonVisible(command.visible);
        });
    SubscribeCommand<uicommand::ShowLotteryCard>(
        subscriptions_, [](const uicommand::ShowLotteryCard& command) { ::ShowLotteryCard(command.itemId); });
    SubscribeCommand<uicommand::ShowLotteryMessage>(
        subscriptions_,
        [](const uicommand::ShowLotteryMessage& command) { ::ShowLotteryMessage(command.text); });
    SubscribeCommand<uicommand::AddPlayerXp>(
        subscriptions_, [](const uicommand::AddPlayerXp& command) { ::AddPlayerXp(command.amount); });
    SubscribeCommand<uicommand::ShowNextQueuedPopup>(
        subscriptions_, [](const uicommand::ShowNextQueuedPopup&) { ::ShowNextQueuedPopup(); });
}

// Withdraws this object as the installed UiQueries, so that no query reaches it after its
// destruction. The comparison matters when another object has been installed in the meantime: that
// one then stays in place instead of being replaced with null. The body runs before the members
// are destroyed, so the withdrawal comes before subscriptions_ goes away.
GameUi::~GameUi() {
    if (&UiQueries::Get() == this) UiQueries::Install(nullptr);
}

// The :: is essential in this and the following queries. Without it the name would resolve to the
// member itself, and the call would recurse without end.
bool GameUi::IsCareViewActive() const {
    return ::IsCareViewActive();
}

// Currently answers false in all cases, because the global function in MenuQueries.cpp returns a
// constant. Callers should not take it as a sign that ShowPlayerLevelUpDialog had no effect.
bool GameUi::IsLevelUpDialogPlayerShown() const {
    return ::IsLevelUpDialogPlayerShown();
}

// Returns a string of its own, so the caller may keep it after the dialog changes. It is empty
// after CloseGoalDialog, which overwrites the stored id with an empty text.
std::string GameUi::GetGoalDialogId() const {
    return ::GetGoalDialogId();
}

int32_t GameUi::SocialConnectionState() const {
    return ::SocialConnectionState();
}

// Unlike the const queries, this one performs an action and reports its outcome. The recipient is
// passed on by reference, so this layer adds no owner to the Friend and does not test the pointer
// for null.
bool GameUi::SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal,
                              int32_t trackingKind) {
    return ::SendGiftToFriend(recipient, showRefusal, trackingKind);
}

// Also an action despite its place among the queries: it is not const, and its bool comes straight
// from the global function. Do not call it merely to look; GetVisitHelpCount is there for reading.
bool GameUi::RegisterVisitHelp() {
    return ::RegisterVisitHelp();
}

int32_t GameUi::GetVisitHelpCount() const {
    return ::GetVisitHelpCount();
}

int32_t GameUi::GetSecondsSinceHelpReward() const {
    return ::GetSecondsSinceHelpReward();
}
