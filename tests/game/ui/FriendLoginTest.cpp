#include "game/SocialFixture.h"

#include "engine/ui/FriendProviders.h"
#include "engine/ui/LoadingScreen.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "game/ui/social/SocialMenus.h"

#include <gtest/gtest.h>

namespace {

using gametest::SocialFixture;

// At file scope because the prompt set in SetUp captures nothing. It outlives a single test, so
// SetUp empties it.
std::vector<uint32_t> errorTexts;

class FriendLoginTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        errorTexts.clear();
        friends().SetConnectionErrorPrompt([](uint32_t text) { errorTexts.push_back(text); });
        ResetLoadingScreenState();
    }
    void TearDown() override {
        // The startup sync and the loading screen are set through free functions, not through the
        // fixture, so they are put back here lest the next test start with them.
        SetStartupScoreSync(false);
        ResetLoadingScreenState();
        SocialFixture::TearDown();
    }
    FriendManager& friends() { return *game_->friendManager; }
    // What the frame does: the queued answers, then the busy overlay.
    void Frame() { friends().Update(); }

    std::vector<std::string> outcomes_;
    // The callback writes into this fixture, so it must not run after the test. An empty outcomes_
    // means it has not been called, which is different from "failed".
    FriendManager::LoginCallback Record() {
        return [this](bool success) { outcomes_.push_back(success ? "in" : "failed"); };
    }
};

TEST_F(FriendLoginTest, ALogInShowsTheBusyOverlayUntilItsAnswerArrivesOnTheFrame) {
    EXPECT_FALSE(friends().LogIn(FriendManager::kConnectionsLogin, Record()));
    // A started log-in is noted as its provider mask and its kind: 6 is 2 | 4, the community and
    // Facebook together.
    EXPECT_EQ(logins_.started, std::vector<std::string>{"6 kind 2"});
    Frame();
    EXPECT_TRUE(friends().GetBusyIndicator().IsShown());
    game_->GetSocialConnection().FinishLogin(true, 4);
    EXPECT_TRUE(outcomes_.empty()) << "the answer waits for the frame's thread";
    Frame();
    EXPECT_EQ(outcomes_, std::vector<std::string>{"in"});
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
    // Six was asked for and only 4 was granted, yet one network is enough: the next LogIn returns
    // true at once and starts nothing.
    EXPECT_TRUE(friends().IsLoggedIn(4, FriendManager::kConnectionsLogin));
    EXPECT_TRUE(friends().LogIn(FriendManager::kConnectionsLogin, Record())) << "already logged in";
    // The log-in brought no user name, so the key is the network's prefix with nothing after it.
    EXPECT_EQ(GetOwnUserKey(), "facebook:");
    EXPECT_EQ(SocialConnectionState(), 0);
}

TEST_F(FriendLoginTest, AFailedLogInEndsTheBusyOverlayToo) {
    friends().LogIn(FriendManager::kNetworksLogin, Record());
    Frame();
    game_->GetSocialConnection().FinishLogin(false, 0);
    Frame();
    EXPECT_EQ(outcomes_, std::vector<std::string>{"failed"});
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
    // The state is 2 after a failed log-in, where the successful one above left 0.
    EXPECT_EQ(SocialConnectionState(), 2);
}

// The player's own log-in that fails (refused, or with no service to start it) says so with the
// no-connection text; the neighbours' log-in of the start is not the player's and says nothing.
TEST_F(FriendLoginTest, AFailedLogInThePlayerAskedForSaysWhy) {
    const struct {
        const char* name;
        int32_t kind;
        bool withService;
        std::vector<uint32_t> texts;
    } cases[] = {{"networks refused", FriendManager::kNetworksLogin, true, {0x100B2}},
                 {"connections without a service", FriendManager::kConnectionsLogin, false, {0x100B2}},
                 {"neighbours refused", FriendManager::kNeighboursLogin, true, {}}};
    for (const auto& c : cases) {
        // All provider bits are logged out, so that a case can't be answered by a log-in of the
        // one before.
        friends().LogOut(~0u);
        errorTexts.clear();
        outcomes_.clear();
        game_->GetSocialConnection().SetService(c.withService ? &logins_ : nullptr);
        friends().LogIn(c.kind, Record());
        // Without a service no log-in is open, and LogIn has already failed by itself; there is
        // nothing to finish.
        if (c.withService) game_->GetSocialConnection().FinishLogin(false, 0);
        Frame();
        EXPECT_EQ(errorTexts, c.texts) << c.name;
    }
}

