/*
 * Puts the HUD's bars, buttons and highlights into the state the game asks for. Many functions are
 * thin: a path constant goes to a helper that fetches the HUD and does nothing without it, or a
 * named method of the bottom bar is called with script values. The mode switches near the end
 * change the movie's mode together with the buttons that belong to it; those for the lottery, the
 * map and editing first ask for the home island. The last functions work more directly, on the
 * movie's script values and on the gesture manager.
 */
#include "game/ui/hud/HudBars.h"

#include "core/input/GestureManager.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/data/HomeIslandControls.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/modes/GameMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kBarsBottomBar[] = "bottomBar";
constexpr char kMenuButton[] = "bottomBar.btn_menu";
constexpr char kQuitButton[] = "bottomBar.btn_quit";
constexpr char kQuitCombatButton[] = "bottomBar.btn_quitCombat";
constexpr char kQuitMapButton[] = "bottomBar.btn_quitMap";
constexpr char kBarsGoalButton[] = "bottomBar.goal.btn_goal";
constexpr char kTopBar[] = "TopBar";
constexpr char kTarnwickButton[] = "TopBar.tarnwick_button";
// The top bar's buttons, the maker's first.
constexpr const char* kTopBarButtons[] = {"TopBar.tarnwick_button", "TopBar.btn_xp", "TopBar.btn_gold",
                                          "TopBar.btn_crystals", "TopBar.btn_fstone"};
constexpr char kXpGauge[] = "containerCare.TopBar.btn_xp.xp";
constexpr char kXpLevel[] = "containerCare.TopBar.btn_xp.tf";
constexpr char kControlButtons[] = "control_buttons";
constexpr const char* kControlButtonIcons[] = {"control_buttons.btn_one.icon", "control_buttons.btn_two.icon",
                                               "control_buttons.btn_three.icon",
                                               "control_buttons.btn_four.icon"};
constexpr char kControlButtonOne[] = "control_buttons.btn_one";
constexpr char kCareCloseButton[] = "btn_care_close";
constexpr const char* kMiniShopItems[] = {
    "monster_info.monsterBar.miniShop.item0", "monster_info.monsterBar.miniShop.item1",
    "monster_info.monsterBar.miniShop.item2", "monster_info.monsterBar.miniShop.item3"};
constexpr char kLottery[] = "lottery";
constexpr char kBarsInitLabel[] = "init";
// The movie's names, in the order of BottomBarEntry's values. The check below catches a missing
// name but not two swapped ones, so a new entry needs its name at the same place.
constexpr const char* kEntryNames[] = {"options", "friends", "story", "shop", "edit", "bag", "tarnwick"};
static_assert(sizeof(kEntryNames) / sizeof(kEntryNames[0]) == size_t(BottomBarEntry::Count), "one name each");
// The level is printed into eight bytes: seven digits and the end.
constexpr size_t kLevelBuffer = 8;
constexpr size_t kHighlightBuffer = 256;
// Monsters count on the bar's list from this evolution level.
constexpr uint32_t kListedEvolutionLevel = 2;

GameServices* gameServices() {
    return GameServices::Get();
}

void setBarVisible(const char* path, bool visible) {
    if (Hud* movie = GetGameHud()) movie->SetClipVisible(path, visible);
}

void setBarEnabled(const char* path, bool enabled) {
    if (Hud* movie = GetGameHud()) movie->SetClipEnabled(path, enabled);
}

// A call without the HUD is dropped and not kept for later, so a state sent too early must be sent
// again once the HUD is there.
void callBar(const char* method, const std::vector<plume::ASValue>& arguments = {}) {
    if (Hud* movie = GetGameHud()) movie->CallMethodWith(kBarsBottomBar, method, arguments);
}

// The array's length comes from its type, so there is no separate count to keep. Index 3 of the
// four mini shop paths is found; 4 and -1 give null, which callers take as nothing to do.
template <size_t N> const char* byIndex(const char* const (&paths)[N], int32_t index) {
    return index >= 0 && size_t(index) < N ? paths[index] : nullptr;
}

const char* entryName(BottomBarEntry entry) {
    return byIndex(kEntryNames, int32_t(entry));
}

