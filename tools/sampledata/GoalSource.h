#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// A requirement or a tutorial command: its name and three parameters.
struct NamedParameters {
    std::string name, p1, p2, p3;
};

struct GoalTaskSource {
    NamedParameters requirement;
    int32_t skipPrice = 0, trackingValue = 0;
    std::string helpKey;
};

// A goal (data.bin kind 5) with up to three tasks.
struct GoalSource {
    std::string id, textKey;
    int32_t category = 0, number = 0;
    std::string image;
    std::vector<GoalTaskSource> tasks;
    int32_t softReward = 0, xpReward = 0;
    std::string icon;
    int32_t requiredLevel = 0;
};

struct TierSource {
    std::string p1, p2, p3;
    int32_t softReward = 0, hardReward = 0;
};

// An achievement (kind 19) with its three tiers.
struct AchievementSource {
    std::string key, id, icon, requirement;
    std::array<TierSource, 3> tiers;
    int32_t storedNumber = 0, trackingId = 0, onlineNumber = 0;
};

// A tutorial step (kind 9).
struct TutorialStepSource {
    std::string name, textKey;
    std::vector<NamedParameters> startCommands;
    NamedParameters requirement;
    std::vector<NamedParameters> endCommands;
};

struct GoalsSource {
    std::vector<GoalSource> goals;
    std::vector<AchievementSource> achievements;
    std::vector<TutorialStepSource> steps;
};

// Reads tab-separated lines ("#" starts a comment):
//   goal ID TEXTKEY CATEGORY NUMBER IMAGE SOFT XP ICON LEVEL TASK...
//   achievement KEY ID ICON REQUIREMENT TIER TIER TIER STORED TRACKING ONLINE
//   step NAME TEXTKEY STARTCOMMANDS REQUIREMENT ENDCOMMANDS
// where TASK is NAME,P1,P2,P3,SKIP,TRACKING,HELP, TIER is P1,P2,P3,SOFT,HARD, a requirement or
// command NAME,P1,P2,P3 and a command list commands separated by ";" ("-" for none). False with a message.
bool ReadGoalsSource(const std::string& path, GoalsSource& source, std::string& error);
// The records appended to data.bin's plain bytes: goals, then tutorial steps, then achievements.
void AppendGoalRecords(const GoalsSource& source, std::string& bytes);

} // namespace sampledata
