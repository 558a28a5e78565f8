/*
 * Carries out the tutorial's commands by driving interface clips, the home island's controls, the
 * camera, the shop and the player's account. Clips are addressed by dotted path through
 * goalscreens, while game objects are looked up from GameServices on each call and skipped when
 * absent, so a command that comes at the wrong moment does nothing to them. Two things outlast a
 * call: the object marker kept here, and the tutorial switches held by the game services, from
 * which ResetCamera restores the camera control.
 */
#include "game/tutorial/TutorialActions.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/camera/CameraManager.h"
#include "engine/ui/TutorialDialogs.h"
#include "engine/ui/UiFlags.h"
#include "game/data/FxInstance.h"
#include "game/data/GameplayState.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/WorldEffects.h"
#include "game/data/items/ItemInstance.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/AchievementAccess.h"
#include "game/goals/GoalProgress.h"
#include "game/goals/GoalScreens.h"
#include "game/goals/IslandQueries.h"
#include "game/goals/ShopAccess.h"
#include "game/monsters/MonsterInstance.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/tutorial/TutorialSwitches.h"
#include "lumora/scene/ISceneNode.h"

namespace tutorial {
namespace {

constexpr int32_t kMiniShopSlots = 4;
// The background frames of both dialogs; OpenDialog picks between them by its closeable flag.
constexpr int32_t kPlainFrame = 0;
constexpr int32_t kCloseableFrame = 1;
constexpr int32_t kCriticalHitMonster = 1;
constexpr const char* kTutorialTexts = "Tutorial";
constexpr const char* kMenuButton = "bottomBar.btn_menu";
constexpr const char* kGoalButton = "bottomBar.goal";
constexpr const char* kExitCare = "monster_info.btn_quit";
constexpr const char* kCloseMap = "bottomBar.btn_quitMap";
constexpr const char* kBottomBarButtons[] = {"options", "friends", "story",   "shop",
                                             "edit",    "bag",     "tarnwick"};

// Null outside the home island state, even if another game mode is running. The actions built on
// it then do nothing, so a switch requested elsewhere is dropped, not remembered for the next
// visit.
HomeIslandControls* Home() {
    GameServices* game = GameServices::Get();
    if (!game || game->GetGameStateKind() != kHomeIslandState) return nullptr;
    GameplayState* state = game->GetGameplayState();
    return state ? state->GetHomeIslandControls() : nullptr;
}

GameplayState* CurrentMode() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGameplayState() : nullptr;
}

// Finds the running step's text key in the "Tutorial" table. With no tutorial running, no
// localization service or no such table it returns an empty string, so a dialog can still open,
// only without text.
std::string CurrentStepText() {
    GameServices* game = GameServices::Get();
    // GetCurrentStep is dereferenced below without a test, so this check that the tutorial is
    // running has to come first.
    if (!game || !game->GetTutorial().IsRunning()) return {};
    LocalizationService* texts = game->GetLocalizationService();
    if (!texts) return {};
    const int32_t table = texts->FindTable(kTutorialTexts);
    if (table < 0) return {};
    return texts->GetStringByKey(table, game->GetTutorial().GetCurrentStep()->GetTextKey());
}

// The marker of "HIGHLIGHTOBJECT", kept until a clear flag removes it.
boost::intrusive_ptr<FxInstance>& Marker() {
    // One marker serves the whole game, so at most one object is marked through it at a time.
    static boost::intrusive_ptr<FxInstance> marker;
    return marker;
}

} // namespace

// The top and the ordinary dialog have separate show, frame and text calls, but both take their
// text from the current step. The step must therefore already be current when its command opens
// the dialog.
void OpenDialog(bool top, bool closeable) {
    const int32_t frame = closeable ? kCloseableFrame : kPlainFrame;
    goalscreens::PlaySound("EVT_TUTORIAL_ON");
    if (top) {
        ShowTutorialTopDialog(nullptr);
        SetTutorialTopBackgroundFrame(frame);
        ShowTutorialTopText(CurrentStepText());
    } else {
        ShowTutorialDialog();
        SetTutorialBackgroundFrame(frame);
        ShowTutorialText(CurrentStepText());
    }
}

void CloseDialog() {
    goalscreens::PlaySound("EVT_TUTORIAL_OFF");
    DisableTutorialDialog();
}

