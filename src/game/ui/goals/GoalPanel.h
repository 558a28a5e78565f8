#pragma once

#include <cstdint>

// The bottom bar's goal button "bottomBar.goal" with its marker of new goals and the panel of the
// active goals, one slot each (1 to 5), kept in step with the goal manager. Each finds its clip by
// path in the HUD movie and does nothing without the HUD or the clip.

void ShowGoalButton();
void HideGoalButton();
void EnableGoalButton();
void DisableGoalButton();
void ShowGoalAvailableMarker();
void HideGoalAvailableMarker();
void FlashGoalAvailableMarker();
void StopGoalAvailableMarker();
// Slots 1 to 5; others do nothing.
void ShowGoalSlotText(int32_t slot);
void HideGoalSlotText(int32_t slot);
void UpdateGoalCount(int32_t count);
// Loads the picture into the slot's icon holder, centred on the holder's origin.
void SetGoalSlotIcon(const char* picture, int32_t slot);
// The count, the marker and the slots from the active goals; with playInit the button starts over.
void RefreshGoalButton(bool playInit);
// Expands the panel to the number of active goals; with none it stays closed.
void OpenGoalPanel(bool playSound);
void CloseGoalPanel(bool playSound);
// Collapses an expanded panel, expands a collapsed one; whether it is open now.
bool ToggleGoalPanel();
bool IsGoalPanelOpen();
// The goal dialog's list is filled again; with reopen an expanded panel takes the new goal count.
void RefreshGoalList(bool reopen);
