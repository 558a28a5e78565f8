/*
 * Feeds key releases, system codes and a message box event to the game's event handler, and calls
 * the promotion check directly, then reads the outcome from the settings, the refresh timers, the
 * campaign or the recorded tracking events. Reset, wipe and state changes go through
 * RunDeferredRequests, so tests that watch for them call it before reading the log. Keys are tried
 * with the development setting on and off.
 */
#include "support/game/GameFixture.h"

#include "core/settings/SettingsStore.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/social/RefreshScheduler.h"
#include "platform/apple/MessageBoxEvent.h"
#include "support/ScopedSetting.h"
#include "support/TrackingRecorder.h"
#include "twf/input/InputEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pt = boost::posix_time;

constexpr char kDevelopmentSetting[] = "FABLEMOOR_DEVELOPMENT";

namespace {

using gametest::GameFixture;

class GameEventsTest : public GameFixture {
protected:
    void SendKey(int32_t key) {
        twf::KeyEvent event{};
        event.type = twf::IET_KEY_RELEASED;
        event.key = key;
        game_->onEvent(event);
    }
    void SendSystem(int32_t code) {
        twf::CodeEvent event = twf::makeCodeEvent(twf::AET_SYSTEM, code);
        game_->onEvent(event);
    }
};

// The counter is text in the settings store, and a missing entry counts as zero: removed, it
// becomes "1" after a pause, and "41" becomes "42". Losing the active state pauses through the
// same counter, while resuming leaves it alone.
TEST_F(GameEventsTest, EachPauseIsCounted) {
    SettingsStore& settings = SettingsStore::GetInstance();
    settings.Remove("nps");
    game_->Pause();
    EXPECT_EQ("1", settings.Get("nps"));
    game_->Resume();
    settings.Set("nps", "41");
    SendSystem(twf::SYSTEM_WILL_RESIGN_ACTIVE);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_EQ("42", settings.Get("nps"));
    SendSystem(twf::SYSTEM_BECAME_ACTIVE);
    EXPECT_FALSE(Application::IsPaused());
}

// Only a loaded game coming back from the background reports the resume: the whole seconds since the
// pause and the player's level.
TEST_F(GameEventsTest, ALoadedGameBackFromTheBackgroundTracksItsResumeOnce) {
    constexpr int32_t kResumeEvent = 15;
    constexpr time_t kSecondsAway = 120;
    testsupport::TrackingRecorder tracked;
    game_->playerProfile = new game::player::PlayerProfile();
    // Moves the recorded pause time 120 seconds back instead of waiting, so Resume sees a long
    // absence. The background event, when wanted, comes before the pause.
    const auto pauseAndResume = [this](bool background) {
        if (background) SendSystem(twf::SYSTEM_ENTERED_BACKGROUND);
        game_->Pause();
        game_->pauseTime -= kSecondsAway;
        game_->Resume();
    };
    pauseAndResume(true);
    EXPECT_TRUE(tracked.Of(kResumeEvent).empty()) << "still loading";
    // The remaining start-up steps are passed over until the list reports itself finished, which
    // is enough for the resume to be tracked.
    while (!game_->mainSteps.IsFinished())
        game_->mainSteps.Skip();
    pauseAndResume(false);
    EXPECT_TRUE(tracked.Of(kResumeEvent).empty()) << "never in the background";
    pauseAndResume(true);
    // The second resume has no background event of its own, so it would add a second record if the
    // first resume had left the background mark set.
    pauseAndResume(false);
    const std::vector<std::vector<int32_t>> resumes = tracked.Of(kResumeEvent);
    ASSERT_EQ(resumes.size(), 1u);
    ASSERT_GE(resumes[0].size(), 2u);
    EXPECT_GE(resumes[0][0], int32_t(kSecondsAway));
    // The clock may tick while the test runs, so 120 to 122 is accepted; a value in milliseconds
    // would be about 120000.
    EXPECT_LE(resumes[0][0], int32_t(kSecondsAway) + 2) << "whole seconds, not milliseconds";
    EXPECT_EQ(resumes[0][1], int32_t(game_->playerProfile->GetLevel()));
}

// Key 8 while running changes nothing and the count stays at 5. The first key 7 pauses and makes
// it 6, and the second finds the game already paused, so it is not counted.
TEST_F(GameEventsTest, PauseAndResumeKeysActOnlyInTheirState) {
    const testsupport::ScopedSetting development(kDevelopmentSetting, "1");
    SettingsStore::GetInstance().Set("nps", "5");
    SendKey(8);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ("5", SettingsStore::GetInstance().Get("nps"));
    SendKey(7);
    EXPECT_TRUE(Application::IsPaused());
    SendKey(7);
    EXPECT_EQ("6", SettingsStore::GetInstance().Get("nps"));
    SendKey(8);
    EXPECT_FALSE(Application::IsPaused());
}

// The period is in milliseconds: 90 minutes are 90 * 60 * 1000 = 5400000. With 30 hours to go the
// check leaves both timer 4 and the end time as they were, so the old period is still there.
TEST_F(GameEventsTest, APromotionEndingWithinADaySetsTheRefreshTimer) {
    const pt::ptime now(boost::gregorian::date(2012, 5, 3), pt::hours(10));
    RefreshScheduler& scheduler = game_->refreshTimers;
    game_->GetOptions().promotionEndTime = now + pt::minutes(90);
    game_->CheckPromotionEnd(now);
    EXPECT_EQ(5400000, scheduler.GetTimerPeriod(4));
    game_->GetOptions().promotionEndTime = now + pt::hours(30);
    game_->CheckPromotionEnd(now);
    EXPECT_EQ(5400000, scheduler.GetTimerPeriod(4)) << "a day or more away sets nothing";
    EXPECT_EQ(now + pt::hours(30), game_->GetOptions().promotionEndTime);
}

// One second past the end is enough. The price returns from its rebate to 100 and the end time
// becomes not-a-date-time; that cleared value is what makes the second check do nothing, so one
// save stays pending instead of two.
TEST_F(GameEventsTest, APromotionThatIsOverEndsAndIsSavedLater) {
    game_->UnlockSave();
    game_->shop = new Shop();
    ShopItem served("served");
    served.SetHardPrice(100);
    served.SetServerItemId(3);
    game_->shop->AddItem(served);
    game_->shop->ApplyRebateToAll(10);
    const pt::ptime now(boost::gregorian::date(2012, 5, 3), pt::hours(10));
    game_->GetOptions().promotionEndTime = now - pt::seconds(1);
    game_->CheckPromotionEnd(now);
    EXPECT_TRUE(game_->GetOptions().promotionEndTime.is_not_a_date_time());
    EXPECT_EQ(1, game_->GetPendingSaves());
    EXPECT_FALSE(game_->shop->IsPromotionActive());
    EXPECT_EQ(100, game_->shop->GetItem("served").GetHardPrice()) << "the shop's promotions end";
    game_->CheckPromotionEnd(now);
    EXPECT_EQ(1, game_->GetPendingSaves()) << "no promotion, nothing to do";
}

TEST_F(GameEventsTest, ForegroundFiresTheDueTimersAtOnce) {
    RefreshScheduler& scheduler = game_->refreshTimers;
    scheduler.SetTimer(2, 600000);
    // Read after SetTimer, so a firing caused by setting the timer could not be mistaken for one
    // caused by the foreground event.
    const int32_t fired = scheduler.GetFiredCount(2);
    SendSystem(twf::SYSTEM_WILL_ENTER_FOREGROUND);
    EXPECT_EQ(fired + 1, scheduler.GetFiredCount(2));
}

TEST_F(GameEventsTest, KeysRequestResetWipeAndStateChanges) {
    const testsupport::ScopedSetting development(kDevelopmentSetting, "1");
    SendKey(27);
    SendKey(29);
    SendKey(42);
    gametest::CallLog requests;
    // The log is attached only after the keys were sent, so its entries can come only from
    // RunDeferredRequests.
    game_->requests = &requests;
    game_->RunDeferredRequests();
    EXPECT_EQ((gametest::CallLog{"state 0", "wipe", "reset"}), requests);
    // The log is a local that ends with this test while the game lives on, so the pointer has to
    // be cleared.
    game_->requests = nullptr;
}

// Without the development setting no key pauses, resets, wipes, changes the state or visits a friend.
TEST_F(GameEventsTest, WithoutTheDevelopmentSettingNoKeyActs) {
    const testsupport::ScopedSetting development(kDevelopmentSetting, "0");
    gametest::CallLog requests;
    // Attached before the keys here, so a key that acted at once would be caught as well as one
    // that left a request behind.
    game_->requests = &requests;
    for (const int32_t key : {7, 27, 29, 42, 48, 49, 51}) {
        SCOPED_TRACE(key);
        SendKey(key);
        EXPECT_FALSE(Application::IsPaused());
        game_->RunDeferredRequests();
        EXPECT_TRUE(requests.empty());
    }
    game_->requests = nullptr;
}

// Key 21 makes the last mission current, only under the development setting.
TEST_F(GameEventsTest, TheUnlockAllMissionsKeyActsOnlyUnderTheDevelopmentSetting) {
    constexpr int32_t kUnlockAllMissions = 21;
    CampaignProgress& campaign = game_->campaign;
    for (int i = 0; i < 3; ++i)
        campaign.AddMission(boost::make_shared<MissionRecord>());
    // The setting changes between two keys sent to the same game, so it has to be looked up at
    // each key and not once at start-up. Unset, it leaves the index at 0; set to "1", it lets the
    // index reach 2, the last of three missions counted from zero.
    unsetenv("FABLEMOOR_DEVELOPMENT");
    SendKey(kUnlockAllMissions);
    EXPECT_EQ(0, campaign.GetUnlockedIndex());
    setenv("FABLEMOOR_DEVELOPMENT", "1", 1);
    SendKey(kUnlockAllMissions);
    unsetenv("FABLEMOOR_DEVELOPMENT");
    EXPECT_EQ(2, campaign.GetUnlockedIndex());
}

TEST_F(GameEventsTest, TheMessageBoxAfterTheDiskFullPromptEndsWithAFailure) {
    // The threadsafe style runs the test again from its start in a new process for the exit check,
    // so threads already running here do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    game_->quitAfterMessageBox = true;
    MessageBoxEvent event{};
    // The type number comes from the game's own event manager, so it has to be asked for at run
    // time.
    event.type = uint16_t(MessageBoxEvent::GetType(game_->getEventManager()));
    EXPECT_EXIT(game_->onEvent(event), testing::ExitedWithCode(1), "");
}

} // namespace
