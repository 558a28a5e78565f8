#pragma once

class AchievementList;
struct AchievementRecord;
class GoalManager;
struct GoalRecord;

// Builds the goals and achievements of the game database's records; a goal without a task and an
// achievement without a requirement are dropped.
namespace goaldatabase {

void AddGoal(GoalManager& manager, const GoalRecord& record);
void AddAchievement(AchievementList& list, const AchievementRecord& record);

} // namespace goaldatabase
