/*
 * Turns the bytes of goal, tutorial step and achievement records into structs, pulling one field
 * after another from the FieldReader passed in. The reader carries the position and the damage
 * state from call to call, so the order of the statements is the file layout: swapping two reads
 * would misplace the fields behind them. No function here returns a failure; the caller has to ask
 * the reader before using a record.
 */
#include "engine/pack/GoalRecords.h"

#include "engine/pack/DataBinFields.h"

namespace databin {
namespace {

// A command holds four strings of at least their length word each.
constexpr size_t kMinCommandBytes = 16;

RequirementFields ReadFields(FieldReader& reader) {
    RequirementFields fields;
    fields.name = reader.ReadString();
    fields.p1 = reader.ReadString();
    fields.p2 = reader.ReadString();
    fields.p3 = reader.ReadString();
    return fields;
}

std::vector<RequirementFields> ReadCommands(FieldReader& reader, size_t recordEnd) {
    std::vector<RequirementFields> commands;
    const uint32_t count = reader.ReadU32();
    // Zero when the reader already stands at or past the record's end, where the unsigned
    // subtraction would wrap to a huge room.
    const size_t room = recordEnd > reader.Position() ? recordEnd - reader.Position() : 0;
    // Dividing the room avoids the overflow that multiplying the count could bring with a 32-bit
    // size_t. With 40 bytes left, 40 / 16 admits 2 commands, so a count of 3 is turned down before
    // any is read.
    if (count > room / kMinCommandBytes) {
        reader.MoveTo(SIZE_MAX);
        return commands;
    }
    for (uint32_t i = 0; i < count && !reader.Damaged(); ++i)
        commands.push_back(ReadFields(reader));
    return commands;
}

} // namespace

GoalRecord ReadGoalRecord(FieldReader& reader) {
    GoalRecord record;
    record.id = reader.ReadString();
    record.textKey = reader.ReadString();
    record.category = reader.ReadI32();
    record.number = reader.ReadI32();
    record.image = reader.ReadString();
    for (GoalTaskFields& task : record.tasks) {
        task.requirement = ReadFields(reader);
        task.skipPrice = reader.ReadI32();
        task.trackingValue = reader.ReadI32();
        task.helpKey = reader.ReadString();
    }
    record.softReward = reader.ReadI32();
    record.xpReward = reader.ReadI32();
    // Still read, as this moves the reader on to the icon.
    reader.ReadString(); // not used
    record.icon = reader.ReadString();
    record.requiredLevel = reader.ReadI32();
    return record;
}

TutorialStepRecord ReadTutorialStepRecord(FieldReader& reader, size_t recordEnd) {
    TutorialStepRecord record;
    record.name = reader.ReadString();
    record.textKey = reader.ReadString();
    record.startCommands = ReadCommands(reader, recordEnd);
    record.requirement = ReadFields(reader);
    record.endCommands = ReadCommands(reader, recordEnd);
    return record;
}

AchievementRecord ReadAchievementRecord(FieldReader& reader) {
    AchievementRecord record;
    record.key = reader.ReadString();
    record.id = reader.ReadString();
    record.icon = reader.ReadString();
    record.requirement = reader.ReadString();
    for (AchievementTierFields& tier : record.tiers) {
        tier.p1 = reader.ReadString();
        tier.p2 = reader.ReadString();
        tier.p3 = reader.ReadString();
        tier.softReward = reader.ReadI32();
        tier.hardReward = reader.ReadI32();
    }
    record.storedNumber = reader.ReadI32();
    record.trackingId = reader.ReadI32();
    record.onlineNumber = reader.ReadI32();
    return record;
}

} // namespace databin