TEST_F(FriendLoginTest, WithoutNetworkTheNetworkKindsShowTheMessageAndNeverCallBack) {
    reachable = false;
    // The forced probe replaces the remembered answer. Without it the manager would go on
    // believing that the network is there.
    NetworkStatus::GetInstance()->IsReachable(true);
    EXPECT_FALSE(friends().LogIn(FriendManager::kConnectionsLogin, Record()));
    EXPECT_EQ(friends().LogInProvider(4, FriendManager::kNetworksLogin, Record()), FriendManager::kNoNetwork);
    EXPECT_EQ(errorTexts, (std::vector<uint32_t>{0x100B2, 0x100B2}));
    EXPECT_TRUE(logins_.started.empty());
    Frame();
    EXPECT_TRUE(outcomes_.empty());
}

TEST_F(FriendLoginTest, ALogInThatCannotStartAnswersAtOnceAndLeavesNoOverlay) {
    game_->GetSocialConnection().SetService(nullptr);
    friends().LogIn(FriendManager::kConnectionsLogin, Record());
    // Checked before any Frame: this failure comes from inside LogIn and isn't queued.
    EXPECT_EQ(outcomes_, std::vector<std::string>{"failed"});
    Frame();
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
}

// The neighbours' log-in of the start still runs when the player taps a button that needs the networks:
// the request waits for it, answered when it covered the request, else started after it.
TEST_F(FriendLoginTest, ALogInAskedWhileAnotherRunsWaitsForItsEnd) {
    const struct {
        const char* name;
        bool firstSucceeds;
        std::vector<std::string> startedAfterIt;
        std::vector<std::string> outcomesAfterIt;
    } cases[] = {{"covered", true, {"2 kind 0"}, {"in"}}, {"failed", false, {"2 kind 0", "6 kind 1"}, {}}};
    // The neighbours' log-in asks for 2 as kind 0, the player's for 6 as kind 1. If the first
    // brings in 2, that bit lies within 6 and the waiting request is answered "in" with no second
    // start. If it fails, "6 kind 1" starts on the same frame and the overlay stays up.
    for (const auto& c : cases) {
        game_->GetSocialConnection().SetService(&logins_);
        friends().LogOut(~0u);
        logins_.started.clear();
        outcomes_.clear();
        // It has no callback, so whatever lands in outcomes_ belongs to the second request.
        EXPECT_FALSE(friends().LogIn(FriendManager::kNeighboursLogin, nullptr));
        EXPECT_FALSE(friends().LogIn(FriendManager::kNetworksLogin, Record())) << c.name;
        Frame();
        EXPECT_TRUE(outcomes_.empty()) << c.name;
        EXPECT_EQ(logins_.started, std::vector<std::string>{"2 kind 0"}) << c.name;
        EXPECT_TRUE(friends().GetBusyIndicator().IsShown()) << c.name;
        // The waiting request already counts as logging in, although its own log-in has not been
        // started.
        EXPECT_EQ(friends().GetLoginState(6, FriendManager::kNetworksLogin), FriendManager::kLoggingIn);
        game_->GetSocialConnection().FinishLogin(c.firstSucceeds, c.firstSucceeds ? 2 : 0);
        Frame();
        EXPECT_EQ(logins_.started, c.startedAfterIt) << c.name;
        EXPECT_EQ(outcomes_, c.outcomesAfterIt) << c.name;
        EXPECT_EQ(friends().GetBusyIndicator().IsShown(), !c.firstSucceeds) << c.name;
        if (c.firstSucceeds) continue;
        // Only the failed case gets here: the second log-in is open and is now answered with
        // Facebook alone.
        game_->GetSocialConnection().FinishLogin(true, 4);
        Frame();
        EXPECT_EQ(outcomes_, std::vector<std::string>{"in"}) << c.name;
        EXPECT_FALSE(friends().GetBusyIndicator().IsShown()) << c.name;
    }
}

