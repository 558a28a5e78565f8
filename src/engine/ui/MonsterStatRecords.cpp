/*
 * Turns the figures of one monster into the named values that the combat panels and the win/lose
 * list display. Both combat records start from one shared builder, and the monster's own record
 * may then gain its element matchup. The bar ratios go through a single percentage helper that
 * reads its scale from the constants table on each call. Nothing is stored between calls.
 */
#include "engine/ui/MonsterStatRecords.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/TextId.h"
#include "engine/ui/GameUi.h"

#include <locale>
#include <sstream>

namespace {

constexpr int32_t kElementCount = 4;
constexpr const char* kElementNames[kElementCount] = {"fire", "water", "air", "earth"};
// Indexed by element, the value is the element beaten: entry 0 holds 2, so fire beats air.
// kBeatenBy is the exact inverse, its entry 2 holding 0, so a change to one table needs the
// matching change in the other.
constexpr int32_t kBeats[kElementCount] = {2, 0, 3, 1};
constexpr int32_t kBeatenBy[kElementCount] = {1, 3, 0, 2};
constexpr int32_t kBabyLevel = 1;
constexpr float kFullPercent = 100.0f;
constexpr float kHalfDamage = 0.5f;
constexpr uint32_t kStrongText = TextId(kMenusTexts, 122);
constexpr uint32_t kWeakText = TextId(kMenusTexts, 123);

// The range test runs before the table is read, so an unknown element never indexes either array.
const char* elementName(int32_t element, const int32_t* table) {
    return element >= 0 && element < kElementCount ? kElementNames[table[element]] : "";
}

// The result is not clamped: a value of 30 on a scale of 20 gives 150.
float percentOf(float value, ConstantId scale) {
    const int32_t full = ConstantsTable::GetInstance().Get(scale).GetInt();
    return full == 0 ? 0.0f : value / static_cast<float>(full) * kFullPercent;
}

// The members both combat panels share.
UiRecord combatRecord(const MonsterFigures& monster) {
    UiRecord record;
    record.Set("age", monster.evolutionLevel);
    // Handed on one higher than stored: 0 goes out as 1 and 100 as 101.
    record.Set("exp", monster.xpPercent + 1);
    record.Set("race", monster.speciesName);
    record.Set("growth", GetGrowthName(monster.evolutionLevel));
    record.Set("growth_icon", monster.evolutionLevel);
    record.Set("type", GetElementName(monster.element));
    record.Set("type_icon", monster.element);
    record.Set("attack", monster.attackRate);
    record.Set("attackRatio", monster.attackRatio);
    record.Set("damage", FormatDamageText(monster.minimumDamage, monster.maximumDamage));
    record.Set("damageRatio", GetCombatDamageRatio(monster));
    record.Set("health", monster.health);
    record.Set("healthRatio", GetHealthRatio(monster));
    return record;
}

} // namespace

const char* GetGrowthName(int32_t evolutionLevel) {
    if (evolutionLevel < kBabyLevel) return "egg";
    return evolutionLevel == kBabyLevel ? "baby" : "adult";
}

const char* GetElementName(int32_t element) {
    // The identity table sends the plain name through the same range check as the two matchup
    // lookups.
    static constexpr int32_t kSelf[kElementCount] = {0, 1, 2, 3};
    return elementName(element, kSelf);
}

const char* GetElementBeaten(int32_t element) {
    return elementName(element, kBeats);
}

const char* GetElementBeatenBy(int32_t element) {
    return elementName(element, kBeatenBy);
}

std::string FormatDamageText(float minimum, float maximum) {
    std::ostringstream text;
    // The classic locale keeps the decimal point a dot, without digit grouping, whatever the
    // global locale is.
    text.imbue(std::locale::classic());
    text << minimum << '-' << maximum;
    return text.str();
}

float GetCombatDamageRatio(const MonsterFigures& monster) {
    // Half the spread, so damages of 12 and 20 give 4, while GetInfoDamageRatio gets 16 from them
    // on the same scale.
    return percentOf((monster.maximumDamage - monster.minimumDamage) * kHalfDamage,
                     ConstantId::DamageRatioScale);
}

float GetInfoDamageRatio(const MonsterFigures& monster) {
    return percentOf((monster.minimumDamage + monster.maximumDamage) * kHalfDamage,
                     ConstantId::DamageRatioScale);
}

float GetHealthRatio(const MonsterFigures& monster) {
    return percentOf(monster.health, ConstantId::HealthRatioScale);
}

UiRecord BuildCombatOpponentRecord(const MonsterFigures& monster) {
    return combatRecord(monster);
}

// With neither flag set, both "typeVersus" members are absent from the record rather than empty.
UiRecord BuildCombatMonsterRecord(const MonsterFigures& monster, bool strong, bool weak) {
    UiRecord record = combatRecord(monster);
    if (strong) {
        record.Set("typeVersus", GetElementBeaten(monster.element));
        record.Set("typeVersusText", GetLocalizedText(kStrongText));
    } else if (weak) {
        record.Set("typeVersus", GetElementBeatenBy(monster.element));
        record.Set("typeVersusText", GetLocalizedText(kWeakText));
    }
    return record;
}

UiRecord BuildWinLoseEntry(const MonsterFigures& monster) {
    UiRecord entry;
    entry.Set("name", monster.speciesName);
    // One lower than the "age" of the combat records: level 2 is listed as 1.
    entry.Set("age", monster.evolutionLevel - 1);
    entry.Set("icon", monster.icon);
    entry.Set("time", monster.remainingTime);
    return entry;
}
