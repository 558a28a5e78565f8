// The monsters' notifications and the come-back reminders as the platform's notification stand-in
// receives them: numbered, typed, replaced, switched off by the options and cancelled.
#include "support/game/GameFixture.h"

#include "core/options/GameOptions.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/NotificationScheduler.h"
#include "platform/notifications/Notifications.h"
#include "support/NotificationsDisabled.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// std::time counts whole seconds, so a measured delay can be off by almost a second even when no
// time passes.
constexpr double kClockSlack = 2; // seconds the test may take between scheduling and reading

// The time fakeClock gives out. It keeps its value from test to test, so a test sets it before it
// relies on the clock.
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

// Finds a notification by the id in its user info, or gives null if none has it. The pointer leads
// into the platform's own list, so it is looked up again after each call that schedules or
// cancels.
const platform::LocalNotification* scheduledWithId(int32_t id) {
    for (const platform::LocalNotification& notification : platform::scheduledLocalNotifications())
        if (notification.userInfo.at("LN_ID") == std::to_string(id)) return &notification;
    return nullptr;
}

// Measures against the system's clock even while the manager runs on the fake one: fireDate is an
// absolute time in the same seconds as std::time.
double secondsUntil(const platform::LocalNotification& notification) {
    return notification.fireDate - static_cast<double>(std::time(nullptr));
}

// Sets the type and the delay and leaves the other fields at their defaults.
LocalNotificationRequest requestOfType(uint32_t type, uint32_t delaySeconds) {
    LocalNotificationRequest request;
    request.type = type;
    request.delaySeconds = delaySeconds;
    return request;
}

// Every test starts and ends with nothing scheduled and the system's clock.
void forgetNotifications() {
    // The manager is one object for the whole process, so a reminder left by one test would be
    // scheduled again in the next. Clearing the platform's list alone would leave the manager's
    // reminders in place.
    LocalNotificationManager::GetInstance()->CancelAll();
    LocalNotificationManager::GetInstance()->SetClock(nullptr);
    platform::resetNotifications();
}

// Each test has a scheduler of its own over the shared manager. The two monsters serve as keys:
// the scheduler's plans are looked up by a monster's address, so both stay alive as long as the
// test.
class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { forgetNotifications(); }
    void TearDown() override { forgetNotifications(); }

    NotificationScheduler& scheduler() { return scheduler_; }
    LocalNotificationManager& manager() { return *LocalNotificationManager::GetInstance(); }

    NotificationScheduler scheduler_{*LocalNotificationManager::GetInstance()};
    const boost::intrusive_ptr<MonsterInstance> drake_{new MonsterInstance(nullptr)};
    const boost::intrusive_ptr<MonsterInstance> sprite_{new MonsterInstance(nullptr)};
};

TEST_F(LocalNotificationsTest, ANeedAndARecoveryReachThePlatformWithTheirTypeDelayAndOwnIds) {
    scheduler().ScheduleMonsterNeed(*drake_, 2, 90);
    scheduler().ScheduleMonsterRecovered(*sprite_, 120);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 2u);

    // The plan is the way from a monster to the id its notification got, which the schedule calls
    // here do not hand back.
    const int32_t needId = scheduler().GetNeedPlan().at(drake_.get()).id;
    const int32_t recoveryId = scheduler().GetRecoveryPlan().at(sprite_.get()).id;
    EXPECT_NE(needId, recoveryId);
    const platform::LocalNotification* need = scheduledWithId(needId);
    ASSERT_NE(need, nullptr);
    // The whole map is compared, so an extra key would fail the test too. The type given to the
    // scheduler, 2, arrives unchanged as text.
    const std::map<std::string, std::string> needInfo = {
        {"LN_ID", std::to_string(needId)}, {"LN_Type", "2"}, {"LN_SubType", "-1"}};
    EXPECT_EQ(need->userInfo, needInfo);
    EXPECT_NEAR(secondsUntil(*need), 90, kClockSlack);

    const platform::LocalNotification* recovery = scheduledWithId(recoveryId);
    ASSERT_NE(recovery, nullptr);
    EXPECT_EQ(recovery->userInfo.at("LN_Type"), std::to_string(NotificationScheduler::kRecoveredType));
    EXPECT_NEAR(secondsUntil(*recovery), 120, kClockSlack);
}

