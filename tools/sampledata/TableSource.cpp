/*
 * Converts the text tables of game values into binary database records in two separate steps.
 * ReadTableSource splits each line, and ReadTableLine picks a reader by the first field; a reader
 * throws on a wrong field count or number, which ReadTableSource turns into a message with the
 * line number. AppendTableRecords then writes the collected values kind by kind: a record's body
 * is built in a string of its own and handed to PutDataBinRecord with its type number. The binary
 * layouts have slots that the text lines lack, so the order of columns and the order of writing
 * must be kept separately.
 */
#include "sampledata/TableSource.h"

#include "sampledata/DataFile.h"

#include <algorithm>
#include <stdexcept>

namespace sampledata {
namespace {

// The type numbers that PutDataBinRecord gets with each body.
constexpr uint8_t kMonsterValuesRecord = 1;
constexpr uint8_t kPowerupRecord = 6;
constexpr uint8_t kElementTableRecord = 10;
constexpr uint8_t kPlayerLevelsRecord = 11;
constexpr uint8_t kLevelUnlockRecord = 20;
constexpr uint8_t kDataStringRecord = 22;
// Field counts include the kind word in f[0], so a string line with its key and value counts
// three.
constexpr size_t kMonsterFields = 25;
constexpr size_t kPowerupFields = 13;
constexpr size_t kElementFields = 8;
constexpr size_t kLevelFields = 7;
constexpr size_t kUnlockFields = 5;
constexpr size_t kStringFields = 3;

using Fields = std::vector<std::string>;

// The index starts behind the kind word and moves on with each value read, so the statements must
// stay in column order. After the id, the element and the tracking id, 21 columns remain for the
// two arrays and the stages, four for each stage; a change to an array's size needs a new
// kMonsterFields.
MonsterValuesRecord ReadMonster(const Fields& f) {
    NeedFieldCount(f, kMonsterFields);
    MonsterValuesRecord record;
    size_t at = 1;
    record.id = f[at++];
    record.element = uint32_t(std::stoul(f[at++]));
    record.trackingId = uint32_t(std::stoul(f[at++]));
    for (uint32_t& value : record.aiValues)
        value = uint32_t(std::stoul(f[at++]));
    for (uint32_t& xp : record.evolutionXp)
        xp = uint32_t(std::stoul(f[at++]));
    for (MonsterStageValues& stage : record.stages) {
        stage.attackRate = std::stoi(f[at++]);
        stage.damageMin = std::stof(f[at++]);
        stage.damageMax = std::stof(f[at++]);
        stage.health = std::stof(f[at++]);
    }
    return record;
}

PowerupRecord ReadPowerup(const Fields& f) {
    NeedFieldCount(f, kPowerupFields);
    // Members are filled by position, so the columns follow their order of declaration in the
    // record type. Exchanging two neighbours of the same type would still compile and would swap
    // their values.
    return PowerupRecord{f[1],
                         std::stoi(f[2]),
                         std::stoi(f[3]),
                         std::stoi(f[4]),
                         f[5],
                         std::stof(f[6]),
                         f[7],
                         std::stof(f[8]),
                         f[9],
                         f[10],
                         std::stof(f[11]),
                         std::stoi(f[12])};
}

ElementEntryRecord ReadElement(const Fields& f) {
    NeedFieldCount(f, kElementFields);
    ElementEntryRecord entry;
    entry.id = std::stoi(f[1]);
    entry.name = f[2];
    // Eight fields leave f[3] to f[7], room for five multipliers.
    for (size_t i = 0; i < entry.multipliers.size(); ++i)
        entry.multipliers[i] = std::stof(f[3 + i]);
    return entry;
}

PlayerLevelRecord ReadLevel(const Fields& f) {
    NeedFieldCount(f, kLevelFields);
    // Filled by position as well. The line holds no level number that is kept apart: the order of
    // the lines is the order in which PutLevels writes them.
    return PlayerLevelRecord{uint32_t(std::stoul(f[1])),
                             std::stoi(f[2]),
                             std::stoi(f[3]),
                             std::stof(f[4]),
                             std::stof(f[5]),
                             std::stof(f[6])};
}

// The element lines so far; each full five of them is one table.
void ReadTableLine(const Fields& f, TableSource& source, std::vector<ElementEntryRecord>& elements) {
    const std::string& kind = f[0];
    if (kind == "monster") {
        source.monsters.push_back(ReadMonster(f));
    } else if (kind == "powerup") {
        source.powerups.push_back(ReadPowerup(f));
    } else if (kind == "element") {
        // Kept aside until the whole file is read, because a table needs five of them; lines of
        // other kinds may stand between.
        elements.push_back(ReadElement(f));
    } else if (kind == "level") {
        source.levels.push_back(ReadLevel(f));
    } else if (kind == "unlock") {
        NeedFieldCount(f, kUnlockFields);
        source.unlocks.push_back(LevelUnlockRecord{std::stoi(f[1]), f[2], f[3], std::stoi(f[4])});
    } else if (kind == "string") {
        NeedFieldCount(f, kStringFields);
        source.strings.emplace_back(f[1], f[2]);
    } else {
        // An unknown kind takes the same way out as a bad number, so ReadTableSource reports it
        // with its path and line.
        throw std::invalid_argument(kind);
    }
}

void PutMonster(std::string& bytes, const MonsterValuesRecord& monster) {
    std::string fields;
    PutDataBinString(fields, monster.id);
    // The empty string still has to be written: the fields have no tags, so leaving it out would
    // shift everything behind it.
    PutDataBinString(fields, std::string()); // a text the game does not use
    PutU32(fields, monster.element);
    PutU32(fields, monster.trackingId);
    for (uint32_t value : monster.aiValues)
        PutU32(fields, value);
    for (uint32_t xp : monster.evolutionXp)
        PutU32(fields, xp);
    for (const MonsterStageValues& stage : monster.stages) {
        // The cast keeps the bits of a signed value, so -1 is written as FFFFFFFF. Each stage
        // takes five slots of four bytes, the last one the filler below.
        PutU32(fields, uint32_t(stage.attackRate));
        PutF32(fields, stage.damageMin);
        PutF32(fields, stage.damageMax);
        PutF32(fields, stage.health);
        PutU32(fields, 0); // a slot the game does not read
    }
    PutDataBinRecord(bytes, kMonsterValuesRecord, fields);
}

void PutPowerup(std::string& bytes, const PowerupRecord& powerup) {
    std::string fields;
    // Both stand before the id, unlike the monster's single one, which follows it.
    PutDataBinString(fields, std::string()); // two texts the game does not use
    PutDataBinString(fields, std::string());
    PutDataBinString(fields, powerup.id);
    // The list's order is the order in the record: cost, type, counter.
    for (int32_t value : {powerup.hardCurrencyCost, powerup.type, powerup.counter})
        PutU32(fields, uint32_t(value));
    PutDataBinString(fields, powerup.stat);
    PutF32(fields, powerup.effectMultiply);
    PutDataBinString(fields, powerup.referenceStat);
    PutF32(fields, powerup.effectAdd);
    PutDataBinString(fields, powerup.fxName);
    PutDataBinString(fields, powerup.soundEvent);
    PutF32(fields, powerup.cooldown);
    PutU32(fields, uint32_t(powerup.storedValue));
    PutDataBinRecord(bytes, kPowerupRecord, fields);
}

// No count is written, because a table has a fixed number of entries; PutLevels, with a free
// number of levels, writes one first.
void PutElementTable(std::string& bytes, const ElementTableRecord& table) {
    std::string fields;
    for (const ElementEntryRecord& entry : table) {
        PutU32(fields, uint32_t(entry.id));
        PutDataBinString(fields, entry.name);
        for (float multiplier : entry.multipliers)
            PutF32(fields, multiplier);
    }
    PutDataBinRecord(bytes, kElementTableRecord, fields);
}

// Puts the whole list into a single record, whereas monsters, powerups, unlocks and strings get
// one record each.
void PutLevels(std::string& bytes, const std::vector<PlayerLevelRecord>& levels) {
    std::string fields;
    PutU32(fields, uint32_t(levels.size()));
    for (const PlayerLevelRecord& level : levels) {
        PutU32(fields, level.xp);
        PutU32(fields, uint32_t(level.softGrant));
        PutU32(fields, uint32_t(level.hardGrant));
        for (float value : {level.packMultiplier, level.second, level.third})
            PutF32(fields, value);
    }
    PutDataBinRecord(bytes, kPlayerLevelsRecord, fields);
}

} // namespace

bool ReadTableSource(const std::string& path, TableSource& source, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    std::vector<ElementEntryRecord> elements;
    for (const SourceLine& line : lines) {
        // Whatever was read before a failing line stays in the source, so the caller should use it
        // only after true.
        try {
            ReadTableLine(SplitFields(line.text, '\t'), source, elements);
        } catch (const std::exception&) { // a number that is none, or a line of the wrong shape
            error = path + ":" + std::to_string(line.number) +
                    ": not a monster, powerup, element, level, unlock or string line";
            return false;
        }
    }
    // Checked before the grouping, so that each copy below finds five entries: seven lines fail,
    // ten make tables of entries 0 to 4 and 5 to 9, and none at all make no table.
    if (elements.size() % kElementEntries != 0) {
        error = path + ": element lines come in fives, one table each";
        return false;
    }
    for (size_t first = 0; first < elements.size(); first += kElementEntries) {
        ElementTableRecord table;
        std::copy(elements.begin() + long(first), elements.begin() + long(first + kElementEntries),
                  table.begin());
        source.elementTables.push_back(table);
    }
    return true;
}

void AppendTableRecords(const TableSource& source, std::string& bytes) {
    for (const MonsterValuesRecord& monster : source.monsters)
        PutMonster(bytes, monster);
    for (const PowerupRecord& powerup : source.powerups)
        PutPowerup(bytes, powerup);
    for (const ElementTableRecord& table : source.elementTables)
        PutElementTable(bytes, table);
    if (!source.levels.empty()) PutLevels(bytes, source.levels);
    for (const LevelUnlockRecord& unlock : source.unlocks) {
        std::string fields;
        PutU32(fields, uint32_t(unlock.list));
        PutDataBinString(fields, unlock.name);
        PutDataBinString(fields, unlock.pack);
        PutU32(fields, uint32_t(unlock.minimumLevel));
        PutDataBinRecord(bytes, kLevelUnlockRecord, fields);
    }
    // Strings are written in source order, and a key given twice yields two records.
    for (const auto& [key, value] : source.strings) {
        std::string fields;
        PutDataBinString(fields, key);
        PutDataBinString(fields, value);
        PutDataBinRecord(bytes, kDataStringRecord, fields);
    }
}

} // namespace sampledata
