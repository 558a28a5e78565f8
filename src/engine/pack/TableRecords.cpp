/*
 * Reads the monster, powerup, element, player level and level-unlock records from a FieldReader
 * that the caller has placed at the record's start. Values that the structs do not keep are still
 * read, because each read moves the reader to the next field. The sizes of the arrays in the
 * structs fix how many values are taken, so changing one changes the layout that is expected. Only
 * the player levels carry their own count.
 */
#include "engine/pack/TableRecords.h"

#include "engine/pack/DataBinFields.h"

namespace databin {
namespace {

// The 26 value slots of a monster record leave one slot unread behind each adult form's stats.
MonsterStageValues ReadStageValues(FieldReader& reader) {
    MonsterStageValues stage;
    stage.attackRate = reader.ReadI32();
    stage.damageMin = reader.ReadF32();
    stage.damageMax = reader.ReadF32();
    stage.health = reader.ReadF32();
    // Still has to be read: without it the next form's attackRate would be taken from this slot.
    reader.ReadU32(); // not used
    return stage;
}

} // namespace

MonsterValuesRecord ReadMonsterValuesRecord(FieldReader& reader) {
    MonsterValuesRecord record;
    record.id = reader.ReadString();
    reader.ReadString(); // not used
    // The 26 value slots start here: element and tracking id (2), the AI values (5), the evolution
    // experience (4) and three adult forms of five slots each (15).
    record.element = reader.ReadU32();
    record.trackingId = reader.ReadU32();
    for (uint32_t& value : record.aiValues)
        value = reader.ReadU32();
    for (uint32_t& xp : record.evolutionXp)
        xp = reader.ReadU32();
    for (MonsterStageValues& stage : record.stages)
        stage = ReadStageValues(reader);
    return record;
}

PowerupRecord ReadPowerupRecord(FieldReader& reader) {
    PowerupRecord record;
    // Two leading strings are skipped; the id is the third string of the record.
    reader.ReadString(); // not used
    reader.ReadString(); // not used
    record.id = reader.ReadString();
    record.hardCurrencyCost = reader.ReadI32();
    record.type = reader.ReadI32();
    record.counter = reader.ReadI32();
    record.stat = reader.ReadString();
    record.effectMultiply = reader.ReadF32();
    record.referenceStat = reader.ReadString();
    record.effectAdd = reader.ReadF32();
    record.fxName = reader.ReadString();
    record.soundEvent = reader.ReadString();
    record.cooldown = reader.ReadF32();
    record.storedValue = reader.ReadI32();
    return record;
}

ElementTableRecord ReadElementTableRecord(FieldReader& reader) {
    ElementTableRecord record;
    // There is no count in the record: five entries of an id, a name and five multipliers make 35
    // fields.
    for (ElementEntryRecord& entry : record) {
        entry.id = reader.ReadI32();
        entry.name = reader.ReadString();
        for (float& multiplier : entry.multipliers)
            multiplier = reader.ReadF32();
    }
    return record;
}

std::vector<PlayerLevelRecord> ReadPlayerLevelsRecord(FieldReader& reader) {
    std::vector<PlayerLevelRecord> levels;
    const int32_t count = reader.ReadI32();
    // The signed comparison makes a negative count end the loop at once.
    for (int32_t i = 0; i < count && !reader.Damaged(); ++i) {
        PlayerLevelRecord level;
        level.xp = reader.ReadU32();
        level.softGrant = reader.ReadI32();
        level.hardGrant = reader.ReadI32();
        level.packMultiplier = reader.ReadF32();
        level.second = reader.ReadF32();
        level.third = reader.ReadF32();
        // Tested again after the six reads, so a level cut off halfway is not added: with a count
        // of 10 and data that ends inside the fourth level, three levels are returned.
        if (!reader.Damaged()) levels.push_back(level);
    }
    return levels;
}

LevelUnlockRecord ReadLevelUnlockRecord(FieldReader& reader) {
    LevelUnlockRecord record;
    record.list = reader.ReadI32();
    record.name = reader.ReadString();
    record.pack = reader.ReadString();
    record.minimumLevel = reader.ReadI32();
    return record;
}

} // namespace databin
