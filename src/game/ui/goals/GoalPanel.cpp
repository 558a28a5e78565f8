/*
 * Drives the goal button, its marker and the panel of goal slots through labels, visibility and
 * method calls on clips of the HUD movie. RefreshGoalButton copies the state of the active goals
 * into the count, the marker and the slots; OpenGoalPanel does that first and then expands the
 * panel to fit. Whether the panel is open is kept in one flag, which opening and closing set and
 * the toggle reads, while RefreshGoalList asks the movie's label instead. The HUD is fetched anew
 * for each call, so no pointer to it is kept here.
 */
#include "game/ui/goals/GoalPanel.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "engine/ui/FlashHost.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalProgress.h"
#include "plume/fx/FlashFX.h"

#include <string>

namespace {

constexpr char kPanelGoalButton[] = "bottomBar.goal";
constexpr char kAvailableMarker[] = "bottomBar.goal.btn_goal.available";
constexpr char kPanelBottomBar[] = "bottomBar";
constexpr char kGoalList[] = "DialogGoal.goals";
constexpr char kPanelInitLabel[] = "init";
constexpr char kOpenSound[] = "EVT_GOALS_OPEN";
constexpr char kCloseSound[] = "EVT_GOALS_CLOSE";
// Slot 0 is never used; the movie finds these short paths inside "bottomBar.goal".
constexpr const char* kSlotIcons[] = {"dummy",
                                      "goal.goalOne.icon.bmp",
                                      "goal.goalTwo.icon.bmp",
                                      "goal.goalThree.icon.bmp",
                                      "goal.goalFour.icon.bmp",
                                      "goal.goalFive.icon.bmp"};
constexpr const char* kSlotTexts[] = {
    "dummy",           "goal.goalOne.tf", "goal.goalTwo.tf", "goal.goalThree.tf", "goal.goalFour.tf",
    "goal.goalFive.tf"};
constexpr const char* kPanelLabels[] = {"dummy", "g1", "g2", "g3", "g4", "g5"};
// Six entries with the dummy, so slots run from 1 to 5. The slot texts and panel labels are
// indexed under this same count and must keep its length.
constexpr int32_t kSlotCount = int32_t(sizeof(kSlotIcons) / sizeof(kSlotIcons[0]));
constexpr float kHalf = 0.5f;

bool goalPanelOpen = false;

// Guards the path tables: 0 would give the dummy and 6 would read past the end.
bool isSlot(int32_t slot) {
    return slot >= 1 && slot < kSlotCount;
}

void setPanelVisible(const char* path, bool visible) {
    if (Hud* movie = GetGameHud()) movie->SetClipVisible(path, visible);
}

void setPanelEnabled(const char* path, bool enabled) {
    if (Hud* movie = GetGameHud()) movie->SetClipEnabled(path, enabled);
}

void stopAtLabel(const char* path, const char* label) {
    if (Hud* movie = GetGameHud()) movie->StopAtLabel(path, label);
}

void postSound(const char* name) {
    core::audio::AudioEvent(name).Post();
}

plume::CharacterHandle findInHud(const char* path) {
    Hud* movie = GetGameHud();
    plume::FlashFX* fx = movie ? movie->GetMovie() : nullptr;
    return fx ? fx->find(path) : plume::CharacterHandle();
}

} // namespace

void ShowGoalButton() {
    setPanelVisible(kPanelGoalButton, true);
}

void HideGoalButton() {
    setPanelVisible(kPanelGoalButton, false);
}

void EnableGoalButton() {
    setPanelEnabled(kPanelGoalButton, true);
}

void DisableGoalButton() {
    setPanelEnabled(kPanelGoalButton, false);
}

void ShowGoalAvailableMarker() {
    setPanelVisible(kAvailableMarker, true);
}

void HideGoalAvailableMarker() {
    setPanelVisible(kAvailableMarker, false);
}

void FlashGoalAvailableMarker() {
    if (Hud* movie = GetGameHud()) movie->PlayLabel(kAvailableMarker, "flash");
}

void StopGoalAvailableMarker() {
    stopAtLabel(kAvailableMarker, "idle");
}

void ShowGoalSlotText(int32_t slot) {
    if (isSlot(slot)) setPanelVisible(kSlotTexts[slot], true);
}

