#pragma once

#include "game/social/MonsterNotifications.h"

#include <cstdint>
#include <map>

class LocalNotificationManager;

// The scheduler of the monsters' notifications, which the Game holds; the Game offers it to no one
// while notifications are disabled, so every caller asks for it each time. It schedules through the
// local notification manager, which also keeps the come-back reminders and answers a notification
// that opens the game, as it must even while nothing may be planned.
class NotificationScheduler : public MonsterNotifications {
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

    explicit NotificationScheduler(LocalNotificationManager& notifications) : notifications_(notifications) {}

    // Disabling cancels what was scheduled, so that nothing planned before reaches the player later.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    void ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type, int32_t delaySeconds) override;
    const Plan& GetNeedPlan() const { return needPlan_; }
    void ClearNeedPlan();

    void ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds) override;
    const Plan& GetRecoveryPlan() const { return recoveryPlan_; }

    void ReplanCoinMakers(const CoinMakers& coinMakers) override;
    const CoinMakerPlan& GetCoinMakerPlan() const { return coinMakerPlan_; }

private:
    template <class Owner>
    void Replace(PlanOf<Owner>& plan, const Owner& owner, int32_t type, int32_t delaySeconds);
    template <class Owner> void Cancel(PlanOf<Owner>& plan);

    LocalNotificationManager& notifications_;
    bool enabled_ = true;
    Plan needPlan_;
    Plan recoveryPlan_;
    CoinMakerPlan coinMakerPlan_;
};