// The game mode when the current gameplay state is the home island; null otherwise.
GameMode* barsHomeIsland() {
    GameServices* services = gameServices();
    GameMode* mode = services ? services->GetGameMode() : nullptr;
    // Callers use the null as their guard, so the modes that belong to the home island change
    // nothing in other states.
    return mode && mode->GetKind() == kHomeIslandState ? mode : nullptr;
}

} // namespace

void SetBottomBarButtonEnabled(BottomBarEntry entry, bool enabled) {
    if (const char* name = entryName(entry))
        callBar("menuEnable", {plume::ASValue(name), plume::ASValue(enabled)});
}

void SetOptionsButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Options, enabled);
}

void SetFriendsButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Friends, enabled);
}

void SetStoryButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Story, enabled);
}

void SetShopButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Shop, enabled);
}

void SetEditButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Edit, enabled);
}

void SetBagButtonEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Bag, enabled);
}

void SetTarnwickEntryEnabled(bool enabled) {
    SetBottomBarButtonEnabled(BottomBarEntry::Tarnwick, enabled);
}

void HighlightBottomBarButton(BottomBarEntry entry, bool on) {
    if (const char* name = entryName(entry))
        callBar("menuHighlight", {plume::ASValue(name), plume::ASValue(on)});
}

void HighlightFriendsButton() {
    HighlightBottomBarButton(BottomBarEntry::Friends, true);
}

void HighlightStoryButton() {
    HighlightBottomBarButton(BottomBarEntry::Story, true);
}

void HighlightShopButton() {
    HighlightBottomBarButton(BottomBarEntry::Shop, true);
}

void HighlightEditButton() {
    HighlightBottomBarButton(BottomBarEntry::Edit, true);
}

void UnhighlightStoryButton() {
    HighlightBottomBarButton(BottomBarEntry::Story, false);
}

void UnhighlightShopButton() {
    HighlightBottomBarButton(BottomBarEntry::Shop, false);
}

void UnhighlightBottomBarButtons() {
    // Relies on the entries running from 0 without gaps up to Count.
    for (int32_t entry = 0; entry < int32_t(BottomBarEntry::Count); ++entry)
        HighlightBottomBarButton(BottomBarEntry(entry), false);
}

void CheckForClosingMenu() {
    callBar("checkForClosingMenu");
}

void NotifyMenuOpening() {
    callBar("openingMenu");
}

void LoadBottomBarContent() {
    callBar("loadContent");
}

void LoadBottomBarMonsterList() {
    // The argument is true here and false when SetHudCombatMode loads the list.
    callBar("loadMonsterList", {plume::ASValue(true)});
}

void HideBottomBarMonster(int32_t slot) {
    callBar("onHideMonster", {plume::ASValue(slot)});
}

void ShowMenuButton() {
    setBarVisible(kMenuButton, true);
}

void EnableMenuButton() {
    setBarEnabled(kMenuButton, true);
}

void InitMenuButtonDisabled() {
    Hud* movie = GetGameHud();
    if (!movie) return;
    movie->PlayLabel(kMenuButton, kBarsInitLabel);
    movie->SetClipEnabled(kMenuButton, false);
}

void ResetMenuButton(bool closing) {
    Hud* movie = GetGameHud();
    if (!movie) return;
    // The button returns to its "init" label and is hidden before the bar hears of the closing.
    // Unlike CheckForClosingMenu, this call passes the bar an argument.
    movie->PlayLabel(kMenuButton, kBarsInitLabel);
    movie->SetClipVisible(kMenuButton, false);
    movie->CallMethodWith(kBarsBottomBar, "checkForClosingMenu", {plume::ASValue(closing)});
}

void SetQuitButtonEnabled(bool enabled) {
    setBarEnabled(kQuitButton, enabled);
}

void SetQuitCombatButtonEnabled(bool enabled) {
    setBarEnabled(kQuitCombatButton, enabled);
}

void SetQuitMapButtonEnabled(bool enabled) {
    setBarEnabled(kQuitMapButton, enabled);
}

void SetTopBarVisible(bool visible) {
    setBarVisible(kTopBar, visible);
}

