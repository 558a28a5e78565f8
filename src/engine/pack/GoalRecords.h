#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databin {
class FieldReader;
}

// The goal, tutorial step and achievement records of data.bin (types 5, 9 and 19), as read.
struct RequirementFields {
    std::string name;
    std::string p1, p2, p3;
};

struct GoalTaskFields {
    RequirementFields requirement;
    int32_t skipPrice = 0;
    int32_t trackingValue = 0;
    std::string helpKey;
};

struct GoalRecord {
    std::string id;
    std::string textKey;
    int32_t category = 0;
    int32_t number = 0;
    std::string image;
    std::array<GoalTaskFields, 3> tasks;
    int32_t softReward = 0;
    int32_t xpReward = 0;
    std::string icon;
    int32_t requiredLevel = 0;
};

struct TutorialStepRecord {
    std::string name;
    std::string textKey;
    std::vector<RequirementFields> startCommands; // a command name and its three parameters
    RequirementFields requirement;
    std::vector<RequirementFields> endCommands;
};

struct AchievementTierFields {
    std::string p1, p2, p3;
    int32_t softReward = 0;
    int32_t hardReward = 0;
};

struct AchievementRecord {
    std::string key;
    std::string id;
    std::string icon;
    std::string requirement;
    std::array<AchievementTierFields, 3> tiers;
    int32_t storedNumber = 0;
    int32_t trackingId = 0;
    int32_t onlineNumber = 0;
};

namespace databin {

// Each reads its record's fields in file order; a damaged reader leaves the record unusable. A
// command count larger than the record's bytes could hold damages the reader at once.
GoalRecord ReadGoalRecord(FieldReader& reader);
TutorialStepRecord ReadTutorialStepRecord(FieldReader& reader, size_t recordEnd);
AchievementRecord ReadAchievementRecord(FieldReader& reader);

} // namespace databin
