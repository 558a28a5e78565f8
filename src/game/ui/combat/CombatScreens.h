#pragma once

#include <cstdint>
#include <vector>

class MonsterInstance;

// The combat HUD's operations on the fighting monsters and the campaign's selected mission.

// Both duellists' maximum and current hitpoints, each stat cut to whole points.
void UpdateCombatMaxHealth(int32_t slot, MonsterInstance& monster, MonsterInstance& opponent);
// The win/lose screen with the selected mission's encounter id (empty without one), pushed.
void ShowWinLoseScreen(bool won);
void LoadWinLoseMonsters(const std::vector<const MonsterInstance*>& monsters);