void ShowTarnwickButton() {
    setBarVisible(kTarnwickButton, true);
}

void HideTarnwickButton() {
    setBarVisible(kTarnwickButton, false);
}

void SetTarnwickButtonEnabled(bool enabled) {
    setBarEnabled(kTarnwickButton, enabled);
}

void SetTopBarButtonsEnabled(bool enabled) {
    for (const char* path : kTopBarButtons)
        setBarEnabled(path, enabled);
}

void SetXpBar(int32_t percent, int32_t level) {
    Hud* movie = GetGameHud();
    if (!movie) return;
    // The percentage is the frame number itself: 40 percent asks for frame 40, with no scaling or
    // clamping here.
    movie->GotoFrameAndStop(kXpGauge, percent);
    char text[kLevelBuffer];
    // The size bound cuts and ends a longer text instead of overrunning the buffer: 12345678 would
    // show as "1234567".
    std::snprintf(text, sizeof(text), "%d", int(level));
    movie->SetFieldText(kXpLevel, text);
}

void ShowControlButtons() {
    setBarVisible(kControlButtons, true);
}

void HideControlButtons() {
    setBarVisible(kControlButtons, false);
}

void SetControlButtonsFrame(int32_t frame) {
    Hud* movie = GetGameHud();
    if (!movie) return;
    movie->GotoFrameAndStop(kControlButtons, frame);
    // Called after the jump, so that it meets the buttons of the new frame.
    movie->CallMethod(kControlButtons, "applyElementsEventsHandlers", {});
}

void SetControlButtonIcon(int32_t index, int32_t frame) {
    Hud* movie = GetGameHud();
    if (const char* path = byIndex(kControlButtonIcons, index); movie && path)
        movie->GotoFrameAndStop(path, frame);
}

void SetControlButtonOneEnabled(bool enabled) {
    setBarEnabled(kControlButtonOne, enabled);
}

void ShowCareCloseButton() {
    // Visibility and input are two separate states of the clip, so this function and
    // HideCareCloseButton switch both together.
    setBarVisible(kCareCloseButton, true);
    setBarEnabled(kCareCloseButton, true);
}

void HideCareCloseButton() {
    setBarVisible(kCareCloseButton, false);
    setBarEnabled(kCareCloseButton, false);
}

void SetHighlightVisible(const char* clipPath, bool visible) {
    if (!clipPath) return;
    char path[kHighlightBuffer];
    // The highlight is a child clip of the button: "bottomBar.btn_menu" becomes
    // "bottomBar.btn_menu.highlight". At most 245 characters of path fit beside the ending and the
    // terminator.
    std::snprintf(path, sizeof(path), "%s.highlight", clipPath);
    setBarVisible(path, visible);
}

void HighlightGoalButton() {
    SetHighlightVisible(kBarsGoalButton, true);
}

void UnhighlightGoalButton() {
    SetHighlightVisible(kBarsGoalButton, false);
}

void HighlightMenuButton() {
    SetHighlightVisible(kMenuButton, true);
}

void UnhighlightMenuButton() {
    SetHighlightVisible(kMenuButton, false);
}

void HighlightQuitMapButton() {
    SetHighlightVisible(kQuitMapButton, true);
}

void UnhighlightQuitMapButton() {
    SetHighlightVisible(kQuitMapButton, false);
}

void HighlightMiniShopItem(int32_t index) {
    SetHighlightVisible(byIndex(kMiniShopItems, index), true);
}

void UnhighlightMiniShopItem(int32_t index) {
    SetHighlightVisible(byIndex(kMiniShopItems, index), false);
}

void SetHudForLottery(bool enter) {
    if (!barsHomeIsland()) return;
    // Leaving returns to "Care", the same mode the map, edit and combat switches go back to.
    callBar("changeMode", {plume::ASValue(enter ? "Lottery" : "Care")});
    // The lottery clip and the Tarnwick button take turns: one is shown while the other is hidden.
    if (enter) {
        setBarVisible(kLottery, true);
        HideTarnwickButton();
    } else {
        ShowTarnwickButton();
        setBarVisible(kLottery, false);
    }
}

