#pragma once

#include <cstdint>
#include <map>

class MonsterInstance;

// The process-wide scheduler of the game's notifications, created on first use.
class NotificationScheduler {
public:
    // The local notification planned for a monster's next need.
    struct NeedNotification {
        int32_t type = 0;
        int32_t delaySeconds = 0;
    };
    // Keyed by the monster's identity only; the plan never reaches the monster through it.
    using NeedPlan = std::map<const MonsterInstance*, NeedNotification>;

    static NotificationScheduler* GetInstance();

    // Plans the notification of the monster's next need after the delay, replacing its earlier one;
    // type 0 announces nothing and drops it.
    void ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type, int32_t delaySeconds);
    const NeedPlan& GetNeedPlan() const { return needPlan_; }
    void ClearNeedPlan() { needPlan_.clear(); }

private:
    NeedPlan needPlan_;
};
