#pragma once

struct AchievementRecord;
struct GoalRecord;

// Builds the goals and achievements of the game database's records; a goal without a task and an
// achievement without a requirement are dropped.
namespace goaldatabase {

void AddGoal(const GoalRecord& record);
void AddAchievement(const AchievementRecord& record);

} // namespace goaldatabase