void SetHudMapMode(bool enter) {
    if (!barsHomeIsland()) return;
    callBar("changeMode", {plume::ASValue(enter ? "Map" : "Care")});
    setBarVisible(kTarnwickButton, !enter);
}

void SetHudEditMode(bool enter) {
    GameMode* home = barsHomeIsland();
    if (!home) return;
    // The movie changes its mode before the game state does, and the button is set last, after any
    // nested call made during the switch has set it too.
    callBar("changeMode", {plume::ASValue(enter ? "Edit" : "Care")});
    // The state's guarded switch: leaving the edit mode calls here again while its switch runs.
    home->OnEditModeSwitch(enter);
    setBarVisible(kTarnwickButton, !enter);
}

void SetHudCombatMode(bool enter) {
    // There is no test for the home island here, so the combat mode can be set in any state that
    // has the HUD. Leaving sends the mode alone; entering also loads the list and hides the
    // Tarnwick button.
    if (!enter) {
        callBar("changeMode", {plume::ASValue("Care")});
        return;
    }
    callBar("changeMode", {plume::ASValue("Combat")});
    callBar("loadMonsterList", {plume::ASValue(false)});
    HideTarnwickButton();
}

void ReturnToCareMode() {
    // The close button goes even if there is no home island whose mode could change.
    HideCareCloseButton();
    if (auto* home = HomeIslandControlsOf(barsHomeIsland())) home->ChangeMode(kCareMode);
}

void SetCloseUpSkipAllowed(bool allowed) {
    auto* home = HomeIslandControlsOf(barsHomeIsland());
    // Without the home island or its close-up the wish isn't remembered; it has to be sent again
    // once the close-up exists.
    if (ZoomMode* zoom = home ? home->GetZoomMode() : nullptr)
        zoom->GetCloseUpController().SetSkipButtonAllowed(allowed);
}

void SetCampaignMapEnabled(bool enabled) {
    auto* home = HomeIslandControlsOf(barsHomeIsland());
    if (CampaignMapMode* map = home ? home->GetCampaignMapMode() : nullptr) map->SetInputEnabled(enabled);
}

void UpdateMonstersTime() {
    GameServices* services = gameServices();
    Hud* shown = GetGameHud();
    plume::FlashFX* movie = shown ? shown->GetMovie() : nullptr;
    plume::Player* player = movie ? movie->getPlayer() : nullptr;
    // The script array is made for the movie's player, so without the HUD, its movie or that
    // player nothing is built.
    if (!player) return;
    // The smart pointer holds the array until the call into the movie is over; the bar's method
    // gets it as its single argument.
    plume::smart_ptr<plume::ASArray> times(new plume::ASArray(player));
    // The list holds bare times, without ids, in the container's order; monsters that are filtered
    // out leave no gap.
    for (const auto& entry : services->GetManagers().GetMonsterManager()->instances) {
        const auto* monster = dynamic_cast<const MonsterInstance*>(entry.second.get());
        // An own monster of evolution level 2 is listed, one of level 1 isn't. The time is cut to
        // a whole number before it becomes a script number.
        if (monster && monster->GetEvolutionLevel() >= kListedEvolutionLevel && monster->IsOwn())
            times->push(plume::ASValue(double(int32_t(monster->GetRemainingTime()))));
    }
    const plume::ASValue list(static_cast<plume::ASObject*>(times.get()));
    movie->find(kBarsBottomBar).invokeMethod("updateMonstersTime", &list, 1);
}

void EnableHudInput() {
    GameServices* services = gameServices();
    // The HUD's flag is a plain boolean, not a counter: one enable undoes several disables.
    if (Hud* movie = GetGameHud()) movie->inputEnabled = true;
    if (GestureManager* gestures = services ? services->GetGestureManager() : nullptr)
        gestures->EnableInput();
}

void DisableHudInput() {
    GameServices* services = gameServices();
    // Stays off until EnableHudInput sets it again, so each path that disables the input needs a
    // way back to that call.
    if (Hud* movie = GetGameHud()) movie->inputEnabled = false;
    if (GestureManager* gestures = services ? services->GetGestureManager() : nullptr)
        gestures->DisableInput();
}
