/*
 * Keeps two plans, one for needs and one for recoveries, each with at most one entry per monster.
 * Both scheduling calls go through Replace, which withdraws the monster's earlier notification,
 * books the next one and records the id the manager returns. Cancel later uses those ids to
 * withdraw a whole plan.
 */
#include "game/tutorial/NotificationScheduler.h"

#include "game/social/LocalNotificationManager.h"

namespace {

constexpr int32_t kNoNotification = 0;

// Frame thread only, as every caller of the scheduler.
bool notificationsEnabled = true;

NotificationScheduler& sharedScheduler() {
    static NotificationScheduler instance;
    return instance;
}

} // namespace

NotificationScheduler* NotificationScheduler::GetInstance() {
    // Disabling only hides the instance: the object lives on, and enabling again hands out the
    // same one.
    return notificationsEnabled ? &sharedScheduler() : nullptr;
}

void NotificationScheduler::SetEnabled(bool enabled) {
    notificationsEnabled = enabled;
    if (enabled) return;
    // GetInstance already answers null at this point, so the plans are reached through
    // sharedScheduler.
    NotificationScheduler& scheduler = sharedScheduler();
    Cancel(scheduler.needPlan_);
    Cancel(scheduler.recoveryPlan_);
}

void NotificationScheduler::Cancel(Plan& plan) {
    LocalNotificationManager* notifications = LocalNotificationManager::GetInstance();
    for (const auto& entry : plan)
        notifications->Cancel(entry.second.id);
    plan.clear();
}

// Nothing gives these notifications a text, so they go out without body or action.
void NotificationScheduler::Replace(Plan& plan, const MonsterInstance& monster, int32_t type,
                                    int32_t delaySeconds) {
    LocalNotificationManager* notifications = LocalNotificationManager::GetInstance();
    auto earlier = plan.find(&monster);
    if (earlier != plan.end()) {
        notifications->Cancel(earlier->second.id);
        plan.erase(earlier);
    }
    // The earlier entry is already gone, so type 0 leaves the monster with no entry in this plan.
    if (type == kNoNotification) return;
    LocalNotificationRequest request;
    request.type = static_cast<uint32_t>(type);
    // A negative delay would wrap to a huge unsigned number, so -5 is requested as 0, while the
    // plan still records -5.
    request.delaySeconds = static_cast<uint32_t>(delaySeconds > 0 ? delaySeconds : 0);
    plan[&monster] = {type, delaySeconds, notifications->Schedule(request)};
}

void NotificationScheduler::ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type,
                                                int32_t delaySeconds) {
    Replace(needPlan_, monster, type, delaySeconds);
}

void NotificationScheduler::ClearNeedPlan() {
    Cancel(needPlan_);
}

void NotificationScheduler::ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds) {
    Replace(recoveryPlan_, monster, kRecoveredType, delaySeconds);
}
