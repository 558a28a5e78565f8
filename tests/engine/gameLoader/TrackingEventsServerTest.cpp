// The game's tracking events as the tracking server receives them, with the bundle's event table.
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/UsageTimers.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "online/tracking/TrackingManager.h"
#include "support/AppFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using testsupport::HttpReply;

// Each test calls the static TrackingEvents methods and then SendAndCollect, which drives the real
// TrackingManager until a package has arrived at the loopback server. What the tests search is the
// body of that HTTP request, so names, codes and values are checked as they leave the game.
class TrackingEventsServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::InitializeWebTools();
        // The working directory becomes the bundle folder before Init runs. ASSERT_EQ ends SetUp
        // here if that fails.
        ASSERT_EQ(chdir(environment_.bundlePath().c_str()), 0);
        // The documents directory is set for the whole process, so the old one is kept for
        // TearDown to put back.
        previousDocuments_ = PlayerUtility::GetDocumentsDirectory();
        PlayerUtility::SetDocumentsDirectory(documents_.path());
        server_.Route("POST", "/get_last_sent_package_id.php", HttpReply::With(200, "200|-1"));
        server_.Route("POST", "/", HttpReply::With(200, ""));
        // The routes stand and the address is exported before Init, so the server can answer from
        // the first request on. The last argument makes setenv replace a value already in the
        // environment.
        setenv("FABLEMOOR_TRACKING_HOST", server_.Address().c_str(), 1);
        TrackingEvents::Init(1);
        TrackingEvents::SetEnabled(true);
    }
    void TearDown() override {
        // Tracking is shut down while its host and documents folder are still in place. The
        // enabled flag is static and outlives the fixture, and one test ends with it off, so it is
        // switched on again here.
        TrackingEvents::Shutdown();
        TrackingEvents::SetEnabled(true);
        unsetenv("FABLEMOOR_TRACKING_HOST");
        PlayerUtility::SetDocumentsDirectory(previousDocuments_);
    }

    // The first package the server received (it is sent again until confirmed), without its layout's
    // white space (no value sent here holds any).
    std::string SendAndCollect() {
        // One tick of a millisecond more than kFirstCheckMs makes the first check due. The ticks
        // in the wait below pass 0, so they let the manager work without adding to its time.
        TrackingEvents::Tick(twot::TrackingManager::kFirstCheckMs + 1);
        EXPECT_TRUE(testsupport::WaitUntil([this] {
            TrackingEvents::Tick(0);
            // A request is counted once the server has it, which can be before the manager has
            // dealt with the reply. Waiting for STATE_IDLE as well lets that exchange finish
            // before the test goes on.
            return server_.CountRequests("POST", "/") > 0 &&
                   twot::TrackingManager::GetInstance()->GetSendState() == twot::STATE_IDLE;
        }));
        // Stays empty if no package came, and then each search for an expected value fails with an
        // empty text.
        std::string body;
        for (const auto& request : server_.Requests())
            if (request.path == "/" && body.empty()) body = request.body;
        // The cast matters: isspace is undefined for a negative value, which a plain char above
        // 127 can be.
        body.erase(std::remove_if(body.begin(), body.end(), [](char c) { return std::isspace(uint8_t(c)); }),
                   body.end());
        return body;
    }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        // The search goes on one character after the last hit, so overlapping hits count too: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the server goes first and this guard last, after
    // the bundle environment.
    testsupport::WorkingDirectoryGuard cwd_;
    testsupport::AppEnvironment environment_;
    testsupport::TempDir documents_;
    testsupport::LoopbackHttpServer server_{testsupport::LoopbackHttpServer::Scheme::HTTP};
    std::string previousDocuments_;
};

// The two calls differ in the second argument alone: 1 is sent as code 32218, while 3 has no code
// and its event is dropped. Counting exactly one event of the type shows the drop; a search for
// the values would not.
TEST_F(TrackingEventsServerTest, AnAchievementTierIsSentWithItsTierCodeAndAnUnknownTierIsNot) {
    TrackingEvents::TrackAchievementTier(7, 1, 50, 2);
    TrackingEvents::TrackAchievementTier(7, 3, 50, 2);
    const std::string sent = SendAndCollect();
    EXPECT_EQ(Occurrences(sent, "\"type\":24844"), 1u) << sent;
    for (const char* value : {"\"achievement\":7", "\"tier\":32218", "\"soft\":50", "\"hard\":2"})
        EXPECT_NE(sent.find(value), std::string::npos) << value << " in " << sent;
}

