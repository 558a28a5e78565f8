#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <list>
#include <map>

class ItemInstance;
class MonsterInstance;

// The process-wide scheduler of the monsters' notifications, created on first use and absent while
// notifications are disabled, so every caller asks for it each time. It schedules through the local
// notification manager, which also keeps the come-back reminders and answers a notification that
// opens the game, as it must even while nothing may be planned.
class NotificationScheduler {
public:
    // The type of the notification that a monster has rested.
    static constexpr int32_t kRecoveredType = 4;
    // The type of the notification that a coin maker is full: one of its own, which no options switch
    // turns off.
    static constexpr int32_t kCoinMakerFullType = 6;

    // A planned notification and the id the manager scheduled it under (or none).
    struct PlannedNotification {
        int32_t type = 0;
        int32_t delaySeconds = 0;
        int32_t id = -1;
    };
    // Keyed by the monster's or coin maker's identity only; the plan never reaches it through it.
    template <class Owner> using PlanOf = std::map<const Owner*, PlannedNotification>;
    using Plan = PlanOf<MonsterInstance>;
    using CoinMakerPlan = PlanOf<ItemInstance>;
    using CoinMakers = std::list<boost::intrusive_ptr<ItemInstance>>;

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

    // Plans the coin makers' notifications again: each one still producing is announced when its
    // first generator is full, and what was planned before is cancelled.
    void ReplanCoinMakers(const CoinMakers& coinMakers);
    const CoinMakerPlan& GetCoinMakerPlan() const { return coinMakerPlan_; }

private:
    template <class Owner>
    static void Replace(PlanOf<Owner>& plan, const Owner& owner, int32_t type, int32_t delaySeconds);
    template <class Owner> static void Cancel(PlanOf<Owner>& plan);

    Plan needPlan_;
    Plan recoveryPlan_;
    CoinMakerPlan coinMakerPlan_;
};
