#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora::scene {
class ISceneNode;
}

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

// The monsters among the characters of the care view, on the home island or a visit; 0 in any other
// state.
int32_t CountCareMonstersInStateTwo();

// The care view's locate markers go; on the home island only.
void ClearLocateMarkers();
// A locate marker over the node in the care view; on the home island only.
void AddLocateMarker(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
// The markers, the shop's highlights and the bottom bar's highlights, when the goals or the shop close.
void ClearLocateAndShopHighlights();
// The first waiting pop-up that may be shown now; after every change of the island's mode.
void ShowNextQueuedPopup();
// Experience for the player; an amount below 1 gives none.
void AddPlayerXp(int32_t amount);
// The reward pickups lying in the current state's world; 0 without a state.
int32_t GetUnclaimedRewardCount();
// In the combat mode: whether its combat runs; a combat not yet running notes a pause request. False
// in any other mode, touching nothing.
bool IsCombatRunning();

// Decimal, with "-" before a negative value.
std::string IntToString(int32_t value);

// Carried out at the end of the frame: a restart; the development save at the next start and a
// restart; the local saved data erased.
void RestartGame();
void RestartWithDevelopmentSave();
void RequestGameReset();
