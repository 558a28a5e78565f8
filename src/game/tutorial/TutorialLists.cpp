// The enable and disable lists of the game interface, and the skip of the whole tutorial.
#include "core/constants/ConstantsTable.h"
#include "core/log/Check.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/SceneNodes.h"
#include "game/behaviors/MonsterBehaviourNames.h"
#include "game/data/GameplayState.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/data/world/StaticBatch.h"
#include "game/economy/CampaignMissions.h"
#include "game/economy/LotteryBell.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/ShopAccess.h"
#include "game/monsters/IslandMonsters.h"
#include "game/monsters/MonsterInstance.h"
#include "game/tutorial/TutorialActions.h"
#include "game/tutorial/TutorialCommands.h"
#include "game/tutorial/TutorialProgress.h"
#include "game/tutorial/TutorialSwitches.h"
#include "game/uilink/UiCommands.h"

namespace tutorial {
namespace {

// Equals the number of names in the bottom bar's list in TutorialActions.cpp. If that list grows,
// this must grow too, or the new buttons are left out of the switch.
constexpr int32_t kBottomBarButtonCount = 7;
constexpr const char* kStarterMonster = "8c954382-2498-4cc3-a944-49c3cdd94f32";
// The egg raised this many evolution steps.
constexpr int32_t kStarterEvolutionSteps = 2;
constexpr float kStarterMonsterAngle = 0.0f;
constexpr int32_t kStarterMonsterTag = 0;
constexpr const char* kStarterItem = "e917a40a-244f-4432-b075-0e5798e7821f";
constexpr const char* kStarterBehaviour = "adultAIController";
constexpr const char* kSkippedMission = "MAP01_02_01";
constexpr int32_t kStarterXp = 20;
constexpr int32_t kMiniShopSlotCount = 4;
constexpr int32_t kListShopButton = 3;
constexpr int32_t kListStoryButton = 2;
// The balances a skipped tutorial leaves the player with.
constexpr int32_t kStartingSoftCurrency = 500;
constexpr int32_t kStartingHardCurrency = 10;
const lumora::core::vector3df kStarterMonsterPosition(-3.0f, 0.0f, 12.0f);
const lumora::core::vector3df kStarterItemPosition(-5.0f, 0.0f, 10.0f);

// The clips every interface switch turns on or off (the single-clip enabled flags).
constexpr const char* kSwitchedClips[] = {
    "monster_info.btn_quit",        "bottomBar.btn_quitMap",    "TopBar",
    "control_buttons.btn_one",      "bottomBar.btn_quit",       "bottomBar.btn_quitCombat",
    "menu_combatSummary.btn_fight", "monster_info.tf",          "combatMenu.btn_pause",
    "TopBar.tarnwick_button",       "menu_combatMode.btn_help", "menu_combatMode.btn_surrender"};

HomeIslandControls* HomeMode() {
    GameServices* game = GameServices::Get();
    if (!game || game->GetGameStateKind() != kHomeIslandState) return nullptr;
    GameplayState* state = game->GetGameplayState();
    return state ? state->GetHomeIslandControls() : nullptr;
}

// Turns the interface on or off as a whole. Parts that belong to the home island are skipped in
// other states, while the shop, clips and tutorial switches are set wherever the player is.
void SwitchInterface(bool on) {
    game::player::PlayerProfile* profile = game::player::CurrentProfile();
    GameServices* game = GameServices::Get();
    if (game) {
        ShopAccess& shop = game->GetShopAccess();
        // The two directions are not mirror images: off locks every item, on unlocks only those up
        // to the player's level, or up to level 0 without a profile.
        if (on)
            shop.UnlockItemsUpToLevel(profile ? profile->GetLevel() : 0);
        else
            shop.LockAllItems();
    }
    SetZoomModeEnabled(on);
    SetWorldInteractionEnabled(on);
    if (HomeIslandControls* home = HomeMode()) home->SetItemEditingEnabled(on);
    if (HomeIslandControls* home = HomeMode()) home->SetIslandLotteryEnabled(on);
    // The bell takes a hidden flag, so the value is inverted.
    if (game) game->GetLotteryBell().SetBellIconHidden(!on);
    EnableGoalButton(on);
    EnableMenuButton(on);
    // Also stores the camera switch, so a later ResetCamera keeps to this choice.
    SetCameraControlEnabled(on);
    PostCommand(uicommand::SetCampaignMapEnabled{on});
    for (int32_t button = 0; button < kBottomBarButtonCount; ++button)
        SetBottomBarButtonEnabled(button, on);
    for (const char* clip : kSwitchedClips)
        goalscreens::SetClipEnabled(clip, on);
    if (HomeIslandControls* home = HomeMode()) home->SetProductionEnabled(on);
    // Switching on also makes the goal button visible, in case ShowHud had hidden it. Switching
    // off leaves it visible, and only disabled.
    if (on) goalscreens::SetClipVisible("bottomBar.goal", true);
    if (game) game->GetTutorialSwitches().levelUpShare = on;
    goalscreens::CallClip("LevelUpDialogPlayer", "enableShare", {plume::ASValue(on)});
    if (HomeMode()) {
        HomeMode()->SetIslandLandPurchaseEnabled(on);
        PostCommand(uicommand::SetCloseUpSkipAllowed{on});
    }
}

// Spawns the monster and finds it again by the id that SpawnMonster puts into the string. Then it
// positions the model, puts the monster in a habitat and adds its behaviour.
void GiveStarterMonster(GameServices& game) {
    std::string id;
    SpawnMonster(id, kStarterMonster, kStarterEvolutionSteps, kStarterMonsterPosition.X,
                 kStarterMonsterPosition.Y, kStarterMonsterPosition.Z, kStarterMonsterAngle,
                 kStarterMonsterTag);
    const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(id);
    // The monster is used without further null tests below, so it has to exist from here on.
    GAME_CHECK(monster);
    // A monster without a scene node skips only the positioning; it still gets its habitat and
    // behaviour.
    if (const auto& node = monster->GetSceneNode()) {
        node->setPosition(kStarterMonsterPosition);
        UpdateTree(*node);
    }
    if (GameplayState* mode = game.GetGameplayState()) mode->PlaceMonsterInHabitat(monster.get());
    AddMonsterBehaviour(monster->GetName(), kStarterBehaviour);
}

void GiveStarterItem(GameServices& game) {
    const auto items = game.GetManagers().GetItemManager();
    // Without an item manager or this template the player simply gets no item, and the rest of the
    // skip goes on.
    if (!items || !items->GetTemplate(kStarterItem)) return;
    lumora::core::matrix4 transform;
    transform.setTranslation(kStarterItemPosition);
    const ItemManager::ItemPtr item = items->CreateInstance(kStarterItem, transform);
    GAME_CHECK(item);
    // The scene node is touched only after the model has loaded. If loading fails, the item still
    // exists and is still placed on the grid below.
    if (LoadItemModel(*item, game.GetSceneLoader(),
                      dynamic_cast<GameSceneManager*>(game.GetSceneManager()))) {
        item->GetSceneNode()->setPosition(kStarterItemPosition);
        UpdateTree(*item->GetSceneNode());
    }
    if (GameplayState* mode = game.GetGameplayState()) mode->PlaceItemOnGrid(item);
    // The static batch is asked to update only when batching is turned on, and after the item has
    // been placed.
    if (ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0) RequestBatchUpdate();
}

// Sets the balance outright instead of adding to it, so earlier earnings are discarded. The totals
// are written after the balance and so end at 0 whatever SetBalance does to them.
void ResetAccount(CurrencyAccount& account, int32_t balance) {
    account.SetBalance(balance);
    account.SetTotals(0, 0);
    account.SetLowBalanceThreshold(0);
}

} // namespace

void EnableAll() {
    SwitchInterface(true);
}

void DisableAll() {
    SwitchInterface(false);
}

// Ends the tutorial first, then clears its traces from the interface, and last gives the player
// what a finished tutorial would leave behind. Each part tests for the services or the profile it
// needs, so a missing one skips that part only.
void SkipTutorial() {
    if (GameServices* game = GameServices::Get()) game->GetTutorial().SkipToEnd();
    // Comes after the sequence has ended, so switches that a tutorial step left off are turned on
    // again.
    EnableAll();
    // EnableAll makes only the goal button visible; the menu button and the top bar are shown
    // again here.
    ShowHud(true);
    HighlightMenuButton(false);
    HighlightBottomBarButton(kListShopButton, false);
    HighlightExitCare(false);
    HighlightBottomBarButton(kListStoryButton, false);
    HighlightGoalButton(false);
    CloseDialogTop();
    CloseDialog();
    // Slots count from 1 here, so the loop clears the clips "item0" to "item3".
    for (int32_t slot = 1; slot <= kMiniShopSlotCount; ++slot)
        HighlightMiniShop(slot, false);
    GameServices* game = GameServices::Get();
    if (game) {
        GiveStarterMonster(*game);
        GiveStarterItem(*game);
    }
    if (game::player::PlayerProfile* profile = game::player::CurrentProfile()) {
        ResetAccount(profile->softAccount, kStartingSoftCurrency);
        ResetAccount(profile->hardAccount, kStartingHardCurrency);
        // Level and experience follow the account reset, so any currency they might bring would be
        // added to the 500 and 10, not overwritten by them.
        profile->GainLevel();
        profile->AddXp(kStarterXp);
    }
    if (game) {
        CampaignMissions& campaign = game->GetCampaign();
        // The mission has to be selected first, because completing acts on the selected one.
        campaign.SelectMission(kSkippedMission);
        campaign.CompleteSelectedMission();
    }
    // Goals and achievements start last, when the monster, the item, the balances and the
    // completed mission are already in place.
    StartGoals();
}

} // namespace tutorial