TEST_F(LocalNotificationsTest, AMonstersNewNeedReplacesItsEarlierOneAndTypeZeroOnlyCancels) {
    scheduler().ScheduleMonsterNeed(*drake_, 1, 30);
    scheduler().ScheduleMonsterNeed(*sprite_, 2, 45);
    const int32_t firstId = scheduler().GetNeedPlan().at(drake_.get()).id;
    // The drake now has type 3 in 60 seconds in place of type 1 in 30. The new notification gets a
    // new id, so the old id must be gone from the platform, and the total stays at two: one for
    // each monster.
    scheduler().ScheduleMonsterNeed(*drake_, 3, 60);
    const int32_t secondId = scheduler().GetNeedPlan().at(drake_.get()).id;

    EXPECT_NE(secondId, firstId);
    EXPECT_EQ(scheduledWithId(firstId), nullptr) << "the earlier need is cancelled";
    ASSERT_NE(scheduledWithId(secondId), nullptr);
    EXPECT_EQ(scheduledWithId(secondId)->userInfo.at("LN_Type"), "3");
    EXPECT_NEAR(secondsUntil(*scheduledWithId(secondId)), 60, kClockSlack);
    EXPECT_EQ(platform::scheduledLocalNotifications().size(), 2u) << "the other monster's stays";

    // With type 0 the delay of 10 plays no part: the drake's notification and its plan entry both
    // go, which leaves the sprite's alone.
    scheduler().ScheduleMonsterNeed(*drake_, 0, 10);
    EXPECT_EQ(scheduledWithId(secondId), nullptr);
    EXPECT_EQ(scheduler().GetNeedPlan().count(drake_.get()), 0u);
    EXPECT_EQ(platform::scheduledLocalNotifications().size(), 1u);
}

// What the scheduler scheduled goes; what others scheduled on the platform stays.
TEST_F(LocalNotificationsTest, DisablingCancelsWhatTheSchedulerScheduled) {
    // Scheduled on the manager directly, so it stands in neither of the scheduler's plans.
    const int32_t other = manager().Schedule(requestOfType(3, 500));
    scheduler().ScheduleMonsterNeed(*drake_, 2, 90);
    scheduler().ScheduleMonsterRecovered(*sprite_, 120);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 3u);
    {
        // The guard takes effect when it is built: of the three notifications, the two from the
        // scheduler are gone at once and the manager's own is left.
        const testsupport::NotificationsDisabled disabled(scheduler_);
        ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u);
        EXPECT_NE(scheduledWithId(other), nullptr);
    }
    // Read after the guard has ended, so its end does not bring the cancelled plans back.
    EXPECT_TRUE(scheduler().GetNeedPlan().empty());
    EXPECT_TRUE(scheduler().GetRecoveryPlan().empty());
    // The one reminder still counted is the one made without the scheduler.
    EXPECT_EQ(manager().GetReminderCount(), 1u);
}

// A coin maker of the template's production time with one generator a production for each given.
boost::intrusive_ptr<ItemInstance> coinMaker(int32_t productionSeconds, std::vector<float> productions) {
    auto mint = ItemTemplate::Create("mint");
    mint->SetCategory(IC_COIN_MAKER);
    auto params = std::make_unique<GeneratorParams>();
    params->productionSeconds = productionSeconds;
    mint->SetGeneratorParams(std::move(params));
    boost::intrusive_ptr<ItemInstance> item(new ItemInstance(mint));
    // A new generator goes to the end of the list, so back() is the one just made. The generators
    // therefore stand in the order of the given productions.
    for (float production : productions) {
        item->CreateGenerator();
        item->GetGenerators().back()->SetProduction(production);
    }
    return item;
}

