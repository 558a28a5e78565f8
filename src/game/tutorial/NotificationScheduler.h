#pragma once

#include <cstdint>
#include <map>

class MonsterInstance;

// The process-wide scheduler of the monsters' notifications, created on first use and absent while
// notifications are disabled, so every caller asks for it each time. It schedules through the local
// notification manager, which also keeps the come-back reminders and answers a notification that
// opens the game, as it must even while nothing may be planned.
class NotificationScheduler {
public:
    // The type of the notification that a monster has rested.
    static constexpr int32_t kRecoveredType = 4;

    // A monster's planned notification and the id the manager scheduled it under (or none).
    struct PlannedNotification {
        int32_t type = 0;
        int32_t delaySeconds = 0;
        int32_t id = -1;
    };
    // Keyed by the monster's identity only; the plan never reaches the monster through it.
    using Plan = std::map<const MonsterInstance*, PlannedNotification>;

    // Null while notifications are disabled.
    static NotificationScheduler* GetInstance();
    // Disabling cancels what was scheduled, so that nothing planned before reaches the player later.
    static void SetEnabled(bool enabled);

    // Schedules the notification of the monster's next need after the delay, replacing its earlier
    // one; type 0 announces nothing and only cancels it.
    void ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type, int32_t delaySeconds);
    const Plan& GetNeedPlan() const { return needPlan_; }
    void ClearNeedPlan();

    // Schedules the notification of the end of the monster's recovery after the delay, replacing its
    // earlier one.
    void ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds);
    const Plan& GetRecoveryPlan() const { return recoveryPlan_; }

private:
    static void Replace(Plan& plan, const MonsterInstance& monster, int32_t type, int32_t delaySeconds);
    static void Cancel(Plan& plan);

    Plan needPlan_;
    Plan recoveryPlan_;
};
