/*
 * Runs the Game Center network against a scripted GameKit. A test fills script_, hands it over
 * with scriptGameKit after each change and drives the facade. Completions come on another thread
 * and merely post to the run loop, so a request moves on in the main thread's turn. With
 * holdCompletions set they pile up until deliverGameKitCompletions releases them, which lets a
 * test choose when and in what order they arrive.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/GameCenter/GameCenterTWSocialLib.h"
#include "platform/gamekit/GameKit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using socialtest::SocialTest;

class GameCenterTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        script_.local = {"G:1", "Ann", false};
        // Deliberately out of sorted order, so that a list sorted on the way can be told from one
        // in GameKit's order. G:4 is a friend without a record among the players below.
        script_.friendIds = {"G:3", "G:2", "G:4"};
        // The last value of a player is what user data reports as isFriend.
        script_.players = {{"G:2", "Bo", true}, {"G:3", "Cy", false}};
    }
    // A facade with Game Center initialised under the script; the authentication started at creation
    // has run.
    ClientSNSInterface& Start() {
        // The script has to be in place before the facade is built, since that already starts an
        // authentication.
        platform::scriptGameKit(script_);
        return FacadeWith({"GameCenter"});
    }
    void SignIn() {
        // Clears an error scripted earlier as well, so signing in works whatever the test set up
        // before.
        script_.authenticates = true;
        script_.authenticationError.reset();
        platform::scriptGameKit(script_);
        platform::GameKitLocalPlayer::localPlayer().authenticateWithCompletionHandler(nullptr);
        platform::scriptGameKit(script_);
    }
    SNSRequestState& Current() { return *Facade().getCurrentRequest(); }

    platform::GameKitScript script_;
};

TEST_F(GameCenterTest, CompletionsFromAWorkerThreadActOnlyInTheRunLoopsTurn) {
    ClientSNSInterface& facade = Start();
    SignIn();
    // Set after SignIn(), so the sign-in's own completion is not held and the log-in's is the
    // single one counted below.
    script_.holdCompletions = true;
    platform::scriptGameKit(script_);
    facade.login(CLIENT_SNS_GAME_CENTER, true);
    EXPECT_FALSE(facade.update());
    ASSERT_EQ(platform::heldGameKitCompletions(), 1u);
    platform::deliverGameKitCompletions(); // on a worker thread, which only posts to the run loop
    // The completion has been released, yet the request must stand still until the run loop has
    // its turn; state changes belong to the main thread.
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_RUNNING);
    EXPECT_FALSE(facade.update());
    RunMainThread();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_TRUE(facade.update());
}

TEST_F(GameCenterTest, TheGameKitStandInAnswersOnAnotherThread) {
    std::atomic<bool> otherThread{false};
    const std::thread::id caller = std::this_thread::get_id();
    // The flag is read right after the call, so this also relies on the completion having run by
    // the time the call returns.
    platform::loadPlayersForIdentifiers(
        {"G:2"}, [&](const auto&, const auto&) { otherThread = std::this_thread::get_id() != caller; });
    EXPECT_TRUE(otherThread);
}

TEST_F(GameCenterTest, ALogInErrorLeavingThePlayerOutFailsWithTheBridgesText) {
    script_.authenticationError = platform::GameKitError{"The user cancelled", {{"error_msg", "code 2"}}};
    ClientSNSInterface& facade = Start();
    // Capturing starts after the authentication at creation, which meets the same scripted error,
    // so the line checked below stems from the log-in request.
    testsupport::LogCapture capture;
    facade.login(CLIENT_SNS_GAME_CENTER, true);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    // The request gets the bridge's fixed text, while GameKit's own description goes to standard
    // error.
    EXPECT_EQ(facade.retrieveResultString(),
              "GameCenterTWSocialLib:onAuthenticateHandler: ERROR: Player wasn't authenticated!");
    EXPECT_TRUE(capture.contains(twf::kStandardError,
                                 "GameCenterTWSocialLib.onAuthenticateHandler:ERROR: The user cancelled\n"));
}

TEST_F(GameCenterTest, ALogInErrorWithThePlayerSignedInEndsDone) {
    ClientSNSInterface& facade = Start();
    // Changed after Start(): the authentication at creation left the player out, and the log-in
    // now signs the player in while reporting an error as well. Being signed in decides the
    // outcome, not the error.
    script_.authenticates = true;
    script_.authenticationError = platform::GameKitError{"Late", {}};
    platform::scriptGameKit(script_);
    facade.login(CLIENT_SNS_GAME_CENTER, true);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
}

TEST_F(GameCenterTest, IdAndAliasNeedTheSignIn) {
    ClientSNSInterface& facade = Start();
    facade.getUid(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultString(), "GameCenterSNSWrapper ERROR: Player is not authenticated!\n");
    facade.removeCurrentRequest();
    SignIn();
    facade.getUid(CLIENT_SNS_GAME_CENTER);
    // Queued behind getUid(), so the id is the current result until that request is removed; then
    // the alias takes its turn.
    facade.getName(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultString(), "G:1");
    facade.removeCurrentRequest();
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultString(), "Ann");
}

TEST_F(GameCenterTest, PlatformFriendsAreEveryFriendInGameKitsOrder) {
    ClientSNSInterface& facade = Start();
    SignIn();
    testsupport::LogCapture capture;
    facade.getPlatformFriends(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    // G:4 is in the list although it has no player record, so the ids are passed on without being
    // looked up.
    EXPECT_EQ(facade.retrieveResultStringList(), (std::vector<std::string>{"G:3", "G:2", "G:4"}));
    EXPECT_TRUE(capture.contains(twf::kStandardError, "GameCenter friends (G:3, G:2, G:4)\n"));
}

TEST_F(GameCenterTest, AFriendLoadWithAnErrorAndNothingDeliveredFails) {
    script_.friendsArrive = false;
    script_.friendsError = platform::GameKitError{"Network down", {}};
    ClientSNSInterface& facade = Start();
    SignIn();
    facade.getPlatformFriends(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    // Here GameKit's description itself becomes the result, unlike a failed log-in, which answers
    // with the bridge's own text.
    EXPECT_EQ(facade.retrieveResultString(), "Network down");
}

TEST_F(GameCenterTest, UserDataHasThreeFieldsAndLeavesUnknownIdsOut) {
    ClientSNSInterface& facade = Start();
    facade.getUserData(CLIENT_SNS_GAME_CENTER, {"G:2", "G:3", "G:9"}, false); // no sign-in needed
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE);
    const std::map<std::string, SNSUserData> records = facade.retrieveResultUserDataMap();
    // Three ids were asked for and G:9 is not among the scripted players. It is left out without
    // failing the request.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.at("G:2").m_fields,
              (SNSUserData::Fields{{"id", "G:2"}, {"name", "Bo"}, {"isFriend", "true"}}));
    EXPECT_EQ(records.at("G:3").m_fields.at("isFriend"), "false");
    facade.removeCurrentRequest();
    facade.getUserNames(CLIENT_SNS_GAME_CENTER, {"G:3"});
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultStringMap(), (std::map<std::string, std::string>{{"G:3", "Cy"}}));
}

TEST_F(GameCenterTest, LatePlayersOfACancelledRequestLeaveTheNextOneAlone) {
    // Set before Start(), so the authentication at creation is held too. It has to be delivered
    // first, or it would count as a third held completion further down.
    script_.holdCompletions = true;
    ClientSNSInterface& facade = Start();
    platform::deliverGameKitCompletions(); // the authentication at creation
    RunMainThread();
    facade.getUserData(CLIENT_SNS_GAME_CENTER, {"G:2"}, false);
    EXPECT_FALSE(facade.update());
    facade.cancelAllRequests();
    facade.getUserData(CLIENT_SNS_GAME_CENTER, {"G:3"}, false);
    EXPECT_FALSE(facade.update());
    ASSERT_EQ(platform::heldGameKitCompletions(), 2u);
    // Releases one completion, the oldest, which belongs to the cancelled request; the one for G:3
    // stays held.
    platform::deliverGameKitCompletions(1); // the first request's players arrive late
    RunMainThread();
    EXPECT_FALSE(facade.update());
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_RUNNING);
    // G:2's record must not turn up here, since it was asked for by a request that is no longer
    // current.
    EXPECT_TRUE(Current().m_userDataResult.empty());
    platform::deliverGameKitCompletions(1);
    RunMainThread();
    ASSERT_TRUE(facade.update());
    const std::map<std::string, SNSUserData> records = facade.retrieveResultUserDataMap();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->first, "G:3");
    facade.removeCurrentRequest();
    EXPECT_FALSE(facade.update()); // the cancelled one ended and left unreported
    EXPECT_EQ(facade.getCurrentRequest(), nullptr);
}

TEST_F(GameCenterTest, RequestsGameCenterCannotServeAreRefused) {
    ClientSNSInterface& facade = Start();
    // No SignIn() comes first, and still the text speaks of missing support and not of
    // authentication.
    facade.getAvatar(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(facade.retrieveResultString(),
              "ERROR: CLIENT_SNS_GAME_CENTER does not support request or it hasn't "
              "been implemented yet: SNS_REQUEST_TYPE_AVATAR!\n");
}

} // namespace
