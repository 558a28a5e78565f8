#pragma once

#include <cstdint>
#include <map>

class MonsterInstance;

// The process-wide scheduler of the game's notifications, created on first use and absent while
// notifications are disabled, so every caller asks for it each time. It only plans the monsters'
// notifications; the local notification manager keeps the come-back reminders and answers a
// notification that opens the game, which it must do even while nothing may be planned.
class NotificationScheduler {
public:
    // The local notification planned for a monster's next need.
    struct NeedNotification {
        int32_t type = 0;
        int32_t delaySeconds = 0;
    };
    // Keyed by the monster's identity only; the plan never reaches the monster through it.
    using NeedPlan = std::map<const MonsterInstance*, NeedNotification>;

    // Null while notifications are disabled.
    static NotificationScheduler* GetInstance();
    // Disabling drops what was planned, so that nothing planned before reaches the player later.
    static void SetEnabled(bool enabled);

    // Plans the notification of the monster's next need after the delay, replacing its earlier one;
    // type 0 announces nothing and drops it.
    void ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type, int32_t delaySeconds);
    const NeedPlan& GetNeedPlan() const { return needPlan_; }
    void ClearNeedPlan() { needPlan_.clear(); }

    // Delay in seconds of the notification that a monster has rested, keyed as the needs are.
    using RecoveryPlan = std::map<const MonsterInstance*, int32_t>;
    // Plans the notification of the end of the monster's recovery after the delay, replacing its earlier one.
    void ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds) {
        recoveryPlan_[&monster] = delaySeconds;
    }
    const RecoveryPlan& GetRecoveryPlan() const { return recoveryPlan_; }

private:
    NeedPlan needPlan_;
    RecoveryPlan recoveryPlan_;
};
