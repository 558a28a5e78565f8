#pragma once

// What the game asks its screens to do, one command struct each, posted with PostCommand by any
// folder of src/game and carried out at once by the screens (game/ui/GameUi), which subscribe when
// they are built. Each does what the screens' function of the same name does.

#include "core/events/CommandEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class Achievement;
class MonsterInstance;
namespace plume {
class CharacterHandle;
}

namespace uicommand {

// The HUD's bars.
struct EnableMenuButton {};
struct HideBottomBarMonster {
    int32_t slot;
};
struct HideCareCloseButton {};
struct HideControlButtons {};
struct HideTarnwickButton {};
struct InitMenuButtonDisabled {};
struct LoadBottomBarContent {};
struct LoadBottomBarMonsterList {};
struct ResetMenuButton {
    bool closing;
};
struct ReturnToCareMode {};
struct SetCampaignMapEnabled {
    bool enabled;
};
struct SetCloseUpSkipAllowed {
    bool allowed;
};
struct SetControlButtonIcon {
    int32_t index;
    int32_t frame;
};
struct SetControlButtonsFrame {
    int32_t frame;
};
struct SetEditButtonEnabled {
    bool enabled;
};
struct SetHudCombatMode {
    bool enter;
};
struct SetHudEditMode {
    bool enter;
};
struct SetHudForLottery {
    bool enter;
};
struct SetHudMapMode {
    bool enter;
};
struct SetTopBarButtonsEnabled {
    bool enabled;
};
struct SetTopBarVisible {
    bool visible;
};
struct ShowCareCloseButton {};
struct ShowControlButtons {};
struct ShowMenuButton {};
struct ShowTarnwickButton {};
struct UpdateMonstersTime {};

// The monster bar and the level-up message.
struct CollapseMiniShop {};
struct ExpandMiniShop {};
struct HideLevelUpMessage {
    bool immediately;
};
struct HideSkipButton {};
struct SetShopFocusItem {
    std::string itemId;
};
struct ShowLevelUpMessage {
    MonsterInstance* monster;
};
struct ShowSkipButton {};

// The island modes' panels.
struct ForceCloseMiniShop {};
struct HideMonsterBar {};
struct HideMonsterInfoPanel {};
struct HideVisitorBar {};
struct ShowMonsterBar {};
struct ShowMonsterInfo {
    const MonsterInstance& monster;
};
struct ShowMonsterInfoPanel {};
struct ShowVisitorBar {};

// The dialogs of the pop-up queue. A queued dialog opened by command has no achievement and no
// callback when shown.
struct CloseGoalDialog {};
struct CloseLevelUpDialogMonster {};
struct ClosePrompt {};
struct CloseQueuedDialog {
    const plume::CharacterHandle& clip;
    std::string closeLabel;
    std::string menuName;
    std::string achievementName;
};
struct DisableRewardsDialog {};
struct OpenQueuedDialog {
    const plume::CharacterHandle& clip;
    std::string openLabel;
    std::string menuName;
};
struct ShowAchievementShare {
    const Achievement& achievement;
};
struct ShowGenericPrompt {
    const char* uid;
    const char* message;
    const char* button1;
    const char* button2;
    const char* button3;
    const char* icon;
};
struct ShowGoalDialog {
    std::string goalId;
};
struct ShowGoalRewards {
    int32_t index;
};
struct ShowLevelUpDialogMonster {
    std::string monsterId;
};
struct ShowMonsterLevelUpShare {
    const MonsterInstance& monster;
};
struct ShowPlayerLevelUpDialog {};

// The goal button and panel.
struct CloseGoalPanel {
    bool playSound;
};
struct HideGoalButton {};
struct RefreshGoalButton {
    bool playInit;
};
struct RefreshGoalList {
    bool reopen;
};
struct ShowGoalButton {};

// The shop's menus and item flags.
struct ClearShopLevelFlags {};
struct CloseHardCashShop {};
struct FillChestPrompt {
    int32_t waitSeconds;
};
// The purchase confirmation's content.
struct ShopConfirmContent {
    std::string description;
    int32_t price;
    int32_t currency;
    std::string uid;
    std::string origin;
};
struct FillShopConfirm : ShopConfirmContent {};
struct ShowShopConfirm : ShopConfirmContent {};
struct OpenHardCashShop {
    bool track;
    int32_t currency;
    std::string description;
};
struct ShopClearAllItemFlags {};
struct ShopClearItemFlag {
    std::string id;
};
struct ShopSetAllItemFlags {};
struct ShopSetItemFlag {
    std::string id;
};
struct ShowChestPrompt {};
struct ShowLandExpansionPurchase {
    int32_t firstPrice;
    int32_t secondPrice;
};
struct UnlockShopCategory {
    std::string categoryId;
};

// The social bar and menus of a visit.
struct CloseNeighboursMenu {};
struct HideNextNeighbourButton {};
struct HidePreviousNeighbourButton {};
struct HideSocialBar {};
struct LoginForNeighboursMenu {};
struct ShowNextNeighbourButton {};
struct ShowPreviousNeighbourButton {};
struct ShowSocialBar {};

// The combat's screens and pause.
struct LoadWinLoseMonsters {
    const std::vector<const MonsterInstance*>& monsters;
};
struct PauseCombat {};
struct ResumeCombat {};
struct ShowWinLoseScreen {
    bool won;
};
struct UpdateCombatMaxHealth {
    int32_t slot;
    MonsterInstance& monster;
    MonsterInstance& opponent;
};

// The lottery's screen.
struct HideLotteryCard {};
struct HideLotteryMessage {};
struct SetLotteryQuitButtonVisible {
    bool visible;
};
struct ShowLotteryCard {
    std::string itemId;
};
struct ShowLotteryMessage {
    std::string text;
};

// The gameplay state's glue of the screens.
struct AddPlayerXp {
    int32_t amount;
};
struct ShowNextQueuedPopup {};

// The cloud save's upload, which ends the social menus' start-up score sync.
struct UploadSaveToCloud {};

} // namespace uicommand
