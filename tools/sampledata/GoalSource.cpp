/*
 * Reads goal, achievement and tutorial step lines and appends them as data.bin records.
 * ReadGoalsSource splits a line at tabs and hands the fields to the reader its first word names;
 * within a field, commas separate parts and semicolons separate commands. The readers signal a bad
 * line either by returning false or by throwing, and ReadGoalsSource turns both into one message.
 * AppendGoalRecords then writes the fields in the record's order, which differs from the order in
 * the source line.
 */
#include "sampledata/GoalSource.h"

#include "sampledata/DataFile.h"

#include <stdexcept>

namespace sampledata {
namespace {

constexpr uint8_t kGoalRecord = 5;
constexpr uint8_t kTutorialStepRecord = 9;
constexpr uint8_t kAchievementRecord = 19;
// The number of task slots in a goal record, and so also the most tasks a goal line may have.
constexpr size_t kGoalTasks = 3;
// The field counts include the leading word, so a goal line has nine values before its tasks and
// an achievement line ten in all.
constexpr size_t kGoalFields = 10;
constexpr size_t kAchievementFields = 11;
constexpr size_t kStepFields = 6;
constexpr size_t kTaskParts = 7;
constexpr size_t kTierParts = 5;
constexpr size_t kCommandParts = 4;
constexpr char kNoCommands[] = "-";

// The commas must be there even for empty parameters: "NAME,,," is accepted, "NAME" alone throws.
// ReadGoalsSource catches the exception.
NamedParameters ReadNamed(const std::string& text) {
    const std::vector<std::string> parts = SplitFields(text, ',');
    if (parts.size() != kCommandParts) throw std::invalid_argument(text);
    return NamedParameters{parts[0], parts[1], parts[2], parts[3]};
}

// Only "-" means no commands. Empty text splits into one empty command, which ReadNamed refuses.
std::vector<NamedParameters> ReadCommands(const std::string& text) {
    std::vector<NamedParameters> commands;
    if (text == kNoCommands) return commands;
    for (const std::string& command : SplitFields(text, ';'))
        commands.push_back(ReadNamed(command));
    return commands;
}

// With 0 to 3 tasks a line has 10 to 13 fields. The order of the i++ reads is the order of the
// line's fields, so a new field has to be read at its own place and counted in kGoalFields. Text
// that std::stoi cannot convert throws.
bool ReadGoal(const std::vector<std::string>& f, GoalSource& goal) {
    if (f.size() < kGoalFields || f.size() > kGoalFields + kGoalTasks) return false;
    size_t i = 1;
    goal.id = f[i++];
    goal.textKey = f[i++];
    goal.category = std::stoi(f[i++]);
    goal.number = std::stoi(f[i++]);
    goal.image = f[i++];
    goal.softReward = std::stoi(f[i++]);
    goal.xpReward = std::stoi(f[i++]);
    goal.icon = f[i++];
    goal.requiredLevel = std::stoi(f[i++]);
    for (; i < f.size(); ++i) {
        const std::vector<std::string> parts = SplitFields(f[i], ',');
        if (parts.size() != kTaskParts) return false;
        goal.tasks.push_back(GoalTaskSource{NamedParameters{parts[0], parts[1], parts[2], parts[3]},
                                            std::stoi(parts[4]), std::stoi(parts[5]), parts[6]});
    }
    return true;
}

// The tiers take fields 5 to 7 and the last three numbers 8 to 10, so another tier would move
// those indexes and change kAchievementFields.
bool ReadAchievement(const std::vector<std::string>& f, AchievementSource& achievement) {
    if (f.size() != kAchievementFields) return false;
    achievement.key = f[1];
    achievement.id = f[2];
    achievement.icon = f[3];
    achievement.requirement = f[4];
    for (size_t tier = 0; tier < achievement.tiers.size(); ++tier) {
        const std::vector<std::string> parts = SplitFields(f[5 + tier], ',');
        if (parts.size() != kTierParts) return false;
        achievement.tiers[tier] =
            TierSource{parts[0], parts[1], parts[2], std::stoi(parts[3]), std::stoi(parts[4])};
    }
    achievement.storedNumber = std::stoi(f[8]);
    achievement.trackingId = std::stoi(f[9]);
    achievement.onlineNumber = std::stoi(f[10]);
    return true;
}

bool ReadStep(const std::vector<std::string>& f, TutorialStepSource& step) {
    if (f.size() != kStepFields) return false;
    step.name = f[1];
    step.textKey = f[2];
    step.startCommands = ReadCommands(f[3]);
    step.requirement = ReadNamed(f[4]);
    step.endCommands = ReadCommands(f[5]);
    return true;
}

void PutNamed(std::string& out, const NamedParameters& named) {
    PutDataBinString(out, named.name);
    PutDataBinString(out, named.p1);
    PutDataBinString(out, named.p2);
    PutDataBinString(out, named.p3);
}

// The count goes first because the list has no end mark; an empty list is just a 0.
void PutCommands(std::string& out, const std::vector<NamedParameters>& commands) {
    PutU32(out, uint32_t(commands.size()));
    for (const NamedParameters& command : commands)
        PutNamed(out, command);
}

} // namespace

bool ReadGoalsSource(const std::string& path, GoalsSource& source, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        const std::vector<std::string> fields = SplitFields(line.text, '\t');
        // Stays false when the first word matches no branch, so an unknown kind of line is
        // reported like a malformed one.
        bool read = false;
        try {
            if (fields[0] == "goal") {
                // The entry is added before it is read, so after a failure the source can end with
                // a half-filled one; its contents are for use only when the function returns true.
                source.goals.emplace_back();
                read = ReadGoal(fields, source.goals.back());
            } else if (fields[0] == "achievement") {
                source.achievements.emplace_back();
                read = ReadAchievement(fields, source.achievements.back());
            } else if (fields[0] == "step") {
                source.steps.emplace_back();
                read = ReadStep(fields, source.steps.back());
            }
        } catch (const std::exception&) {
            read = false; // a number that is none, or a command of the wrong shape
        }
        if (!read) {
            error = path + ":" + std::to_string(line.number) + ": not a goal, achievement or step line";
            return false;
        }
    }
    return true;
}