// The top form closes both dialogs.
void CloseDialogTop() {
    goalscreens::PlaySound("EVT_TUTORIAL_OFF");
    HideTutorialDialogs();
    DisableTutorialDialog();
}

void EnableMenuButton(bool on) {
    // The button is sent to its "init" label before it is disabled; enabling leaves its label
    // alone.
    if (!on) goalscreens::PlayClipLabel(kMenuButton, "init");
    goalscreens::SetClipEnabled(kMenuButton, on);
}

void HighlightMenuButton(bool on) {
    goalscreens::HighlightMenuButton(on);
}

void SetBottomBarButtonEnabled(int32_t button, bool on) {
    // Valid numbers are 0 to 6, the positions in kBottomBarButtons: 3 becomes "shop", while -1 and
    // 7 do nothing.
    if (button < 0 || button >= int32_t(std::size(kBottomBarButtons))) return;
    goalscreens::CallClip("bottomBar", "menuEnable",
                          {plume::ASValue(kBottomBarButtons[button]), plume::ASValue(on)});
}

void HighlightBottomBarButton(int32_t button, bool on) {
    goalscreens::HighlightBottomBarButton(button, on);
}

void SelectShopCategory(const std::string& name) {
    goalscreens::CallClip("shop_all", "selectCategory", {plume::ASValue(name.c_str())});
}

void EnableShopItem(const std::string& name, bool on) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    if (on)
        game->GetShopAccess().UnlockItem(name);
    else
        game->GetShopAccess().LockItem(name);
}

void HighlightShopItem(const std::string& name, bool on) {
    if (GameServices* game = GameServices::Get()) game->GetShopAccess().SetItemHighlight(name, on);
}

void SetZoomModeEnabled(bool on) {
    if (HomeIslandControls* home = Home()) home->SetZoomModeEnabled(on);
}

// Marks the first monster with this template id, or the first such item if no monster has it.
// Switching off ignores the id and removes whichever marker is up. When nothing matches, or the
// match has no scene node, an earlier marker stays where it is.
void HighlightObject(const std::string& templateId, bool on) {
    if (!on) {
        if (Marker()) Marker()->SetVisible(false);
        Marker().reset();
        return;
    }
    boost::intrusive_ptr<lumora::scene::ISceneNode> node;
    if (island::MonsterPtr monster = island::FirstMonster(
            [&](const MonsterInstance& candidate) { return island::TemplateIdOf(candidate) == templateId; }))
        node = monster->GetSceneNode();
    else if (island::ItemPtr item = island::FirstItem([&](const ItemInstance& candidate) {
                 return island::TemplateIdOf(candidate) == templateId;
             }))
        node = item->GetSceneNode();
    else
        return;
    GameServices* game = GameServices::Get();
    if (!game || !node) return;
    const std::string effect = ConstantsTable::GetInstance().Get(ConstantId::LocateMarkerFx).GetString();
    // The old effect is hidden explicitly because dropping this reference would not remove it from
    // view if something else still holds it.
    if (Marker()) Marker()->SetVisible(false);
    // The effect is spawned at the position the object has now; this code does not move it along
    // afterwards.
    Marker() = game->GetEffects().SpawnAt(effect, node->getAbsolutePosition());
}

void HighlightMiniShop(int32_t slot, bool on) {
    if (slot < 1 || slot > kMiniShopSlots) return;
    // Commands count slots from 1 and the clips from 0, so slot 1 is "item0" and slot 4 is
    // "item3".
    goalscreens::SetClipHighlight("monster_info.monsterBar.miniShop.item" + std::to_string(slot - 1), on);
}

void AddCrystals(int32_t amount) {
    GameServices* game = GameServices::Get();
    if (game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr)
        profile->hardAccount.Add(amount, false);
}

void EnableExitCare(bool on) {
    goalscreens::SetClipEnabled(kExitCare, on);
}

void HighlightExitCare(bool on) {
    goalscreens::SetClipHighlight(kExitCare, on);
}

void SetWorldInteractionEnabled(bool on) {
    if (HomeIslandControls* home = Home()) home->SetWorldInteractionEnabled(on);
}

void ResumeCombatTutorial() {
    if (HomeIslandControls* home = Home()) home->ResumeCombatTutorial();
}

