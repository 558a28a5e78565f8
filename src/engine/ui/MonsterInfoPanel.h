#pragma once

#include "engine/ui/MonsterStatRecords.h"

#include <cstdint>
#include <string>

// The HUD's "monster_info" panel of the zoom view: the monster's figures, the visitor bar, the
// rename field, the quit highlight and the experience button.

// The record of "onMonsterContent" and "onVisitorContent". The highest evolution level (constant
// 227) is read once.
UiRecord BuildMonsterInfoRecord(const MonsterFigures& monster);
// On the home island "onMonsterContent", on a visited island "onVisitorContent".
void ShowMonsterInfo(const MonsterFigures& monster);

// The visitor gauge's frame, current in percent of total cut toward zero; a total of 0 is full.
int32_t GetVisitorGaugeFrame(int32_t current, int32_t total);
// The gauge on its frame, and the time left as the caller wrote it.
void UpdateVisitorGauge(int32_t current, int32_t total, const std::string& timeText);

// The close-up's monster bar: the skip price, the running need's time and its full duration in
// seconds, and the gauge of one need (0 food, 1 training, 2 exercise, 3 hygiene) or none.
void SetSkipCost(int32_t amount);
void UpdateMonsterWaitTime(int32_t remaining, int32_t total);
void ShowCareGauge(int32_t need);
void HideCareGauges();

void ShowRenameField();
void HideRenameField();
void ShowQuitHighlight();
void HideQuitHighlight();
void FlashMonsterXpButton();