void HideGoalSlotText(int32_t slot) {
    if (isSlot(slot)) setPanelVisible(kSlotTexts[slot], false);
}

void UpdateGoalCount(int32_t count) {
    if (Hud* movie = GetGameHud())
        movie->CallMethod(kPanelBottomBar, "updateGoalCount", {std::to_string(count)});
}

void SetGoalSlotIcon(const char* picture, int32_t slot) {
    if (!isSlot(slot) || !picture) return;
    LoadFittedPicture(findInHud(kSlotIcons[slot]), picture);
    // Loading replaced the holder's character: the new one is centred on the origin.
    plume::CharacterHandle icon = findInHud(kSlotIcons[slot]);
    const plume::Rect bounds = icon.getBound();
    // Moved by half the width and half the height: a picture of 64 by 40 is placed at (-32, -20).
    icon.setPosition({-kHalf * (bounds.xMax - bounds.xMin), -kHalf * (bounds.yMax - bounds.yMin)});
}

void RefreshGoalButton(bool playInit) {
    if (playInit) stopAtLabel(kPanelGoalButton, kPanelInitLabel);
    GameServices* game = GameServices::Get();
    const GoalProgress* goals = game ? &game->GetGoals() : nullptr;
    const int32_t count = goals ? goals->CountActiveGoals() : 0;
    UpdateGoalCount(count);
    if (count > 0)
        ShowGoalAvailableMarker();
    else
        HideGoalAvailableMarker();
    // The marker goes idle before the loop, because a new goal found there starts the flash; the
    // other way round the flash would be stopped at once.
    StopGoalAvailableMarker();
    for (int32_t i = 0; i < count; ++i) {
        const Goal* goal = goals->GetActiveGoal(i);
        if (!goal) continue;
        // Goal 0 fills slot 1. A sixth goal would ask for slot 6, which the slot functions refuse,
        // though it can still set off the flash.
        SetGoalSlotIcon(goal->GetIcon().c_str(), i + 1);
        if (goal->IsNew()) {
            FlashGoalAvailableMarker();
            ShowGoalSlotText(i + 1);
        } else {
            HideGoalSlotText(i + 1);
        }
    }
}

void OpenGoalPanel(bool playSound) {
    GameServices* game = GameServices::Get();
    const int32_t count = game ? game->GetGoals().CountActiveGoals() : 0;
    // Refreshed even when no goal is active, so that the count and the marker are right while the
    // panel stays closed.
    RefreshGoalButton(false);
    if (count < 1) {
        stopAtLabel(kPanelGoalButton, kPanelInitLabel);
        goalPanelOpen = false;
        return;
    }
    // The label follows the count: three goals play "g3", and seven are held to the last one,
    // "g5".
    if (Hud* movie = GetGameHud())
        movie->PlayLabel(kPanelGoalButton, kPanelLabels[count < kSlotCount ? count : kSlotCount - 1]);
    goalPanelOpen = true;
    if (playSound) postSound(kOpenSound);
}

void CloseGoalPanel(bool playSound) {
    stopAtLabel(kPanelGoalButton, kPanelInitLabel);
    // The sound depends on the flag, so closing an already closed panel resets the button
    // silently.
    if (goalPanelOpen && playSound) postSound(kCloseSound);
    goalPanelOpen = false;
}

bool ToggleGoalPanel() {
    if (goalPanelOpen)
        CloseGoalPanel(true);
    else
        OpenGoalPanel(true);
    // Read again after the switch, not just inverted: opening with no active goals leaves it
    // false.
    return goalPanelOpen;
}

bool IsGoalPanelOpen() {
    return goalPanelOpen;
}

void RefreshGoalList(bool reopen) {
    Hud* movie = GetGameHud();
    if (!movie) return;
    movie->CallMethod(kGoalList, "onPopulate", {});
    // A button never moved stands on its first frame, the collapsed one.
    const std::string label = movie->GetClip(kPanelGoalButton).label;
    // An expanded panel stands on a label such as "g2"; opening it again, without sound, moves it
    // to the label of the new count.
    if (reopen && !label.empty() && label != kPanelInitLabel) OpenGoalPanel(false);
}