// A maker's delay is the shortest time any of its generators still needs, rounded up to whole
// seconds. For the first maker that is the smaller of 60 - 50.5 = 9.5 and 60 - 10 = 50, so 10. A
// maker with 30 of 30 has nothing left to produce and gets no entry.
TEST_F(LocalNotificationsTest, EachCoinMakerStillProducingIsAnnouncedWhenItsFirstGeneratorIsFull) {
    // The plan is looked up by the makers' addresses, so this list keeps them alive while the plan
    // is read.
    const NotificationScheduler::CoinMakers makers = {
        coinMaker(60, {50.5f, 10.0f}), // the second is full in 9.5 seconds: announced in 10
        coinMaker(30, {30.0f}),        // produced: nothing to announce
        coinMaker(120, {0.0f}),        // just collected
    };
    scheduler().ReplanCoinMakers(makers);
    // Held by reference, so the checks after the second planning read the new plan through the
    // same name.
    const NotificationScheduler::CoinMakerPlan& plan = scheduler().GetCoinMakerPlan();
    ASSERT_EQ(plan.size(), 2u);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 2u);
    const struct {
        const ItemInstance* maker;
        int32_t seconds;
    } expected[] = {{makers.front().get(), 10}, {makers.back().get(), 120}};
    for (const auto& e : expected) {
        const NotificationScheduler::PlannedNotification& planned = plan.at(e.maker);
        EXPECT_EQ(planned.delaySeconds, e.seconds);
        const platform::LocalNotification* notification = scheduledWithId(planned.id);
        ASSERT_NE(notification, nullptr);
        EXPECT_EQ(notification->userInfo.at("LN_Type"),
                  std::to_string(NotificationScheduler::kCoinMakerFullType));
        EXPECT_NEAR(secondsUntil(*notification), e.seconds, kClockSlack);
    }
    // Planned again, the earlier notifications go: a collected maker starts a whole production.
    const int32_t earlier = plan.at(makers.front().get()).id;
    // Empties the last generator, which stood at 10. The first still stands at 50.5, so the delay
    // comes out at 10 again, but under a new id: planning cancels and schedules anew even when the
    // time is the same.
    makers.front()->GetGenerators().back()->SetProduction(0.0f);
    scheduler().ReplanCoinMakers(makers);
    EXPECT_EQ(scheduledWithId(earlier), nullptr);
    EXPECT_EQ(platform::scheduledLocalNotifications().size(), 2u);
    EXPECT_EQ(plan.at(makers.front().get()).delaySeconds, 10); // its other generator still comes first
    // Planning with no makers cancels what the earlier planning left.
    scheduler().ReplanCoinMakers({});
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
}

// The manager remembers when a reminder is due, not just its delay. Scheduled at 1000 for 600
// seconds it is due at 1600, so at 1400 it goes out again with 200 seconds to run.
TEST_F(LocalNotificationsTest, TheComebackRemindersAreScheduledAgainForTheTimeLeftUntilDue) {
    manager().SetClock(&fakeClock);
    fakeNow = 1000;
    const int32_t id = manager().Schedule(requestOfType(2, 600));
    fakeNow = 1400;
    manager().ScheduleComebackReminders();
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u);
    // Because the id is kept, the new notification takes the place of the old one, and the
    // platform holds one, not two.
    ASSERT_NE(scheduledWithId(id), nullptr) << "the same id";
    EXPECT_NEAR(secondsUntil(*scheduledWithId(id)), 200, kClockSlack);

    // At 1600 no time is left, so the reminder is dropped by the manager as well as by the
    // platform and cannot return with a later call.
    fakeNow = 1600;
    manager().ScheduleComebackReminders();
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty()) << "its time has come";
    EXPECT_EQ(manager().GetReminderCount(), 0u);
}

