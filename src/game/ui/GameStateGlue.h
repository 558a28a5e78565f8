#pragma once

#include <cstdint>

// What the natives, the scripts and the tutorial ask of the current gameplay state and the Game.

// The tutorial's switches of the island's modes. All but the edit switch and the state's own act on the
// home island only; a visit keeps its modes as they are.
// The care view's zoom on a tapped monster.
void SetWorldSwitchCareA(bool on);
// The care view's land purchases.
void SetWorldSwitchCareEdit(bool on);
// The care view's lottery bell.
void SetWorldSwitchCareB(bool on);
// The edit mode's item editing.
void SetWorldSwitchEdit(bool on);
// Whether monsters may be picked up and carried, in the care and the edit mode.
void AllowMonstersToBeMoved(bool allowed);
// The coin makers' production.
void SetWorldStateSwitch(bool on);

// The care view's locate markers go; on the home island only.
void ClearLocateMarkers();
// The markers, the shop's highlights and the bottom bar's highlights, when the goals or the shop close.
void ClearLocateAndShopHighlights();
// The first waiting pop-up that may be shown now; after every change of the island's mode.
void ShowNextQueuedPopup();
// The reward pickups lying in the current state's world; 0 without a state.
int32_t GetUnclaimedRewardCount();
// In the combat mode: whether its combat runs; a combat not yet running notes a pause request. False
// in any other mode, touching nothing.
bool IsCombatRunning();

// Carried out at the end of the frame: a restart; the development save at the next start and a
// restart; the local saved data erased.
void RestartGame();
void RestartWithDevelopmentSave();
void RequestGameReset();
