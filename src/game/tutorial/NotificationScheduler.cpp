#include "game/tutorial/NotificationScheduler.h"

namespace {

constexpr int32_t kNoNotification = 0;

} // namespace

NotificationScheduler* NotificationScheduler::GetInstance() {
    static NotificationScheduler instance;
    return &instance;
}

void NotificationScheduler::ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type,
                                                int32_t delaySeconds) {
    if (type == kNoNotification) {
        needPlan_.erase(&monster);
        return;
    }
    needPlan_[&monster] = {type, delaySeconds};
}