TEST_F(FriendLoginTest, TheNetworkIsProbedAgainOnlyWhenForcedOrAfterTenMinutes) {
    NetworkStatus& network = *NetworkStatus::GetInstance();
    // Earlier probes may have been made, so the count is compared with this start value and not
    // with a fixed number.
    const int32_t probes = network.GetProbeCount();
    reachable = false;
    EXPECT_TRUE(network.IsReachable(false)) << "the last answer holds";
    // Update takes the milliseconds that have passed. One short of the interval keeps the old
    // answer; the single millisecond after it completes the interval, and the next question probes
    // again.
    network.Update(NetworkStatus::kReprobeIntervalMs - 1);
    EXPECT_TRUE(network.IsReachable(false));
    network.Update(1);
    EXPECT_FALSE(network.IsReachable(false));
    EXPECT_EQ(network.GetProbeCount(), probes + 1);
    reachable = true;
    EXPECT_TRUE(network.IsReachable(true));
}

TEST_F(FriendLoginTest, TheOwnEntrysSyncEndsTheStartupOverlayWhateverTheOutcome) {
    struct Outcome {
        const char* name;
        bool busyLeaderboard;
        bool up;
        bool answered;
    };
    const Outcome outcomes[] = {{"answered", false, true, true},
                                {"failed", false, true, false},
                                {"unreachable", false, false, false},
                                {"busy", true, true, false}};
    for (const Outcome& outcome : outcomes) {
        leaderboard_.up = outcome.up;
        // A request that is already open keeps the leaderboard occupied, so the sync can't start
        // its own and has to end the overlay without an answer.
        if (outcome.busyLeaderboard)
            LeaderboardRequest::Start("twlive:x", false, true, nullptr, nullptr, nullptr);
        friends().GetBusyIndicator().Begin();
        SetStartupScoreSync(true);
        Frame();
        ASSERT_TRUE(friends().GetBusyIndicator().IsShown()) << outcome.name;
        SyncOwnLeaderboardEntry();
        // Only where the sync could start a request is there one to answer or to fail.
        if (!outcome.busyLeaderboard && outcome.up) {
            if (outcome.answered)
                LeaderboardRequest::Answer({"", 40, 0});
            else
                LeaderboardRequest::Fail();
        }
        Frame();
        EXPECT_FALSE(friends().GetBusyIndicator().IsShown()) << outcome.name;
        // Ends the request that the busy case opened, so that it can't reach into a later test;
        // with no request open it does nothing.
        LeaderboardRequest::Fail();
    }
    // The answered case runs first, so this also shows that the three cases without an answer left
    // the 40 hearts alone.
    EXPECT_EQ(game_->playerProfile->GetHearts(), 40) << "the answered entry's score";
}

TEST_F(FriendLoginTest, ACloudUploadThatIsNotSentEndsItsOwnBusyOverlayAndNoOther) {
    // The game's three stages report that nothing was sent.
    UploadSaveToCloudWithBusyIndicator();
    Frame();
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
    EXPECT_TRUE(leaderboard_.started.empty()) << "the chain ended at its first stage";

    friends().GetBusyIndicator().Begin(); // a log-in's
    UploadSaveToCloud();
    Frame();
    EXPECT_TRUE(friends().GetBusyIndicator().IsShown()) << "a chain without an overlay ends none";
    // Begin and End are paired: the upload took nothing away, so the test has to end its own
    // share.
    friends().GetBusyIndicator().End();
    Frame();
}

TEST_F(FriendLoginTest, TheLeaderboardRefusesASecondRequestWithoutAnyCallback) {
    int calls = 0;
    auto count = [&calls](const LeaderboardEntry&) { ++calls; };
    // The same counter serves as both callbacks, so the refused second request would be noticed
    // whichever of them it ran.
    EXPECT_TRUE(LeaderboardRequest::Start("twlive:a", true, false, nullptr, count, count));
    EXPECT_FALSE(LeaderboardRequest::Start("twlive:b", true, true, nullptr, count, count));
    EXPECT_EQ(leaderboard_.started, std::vector<std::string>{"update twlive:a"});
    // The answer names another user and still reaches the callback: it goes to the open request
    // and isn't matched by key.
    LeaderboardRequest::Answer({"twlive:other", 3, 1});
    EXPECT_EQ(calls, 1);
    LeaderboardRequest::Answer({"", 3, 1});
    LeaderboardRequest::Fail();
    EXPECT_EQ(calls, 1) << "nothing runs without a request";
}

