#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databin {
class FieldReader;
}

// The monster, powerup, element, player level, level-unlock and data string records of data.bin
// (types 1, 6, 10, 11, 20 and 22), as read.
struct MonsterStageValues {
    int32_t attackRate = 0;
    float damageMin = 0.0f;
    float damageMax = 0.0f;
    float health = 0.0f;
};

struct MonsterValuesRecord {
    static constexpr size_t kAiValues = 5;    // evolution levels 0-4
    static constexpr size_t kEvolutionXp = 4; // evolution levels 1-4
    static constexpr size_t kAdultForms = 3;

    std::string id;
    uint32_t element = 0;
    uint32_t trackingId = 0;
    std::array<uint32_t, kAiValues> aiValues{};
    std::array<uint32_t, kEvolutionXp> evolutionXp{};
    std::array<MonsterStageValues, kAdultForms> stages{};
};

struct PowerupRecord {
    std::string id;
    int32_t hardCurrencyCost = 0;
    int32_t type = 0;
    int32_t counter = 0;
    std::string stat;
    float effectMultiply = 0.0f;
    std::string referenceStat;
    float effectAdd = 0.0f;
    std::string fxName;
    std::string soundEvent;
    float cooldown = 0.0f;
    int32_t storedValue = 0;
};

struct ElementEntryRecord {
    static constexpr size_t kMultipliers = 5; // against elements 0-4

    int32_t id = 0;
    std::string name;
    std::array<float, kMultipliers> multipliers{};
};

// Every element record holds exactly this many entries.
inline constexpr size_t kElementEntries = 5;
using ElementTableRecord = std::array<ElementEntryRecord, kElementEntries>;

struct PlayerLevelRecord {
    uint32_t xp = 0;
    int32_t softGrant = 0;
    int32_t hardGrant = 0;
    float packMultiplier = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
};

struct LevelUnlockRecord {
    int32_t list = 0;
    std::string name;
    std::string pack;
    int32_t minimumLevel = 0;
};

namespace databin {

// Each reads its record's fields in file order; a damaged reader leaves the record unusable.
MonsterValuesRecord ReadMonsterValuesRecord(FieldReader& reader);
PowerupRecord ReadPowerupRecord(FieldReader& reader);
ElementTableRecord ReadElementTableRecord(FieldReader& reader);
// The levels in file order; a count below 1 gives none. The list stops at the first damaged field, so
// a huge count costs no more than the data holds.
std::vector<PlayerLevelRecord> ReadPlayerLevelsRecord(FieldReader& reader);
LevelUnlockRecord ReadLevelUnlockRecord(FieldReader& reader);

} // namespace databin
