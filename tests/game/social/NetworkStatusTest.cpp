/*
 * Checks a network status object that keeps its last answer until a forced query, enough update
 * time or a background refresh replaces it. The tests script what the platform reports and compare
 * the kept answer, IsReachable(false), with a fresh one, IsReachable(true). The object is shared
 * by the whole process, so the fixture returns it to a reachable network around each test. What
 * remains after its destruction is examined in a child process through an exit handler.
 */
#include "game/social/NetworkStatus.h"

#include "platform/network/Reachability.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Exit codes of the child that looks at the singleton from an exit handler.
constexpr int kNullAfterExit = 3;
// Also the child's code when it got no object to begin with, so that case cannot pass for a null
// after the exit.
constexpr int kStillThere = 4;

// Registered before the object is made, so it runs after its destruction.
void lookAfterExit() {
    // Uses _exit because the process is already running its exit handlers, where a second call of
    // exit is undefined.
    _exit(NetworkStatus::GetInstance() == nullptr ? kNullAfterExit : kStillThere);
}

TEST(NetworkStatusDeathTest, AfterTheExitDestroyedItTheNetworkStatusAnswersNull) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh child that made no object yet
    EXPECT_EXIT(
        {
            std::atexit(lookAfterExit);
            if (NetworkStatus::GetInstance()) std::exit(0);
            _exit(kStillThere);
        },
        ::testing::ExitedWithCode(kNullAfterExit), "");
}

class NetworkStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a probe of its own the object asks the platform. The forced query then replaces
        // whatever answer an earlier test left behind.
        network().SetProbe(nullptr);
        platform::scriptReachability(platform::kReachabilityReachable);
        network().IsReachable(true);
    }
    void TearDown() override {
        network().SetProbe(nullptr);
        platform::resetReachability();
        network().IsReachable(true);
    }
    static NetworkStatus& network() { return *NetworkStatus::GetInstance(); }
};

TEST_F(NetworkStatusTest, ANewAnswerIsSeenWhenForcedOrAfterTenMinutesOfUpdates) {
    ASSERT_TRUE(network().IsReachable(false));
    platform::scriptReachability(0u);
    // The updates add up: one millisecond short of the interval the old answer holds, and one more
    // reaches it exactly.
    network().Update(NetworkStatus::kReprobeIntervalMs - 1);
    EXPECT_TRUE(network().IsReachable(false)) << "the last answer holds";
    network().Update(1);
    EXPECT_FALSE(network().IsReachable(false));

    platform::scriptReachability(platform::kReachabilityReachable);
    EXPECT_FALSE(network().IsReachable(false));
    EXPECT_TRUE(network().IsReachable(true));
    platform::scriptReachability(std::nullopt);
    EXPECT_FALSE(network().IsReachable(true)) << "a failing query is no network";
}

TEST_F(NetworkStatusTest, ARefreshProbesOnItsOwnQueueAndPublishesTheAnswer) {
    std::mutex mutex;
    std::string probedOn;
    // Answers false while the script still says reachable, so a false result can come from this
    // probe alone. It runs on another thread, hence the mutex around the name.
    network().SetProbe([&] {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        std::lock_guard<std::mutex> hold(mutex);
        probedOn = name;
        return false;
    });
    // The count goes on from test to test, so the refresh is recognised by one more than before.
    const int32_t probes = network().GetProbeCount();
    network().Refresh();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return network().GetProbeCount() == probes + 1; }));
    EXPECT_FALSE(network().IsReachable(false));
    std::lock_guard<std::mutex> hold(mutex);
    EXPECT_EQ(probedOn, "RefreshNetwork");
}

} // namespace