// Each event the table of the bundle names reaches the server with its values; switched off, none.
TEST_F(TrackingEventsServerTest, TheEventsOfTheMenusAndCombatsReachTheServer) {
    TrackingEvents::TrackChestPick(1);
    TrackingEvents::TrackInvite(8);
    TrackingEvents::TrackOptionChange(4, false);
    TrackingEvents::TrackSkipWait(3, 2, 15);
    TrackingEvents::TrackRevive(101, 5, 12, 9);
    TrackingEvents::TrackUiAction(24875);
    TrackingEvents::TrackFreeCashReward(0, 30);
    // Switching off stops new events but keeps those already tracked: the seven above must still
    // arrive.
    TrackingEvents::SetEnabled(false);
    TrackingEvents::TrackChestPick(2);
    TrackingEvents::TrackUiAction(35363);
    const std::string sent = SendAndCollect();
    const char* expected[] = {
        "\"type\":35392",     "\"chest\":35400", "\"type\":34558",  "\"network\":32295",  "\"type\":24840",
        "\"channel\":29153",  "\"state\":24865", "\"type\":24850",  "\"shortcut\":35399", "\"band\":29358",
        "\"shortcut\":24899", "\"band\":29360",  "\"subject\":101", "\"type\":23030",     "\"action\":24875",
        "\"type\":24859",     "\"reward\":35213"};
    for (const char* value : expected)
        EXPECT_NE(sent.find(value), std::string::npos) << value << " in " << sent;
    // The same two methods did send their values before the switch (35400 and 24875), so it is the
    // switch that keeps these out.
    EXPECT_EQ(sent.find("\"chest\":29326"), std::string::npos) << "tracking was off";
    EXPECT_EQ(sent.find("\"action\":35363"), std::string::npos) << "tracking was off";
}

// The resume carries the time away and the usage report, whose counters start again; the player's
// level-up carries the level, the balances and the island's counts.
TEST_F(TrackingEventsServerTest, TheResumeAndThePlayersLevelUpReachTheServerWithTheirValues) {
    UsageTimers usage;
    for (const int timer : {0, 1, 2, 3, 5})
        usage.Start(timer);
    // Five timers run for 4500 ms, then timer 2 stops and the rest gain 2000 ms more. Timer 2 ends
    // at 4500 and is reported as 4 seconds, the others at 6500 and as 6: fractions are cut, not
    // rounded.
    usage.Update(4500.0f);
    usage.Stop(2);
    usage.Update(2000.0f);
    TrackingEvents::TrackResume(95, 4, usage);
    // The level here is 7 and the resume's is 4, so the two "level" values in the package can be
    // told apart.
    TrackingEvents::TrackLevelUp({7, 1200, 30}, 3, 2, 5, 1, 8);
    const std::string sent = SendAndCollect();
    const char* expected[] = {
        "\"type\":15",         "\"seconds_away\":95", "\"level\":4",       "\"session_time\":6",
        "\"close_up_time\":6", "\"shop_time\":4",     "\"inbox_time\":6",  "\"type\":24843",
        "\"level\":7",         "\"soft\":1200",       "\"hard\":30",       "\"monsters\":3",
        "\"habitats\":2",      "\"decorations\":5",   "\"coin_makers\":1", "\"expansions\":8"};
    for (const char* value : expected)
        EXPECT_NE(sent.find(value), std::string::npos) << value << " in " << sent;
    // Sending the report resets the four counters it carries. A second report from the same
    // UsageTimers would therefore cover just the time since this one.
    for (const int timer : {1, 2, 3, 5})
        EXPECT_EQ(usage.Get(timer), 0.0f) << "counter " << timer;
    EXPECT_EQ(usage.Get(0), 6500.0f) << "the counter outside the report keeps counting";
}

// The game's start carries whether a save was found, the seconds away and the level with the same
// usage report, whose counters start again.
TEST_F(TrackingEventsServerTest, TheGameStartReachesTheServerWithTheUsageReportInWholeSeconds) {
    UsageTimers usage;
    for (const int timer : {0, 1, 3, 5})
        usage.Start(timer);
    usage.Update(3700.0f);
    // Timer 2 starts late and gets 2400 ms, reported as 2 seconds; the others reach 3700 + 2400 =
    // 6100 ms, reported as 6. The 125.6 seconds away are cut to 125.
    usage.Start(2);
    usage.Update(2400.0f);
    TrackingEvents::TrackGameStart(true, 125.6f, 9, usage);
    const std::string sent = SendAndCollect();
    // The closing brace in the first text pins the whole code: "type":1 alone would also match
    // "type":15.
    const char* expected[] = {"\"type\":1}",     "\"has_save\":1",     "\"time_away\":125",
                              "\"level\":9",     "\"session_time\":6", "\"close_up_time\":6",
                              "\"shop_time\":2", "\"inbox_time\":6"};
    for (const char* value : expected)
        EXPECT_NE(sent.find(value), std::string::npos) << value << " in " << sent;
    for (const int timer : {1, 2, 3, 5})
        EXPECT_EQ(usage.Get(timer), 0.0f) << "counter " << timer;
    EXPECT_EQ(usage.Get(0), 6100.0f) << "the counter outside the report keeps counting";
}

TEST_F(TrackingEventsServerTest, SwitchedOffTheResumeAndTheLevelUpSendNothing) {
    TrackingEvents::SetEnabled(false);
    UsageTimers usage;
    TrackingEvents::TrackResume(95, 4, usage);
    TrackingEvents::TrackLevelUp({7, 1200, 30}, 3, 2, 5, 1, 8);
    TrackingEvents::SetEnabled(true);
    // SendAndCollect waits for a package, so something must be sent. The arrival of this later
    // event also shows that the two before it were dropped and not merely late.
    TrackingEvents::TrackUiAction(24875);
    const std::string sent = SendAndCollect();
    EXPECT_NE(sent.find("\"action\":24875"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("\"type\":15"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("\"type\":24843"), std::string::npos) << sent;
}

} // namespace
