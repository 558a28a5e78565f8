#pragma once

#include "engine/ui/MonsterStatRecords.h"

class MonsterInstance;

// The panels' figures of a monster: its level, experience and names, its template's element, icon
// and stat block for the level. A monster without a template has only its own figures.
MonsterFigures GetMonsterFigures(const MonsterInstance& monster);
