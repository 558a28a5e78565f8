#include "game/tutorial/NotificationScheduler.h"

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
    return notificationsEnabled ? &sharedScheduler() : nullptr;
}

void NotificationScheduler::SetEnabled(bool enabled) {
    notificationsEnabled = enabled;
    if (enabled) return;
    NotificationScheduler& scheduler = sharedScheduler();
    scheduler.needPlan_.clear();
    scheduler.recoveryPlan_.clear();
}

void NotificationScheduler::ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type,
                                                int32_t delaySeconds) {
    if (type == kNoNotification) {
        needPlan_.erase(&monster);
        return;
    }
    needPlan_[&monster] = {type, delaySeconds};
}