TEST_F(FriendLoginTest, AStoryGoesToEachLoggedInNetworkAndOnlyTheFirstShareCounts) {
    friends().PostStory(FriendManager::kMonsterLevelUpStory, "Grown!");
    EXPECT_TRUE(logins_.stories.empty()) << "logged in nowhere";
    // 12 is 4 | 8, Facebook and Twitter, so one story later makes two posts, each with its own
    // answer.
    friends().LogInProvider(12, FriendManager::kNetworksLogin, nullptr);
    game_->GetSocialConnection().FinishLogin(true, 12);
    Frame();
    friends().PostStory(FriendManager::kMonsterLevelUpStory, "");
    EXPECT_TRUE(logins_.stories.empty()) << "an empty text posts nothing";
    friends().PostStory(FriendManager::kMonsterLevelUpStory, "Grown!");
    EXPECT_EQ(logins_.stories, (std::vector<std::string>{"4 1 Grown!", "8 1 Grown!"}));
    Frame();
    EXPECT_TRUE(friends().GetBusyIndicator().IsShown());
    game_->GetSocialConnection().FinishStory(false);
    game_->GetSocialConnection().FinishStory(true);
    Frame();
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown()) << "a failed post ends its share of the overlay too";
    friends().PostStory(FriendManager::kAchievementStory, "Again");
    game_->GetSocialConnection().FinishStory(true);
    game_->GetSocialConnection().FinishStory(true);
    Frame();
    // Three posts succeed in all, one of the first story and two of the second, yet the
    // requirement is counted once.
    EXPECT_EQ(log_, std::vector<std::string>{"requirement 75"});

    reachable = false;
    NetworkStatus::GetInstance()->IsReachable(true);
    friends().PostStory(FriendManager::kPlayerLevelUpStory, "Up");
    EXPECT_EQ(errorTexts, std::vector<uint32_t>{0x100B2});
}

// The connection answers on a later frame; a manager destroyed by then neither counts its first share
// nor records a follow.
TEST_F(FriendLoginTest, AnswersThatArriveAfterTheirManagerIsGoneChangeNothing) {
    auto gone = std::make_unique<FriendManager>(game_->socialConnection);
    gone->LogInProvider(12, FriendManager::kNetworksLogin, nullptr);
    game_->GetSocialConnection().FinishLogin(true, 12);
    // Frame would update the game's own manager, so this one has to be updated directly to receive
    // its log-in.
    gone->Update();
    gone->PostStory(FriendManager::kMonsterLevelUpStory, "Grown!");
    gone->CheckMakerPageFollow(kTwitterProviderBit, "me");
    // Two stories and one follow check must be open before the manager goes; otherwise the answers
    // below would have nothing to reach and the test would prove nothing.
    ASSERT_EQ(logins_.stories.size(), 2u);
    ASSERT_EQ(logins_.pages.size(), 1u);
    gone.reset();
    for (size_t story = 0; story < logins_.stories.size(); ++story)
        game_->GetSocialConnection().FinishStory(true);
    game_->GetSocialConnection().FinishFollowCheck(true);
    Frame();
    EXPECT_TRUE(log_.empty()) << "a first share counted for a manager that is gone";
    EXPECT_FALSE(friends().IsFollowRewarded(kTwitterProviderBit));
}

TEST_F(FriendLoginTest, UserKeysLowerTheCommunityIdsOnly) {
    EXPECT_EQ(MakeUserKey(2, "AnnLee"), "twlive:annlee");
    EXPECT_EQ(MakeUserKey(4, "AbC"), "facebook:AbC");
    // The name is stored as given and lowered when the key is made, so the own key matches one
    // made by MakeUserKey.
    friends().SetUserName(2, "Me");
    EXPECT_EQ(GetOwnUserKey(), "twlive:me");
}

} // namespace
