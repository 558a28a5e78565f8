/*
 * Turns database records into goals and achievements, filling each object completely before
 * handing it over to its manager or list.
 */
#include "game/goals/GoalDatabase.h"

#include "engine/pack/GoalRecords.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"

namespace goaldatabase {

// The manager's address goes into the goal, which calls it back on completion, so the manager must
// outlive its goals.
void AddGoal(GoalManager& manager, const GoalRecord& record) {
    auto goal = std::make_unique<Goal>(record.id, record.textKey, record.number, record.image, record.icon,
                                       record.requiredLevel, record.category, &manager);
    for (const GoalTaskFields& task : record.tasks)
        goal->AddTask(task.requirement.name, task.requirement.p1, task.requirement.p2, task.requirement.p3,
                      task.skipPrice, task.trackingValue, task.helpKey);
    goal->SetRewards(record.softReward, record.xpReward);
    // AddTask ignores empty requirement names, so a record with nothing but empty names ends with
    // no task and could not be completed by one.
    if (goal->GetTaskCount() > 0) manager.AddGoal(std::move(goal));
}

void AddAchievement(AchievementList& list, const AchievementRecord& record) {
    auto achievement = std::make_unique<Achievement>(record.key, record.id, record.icon, record.storedNumber,
                                                     record.trackingId, record.onlineNumber);
    // The tiers share the record's requirement name and differ in parameters and rewards.
    for (int32_t tier = 0; tier < Achievement::kTierCount; ++tier) {
        const AchievementTierFields& fields = record.tiers[size_t(tier)];
        achievement->SetTier(tier, record.requirement, fields.p1, fields.p2, fields.p3, fields.softReward,
                             fields.hardReward);
    }
    if (achievement->GetRequirement()) list.Add(std::move(achievement));
}

} // namespace goaldatabase
