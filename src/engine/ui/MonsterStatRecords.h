#pragma once

#include "engine/ui/UiRecord.h"

#include <cstdint>
#include <string>

// What the monster panels show of one monster, taken from it and its template by the game.
struct MonsterFigures {
    int32_t evolutionLevel = 0; // 0 egg to 4
    int32_t xpPercent = 0;      // toward the next level, 0 to 100
    std::string speciesName;    // the shop's name of the species
    std::string customName;     // empty: the species name shows
    int32_t element = 0;        // 0 fire, 1 water, 2 air, 3 earth
    // The template's stat block for the evolution level.
    float health = 0;
    float minimumDamage = 0;
    float maximumDamage = 0;
    int32_t attackRate = 0; // 0 when the monster does not attack
    float attackRatio = 0;
    std::string icon; // of the evolution level
    float remainingTime = 0;
};

// "egg", "baby", "adult".
const char* GetGrowthName(int32_t evolutionLevel);
// "fire", "water", "air", "earth"; the element it beats and the one that beats it. Empty for an
// element outside the four.
const char* GetElementName(int32_t element);
const char* GetElementBeaten(int32_t element);
const char* GetElementBeatenBy(int32_t element);

// The two damages as a text stream writes floats: "12-20", "12.5-20".
std::string FormatDamageText(float minimum, float maximum);
// The bars' fill in percent of constants 266 (damage) and 267 (health); 0 while the constant is 0.
// The combat panel's damage bar shows the damage spread, the info panel's the mean damage.
float GetCombatDamageRatio(const MonsterFigures& monster);
float GetInfoDamageRatio(const MonsterFigures& monster);
float GetHealthRatio(const MonsterFigures& monster);

// The records of "onShowOpponent" and "onShowMonster"; the monster's also says which element it
// beats (strong) or is beaten by (weak), strong first.
UiRecord BuildCombatOpponentRecord(const MonsterFigures& monster);
UiRecord BuildCombatMonsterRecord(const MonsterFigures& monster, bool strong, bool weak);
// One entry of the win/lose screen's monster list.
UiRecord BuildWinLoseEntry(const MonsterFigures& monster);