// The casts to uint32_t keep the bit pattern of negative numbers: -1 is written as four FF bytes.
void AppendGoalRecords(const GoalsSource& source, std::string& bytes) {
    for (const GoalSource& goal : source.goals) {
        std::string fields;
        PutDataBinString(fields, goal.id);
        PutDataBinString(fields, goal.textKey);
        PutU32(fields, uint32_t(goal.category));
        PutU32(fields, uint32_t(goal.number));
        PutDataBinString(fields, goal.image);
        // A goal record has no task count, so all three slots are written. An absent task is a
        // default one: five empty strings of 4 bytes each and two zeros, 28 bytes. Leaving it out
        // would shift every field after it.
        for (size_t i = 0; i < kGoalTasks; ++i) {
            const GoalTaskSource task = i < goal.tasks.size() ? goal.tasks[i] : GoalTaskSource();
            PutNamed(fields, task.requirement);
            PutU32(fields, uint32_t(task.skipPrice));
            PutU32(fields, uint32_t(task.trackingValue));
            PutDataBinString(fields, task.helpKey);
        }
        // The rewards, icon and level follow the tasks here, though in the source line they come
        // before them.
        PutU32(fields, uint32_t(goal.softReward));
        PutU32(fields, uint32_t(goal.xpReward));
        PutDataBinString(fields, std::string()); // the unused text
        PutDataBinString(fields, goal.icon);
        PutU32(fields, uint32_t(goal.requiredLevel));
        PutDataBinRecord(bytes, kGoalRecord, fields);
    }
    for (const TutorialStepSource& step : source.steps) {
        std::string fields;
        PutDataBinString(fields, step.name);
        PutDataBinString(fields, step.textKey);
        PutCommands(fields, step.startCommands);
        PutNamed(fields, step.requirement);
        PutCommands(fields, step.endCommands);
        PutDataBinRecord(bytes, kTutorialStepRecord, fields);
    }
    for (const AchievementSource& achievement : source.achievements) {
        std::string fields;
        PutDataBinString(fields, achievement.key);
        PutDataBinString(fields, achievement.id);
        PutDataBinString(fields, achievement.icon);
        PutDataBinString(fields, achievement.requirement);
        // No count is written here either; the array's fixed size makes it three tiers in every
        // record.
        for (const TierSource& tier : achievement.tiers) {
            PutDataBinString(fields, tier.p1);
            PutDataBinString(fields, tier.p2);
            PutDataBinString(fields, tier.p3);
            PutU32(fields, uint32_t(tier.softReward));
            PutU32(fields, uint32_t(tier.hardReward));
        }
        PutU32(fields, uint32_t(achievement.storedNumber));
        PutU32(fields, uint32_t(achievement.trackingId));
        PutU32(fields, uint32_t(achievement.onlineNumber));
        PutDataBinRecord(bytes, kAchievementRecord, fields);
    }
}

} // namespace sampledata