// With a running game its options decide; a switch at 0 stops its own type and no other.
class LocalNotificationSwitchesTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Runs after the game's own set-up, so that anything scheduled there does not count in the
        // test.
        forgetNotifications();
    }
    void TearDown() override {
        // Clears while the game is still there, the reverse of the order in SetUp.
        forgetNotifications();
        GameFixture::TearDown();
    }
};

// Each case turns one switch off, then schedules its own type, which must be refused, and another
// type, which must still go through.
TEST_F(LocalNotificationSwitchesTest, ATypeWhoseSwitchIsOffIsNotScheduled) {
    struct Case {
        int entry; // numbered from 1
        uint32_t type;
        uint32_t otherType;
    };
    // Switch and type do not run in step: entry 7 belongs to type 5 and entry 8 to type 4, so the
    // index cannot be had from the type by adding a fixed number.
    const Case cases[] = {{1, 1, 2}, {5, 2, 1}, {7, 5, 4}, {8, 4, 5}};
    LocalNotificationManager& manager = *LocalNotificationManager::GetInstance();
    for (const Case& c : cases) {
        forgetNotifications();
        GameOptions& options = game_->GetOptions();
        // Back to the defaults, so that one switch is off in each case. Without this, the first
        // case's switch for type 1 would still be off in the second, where type 1 is the one that
        // must pass. The name is a reference, so this writes to the game's own options.
        options = GameOptions();
        options.switches[c.entry - 1] = 0;
        // A refused request answers kNotScheduled in place of an id and leaves nothing on the
        // platform, which the count of one below confirms.
        EXPECT_EQ(manager.Schedule(requestOfType(c.type, 60)), LocalNotificationManager::kNotScheduled)
            << "type " << c.type;
        const int32_t other = manager.Schedule(requestOfType(c.otherType, 60));
        ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u) << "type " << c.type;
        EXPECT_NE(scheduledWithId(other), nullptr) << "type " << c.otherType;
    }
}

TEST_F(LocalNotificationSwitchesTest, ASwitchTurnedOffAfterwardsHoldsWhenTheRemindersAreScheduledAgain) {
    const boost::intrusive_ptr<MonsterInstance> drake(new MonsterInstance(nullptr));
    // Goes through the game's own scheduler, while the type 3 request goes straight to the
    // manager. Both end up among the manager's reminders.
    game_->monsterNotifications.ScheduleMonsterRecovered(*drake, 300);
    const int32_t need = LocalNotificationManager::GetInstance()->Schedule(requestOfType(3, 300));
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 2u);
    game_->GetOptions()
        .switches[GameOptions::NotificationSwitchIndex(NotificationScheduler::kRecoveredType)] = 0;
    // Both notifications were accepted while their switches were on. The options are consulted
    // again here, so the recovery is dropped and the other goes out once more.
    LocalNotificationManager::GetInstance()->ScheduleComebackReminders();
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u);
    EXPECT_NE(scheduledWithId(need), nullptr);
}

// The first activation cancels every local notification, and the manager has none left to schedule
// again.
TEST_F(LocalNotificationSwitchesTest, TheFirstActivationCancelsEveryNotificationForGood) {
    LocalNotificationManager& manager = *LocalNotificationManager::GetInstance();
    manager.Schedule(requestOfType(3, 300));
    // Put on the platform without the manager, under an id chosen here. It shows that the
    // activation clears more than the manager's own notifications.
    nativeScheduleLocalNotification(99, requestOfType(2, 300));
    game_->OnSystemEvent(twf::SYSTEM_BECAME_ACTIVE);
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
    // A reminder the manager still held would show up again here, since its 300 seconds have not
    // passed.
    manager.ScheduleComebackReminders();
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
}

} // namespace
