#pragma once

#include "engine/ui/MonsterStatRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The combat menu of the HUD movie and the combat overlays of the menu movie, driven by the combat
// and skirmish scripts and the tutorial. Slots 0 to 2 are the duels; action buttons are numbered
// 0 attack, 1 shield, 2 heal, power-up kinds 0 heal, 1 power, 2 shield. Without a movie, or for a
// clip the movie lacks, nothing happens.

void ShowCombatMenu();
void HideCombatMenu();
void ShowPauseButton();
void HidePauseButton();
void ShowMonsterSlot(int32_t slot);
void HideMonsterSlot(int32_t slot);
void ShowOpponentSlot(int32_t slot);
void HideOpponentSlot(int32_t slot);
void SetReviveCount(int32_t slot, int32_t count);
void ExpandReviveAction(int32_t slot);
void ExpandCriticalAction(int32_t slot);
void CollapseReviveAction(int32_t slot);
void CollapseCriticalAction(int32_t slot);
void ShowMonsterHighlight(int32_t slot);
void HideMonsterHighlight(int32_t slot);
void HideOpponentStats(int32_t slot);
void ShowCombatMonsterPanel(int32_t slot, const MonsterFigures& monster, bool strong, bool weak);
void ShowCombatOpponentPanel(int32_t slot, const MonsterFigures& monster);

// Health goes to the movie in whole points; a float is cut toward zero.
void UpdateMonsterHealth(int32_t slot, int32_t health);
void UpdateMonsterHealth(int32_t slot, float health);
void UpdateOpponentHealth(int32_t slot, int32_t health);
void UpdateOpponentHealth(int32_t slot, float health);
void UpdateMonsterMaxHealth(int32_t slot, int32_t maxHealth, int32_t health);
void UpdateOpponentMaxHealth(int32_t slot, int32_t maxHealth, int32_t health);

// Owned: the player's own items, counted on the free-use clip; else the price.
void SetActionButtonCost(int32_t button, int32_t value, bool owned);
void HighlightActionButton(int32_t button, bool visible);
// "updateHealAll", "updatePowerAll", "updateShieldAll"; "UNKNOWN_POWERUP" for any other kind.
const std::string& GetPowerupGaugeMethod(int32_t kind);
void SetPowerupGauge(int32_t kind, int32_t percent);
void ClearPowerupGauge(int32_t kind);
// The part of the cooldown gone by, in whole percent; a cooldown of no length is full.
int32_t GetPowerupGaugePercent(float remaining, float total);
void UpdatePowerupGauge(int32_t kind, float remaining, float total);

// The win/lose screen's list of the player's fighters, and the rewards of the mission won: coins and
// experience grouped as the language groups digits.
void LoadWinLoseMonsters(const std::vector<MonsterFigures>& monsters);
void ShowVictoryRewards(int32_t softCurrency, int32_t xp);
UiRecord BuildVictoryReward(int32_t icon, int32_t amount);

void ShowFightMenu();
void HideFightMenu();

// The buttons the tutorial switches.
void SetSurrenderButtonEnabled(bool enabled);
void SetCombatHelpButtonEnabled(bool enabled);
void SetPauseButtonEnabled(bool enabled);
void SetStartFightButtonEnabled(bool enabled);
void SetMonsterInfoTextEnabled(bool enabled);
void SetMonsterInfoQuitEnabled(bool enabled);