void ShowCareIcons(bool on) {
    if (HomeIslandControls* home = Home()) home->SetCareIconsShown(on);
}

void EnableGoalButton(bool on) {
    goalscreens::SetClipEnabled(kGoalButton, on);
}

void HighlightGoalButton(bool on) {
    // The highlight goes to the btn_goal clip inside the goal clip, whereas enabling acts on the
    // goal clip itself.
    goalscreens::SetClipHighlight(std::string(kGoalButton) + ".btn_goal", on);
}

void HighlightPowerup(bool on) {
    goalscreens::SetClipHighlight("combatMenu.btn_attack", on);
}

void HighlightCriticalHit(bool on) {
    goalscreens::CallClip("combatMenu", "showMonsterHighlight",
                          {plume::ASValue(kCriticalHitMonster), plume::ASValue(on)});
}

void SetCameraControlEnabled(bool on) {
    // The switch is stored before the camera is looked up, so the choice is kept even when the
    // current mode has no camera manager, and ResetCamera can apply it later.
    if (GameServices* game = GameServices::Get()) game->GetTutorialSwitches().cameraControl = on;
    GameplayState* mode = CurrentMode();
    if (CameraManager* cameras = mode ? mode->GetCameraManager().get() : nullptr) {
        if (on)
            cameras->EnableControl();
        else
            cameras->DisableControl();
    }
}

void StartTutorialCombat() {
    if (HomeIslandControls* home = Home()) home->StartTutorialCombat();
}

void StartGoals() {
    if (GameServices* game = GameServices::Get()) {
        game->GetGoals().StartGoals();
        game->GetAchievements().ActivateAll();
    }
}

void PauseNeedTime(bool on) {
    // The flag keeps the command's sense: true pauses the need timers, false lets them run.
    if (GameServices* game = GameServices::Get()) game->GetTutorialSwitches().needTimersPaused = on;
}

void PlayCinematic(const std::string& name) {
    GameplayState* mode = CurrentMode();
    if (CameraManager* cameras = mode ? mode->GetCameraManager().get() : nullptr)
        cameras->PlayCameraAnimation(name);
    // Runs as soon as PlayCameraAnimation returns, and also when there was no camera to play on.
    // It puts the camera control back to the stored switch, so a cinematic does not change what
    // the tutorial last chose.
    ResetCamera();
}

void ResetCamera() {
    // Passes the stored value back through SetCameraControlEnabled, which leaves the switch as it
    // was and applies it to the current mode's camera.
    if (GameServices* game = GameServices::Get())
        SetCameraControlEnabled(game->GetTutorialSwitches().cameraControl);
}

void ShowHud(bool on) {
    if (on) {
        goalscreens::SetClipVisible(kMenuButton, true);
        goalscreens::SetClipVisible(kGoalButton, true);
    } else {
        // Before hiding, the menu button returns to "init" and the bottom bar is told to check for
        // an open menu. Showing has no such steps and only makes the clips visible again.
        goalscreens::PlayClipLabel(kMenuButton, "init");
        goalscreens::SetClipVisible(kMenuButton, false);
        goalscreens::CallClip("bottomBar", "checkForClosingMenu", {plume::ASValue(false)});
        goalscreens::SetClipVisible(kGoalButton, false);
    }
    goalscreens::SetClipVisible("TopBar", on);
}

void EnableCloseMap(bool on) {
    goalscreens::SetClipEnabled(kCloseMap, on);
}

void EnableStartMission(bool on) {
    goalscreens::SetClipEnabled("menu_combatSummary.btn_fight", on);
}

void SetAutomaticRewardPicking(bool on) {
    SetAutoRewardCollectionAllowed(on);
}

void ShowPushNotificationDialog() {
    if (GameServices* game = GameServices::Get()) game->ShowPushNotificationPrompt();
}

void HighlightCloseMap(bool on) {
    goalscreens::SetClipHighlight(kCloseMap, on);
}

void SetTutorialMode(bool on) {
    if (GameServices* game = GameServices::Get()) game->GetTutorial().SetTutorialMode(on);
}

void SetDialogIcon(const std::string& name) {
    // Both dialogs get the icon, so it is right whichever of them OpenDialog shows.
    SetTutorialIcon(name.c_str());
    SetTutorialTopIcon(name.c_str());
}

} // namespace tutorial
