/*
 * Follows requests through the facade's queue, from the call that adds one to its removal. One
 * update starts the request at the front and returns false; a later update returns true once it
 * has ended, and the caller then reads the result and removes it. Requests refused on entry are
 * queued already failed, so they are reported without reaching a network. Wrappers that log their
 * calls and hold requests open let the tests check order, duplicates and cancelling. URL handling,
 * resuming and the clock work outside the queue.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using socialtest::SocialTest;

// A network whose name and friends requests wait for the test to end them; it records the order in
// which requests reach it, and what happens outside requests.
class HoldingNetwork : public TestSNSWrapper {
public:
    // The log is kept by reference, so several networks write into one list and their relative
    // order can be compared. The vector has to outlive the wrapper.
    HoldingNetwork(std::vector<std::string>& log, std::string name, bool urlAnswer = false)
        : log_(log), name_(std::move(name)), urlAnswer_(urlAnswer) {}
    // Neither this nor sendMessageTo ends the request, which therefore stays running until the
    // test calls succeed on it.
    void getName(SNSRequestState&) override { log_.push_back(name_ + " name"); }
    void sendMessageTo(SNSRequestState&) override { log_.push_back(name_ + " message"); }
    // Reads the arguments of a friends request from whatever request it is given.
    void logout(SNSRequestState& request) override { getFriends(request); }
    void onResume() override { log_.push_back(name_ + " resumed"); }
    bool handleOpenUrl(const std::string& url) override {
        log_.push_back(name_ + " " + url);
        return urlAnswer_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool urlAnswer_;
};

class SocialFacadeTest : public SocialTest {
protected:
    // The reference is taken before the pointer is moved into the facade, which owns the wrapper
    // from then on. Without setSNSInitialized, requests to the network would be refused as never
    // initialized.
    HoldingNetwork& Install(int network, const std::string& name, bool urlAnswer = false) {
        auto wrapper = std::make_unique<HoldingNetwork>(log_, name, urlAnswer);
        HoldingNetwork& installed = *wrapper;
        Facade().installWrapper(network, std::move(wrapper));
        Facade().setSNSInitialized(network);
        return installed;
    }
    // Ends the current request with success and removes it.
    void FinishCurrent() {
        // The order matters: succeed ends the request, update reports it, and then it can be
        // removed. A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_NE(Facade().getCurrentRequest(), nullptr);
        Facade().getCurrentRequest()->succeed();
        ASSERT_TRUE(Facade().update());
        ASSERT_TRUE(Facade().removeCurrentRequest());
    }
    std::vector<std::string> log_;
};

TEST_F(SocialFacadeTest, TheFacadeIsMadeOnceOnFirstUse) {
    ClientSNSInterface* facade = &Facade();
    EXPECT_EQ(&Facade(), facade);
    EXPECT_FALSE(facade->isSNSSupported(CLIENT_SNS_FACEBOOK));
}

TEST_F(SocialFacadeTest, AnEmptyQueueReportsNothingAndReadsEmpty) {
    ClientSNSInterface& facade = Facade();
    // With no current request, each getter must give an empty value instead of reaching through a
    // null pointer. Asking for the NONE network and NONE type does not match an empty queue
    // either.
    EXPECT_FALSE(facade.update());
    EXPECT_EQ(facade.getCurrentRequest(), nullptr);
    EXPECT_FALSE(facade.isCurrentRequest(CLIENT_SNS_NONE, SNS_REQUEST_TYPE_NONE));
    EXPECT_FALSE(facade.getCurrentRequestBoolResult());
    EXPECT_EQ(facade.retrieveResultString(), "");
    EXPECT_TRUE(facade.retrieveResultStringList().empty());
    EXPECT_TRUE(facade.retrieveResultStringMap().empty());
    EXPECT_TRUE(facade.retrieveResultUserDataMap().empty());
    EXPECT_EQ(facade.retrieveResultStream().getSize(), 0u);
    EXPECT_FALSE(facade.isObjectLiked(CLIENT_SNS_FACEBOOK, "page"));
    EXPECT_FALSE(facade.removeCurrentRequest());
}

TEST_F(SocialFacadeTest, AUrlForANetworkWithoutWrapperAnswersNo) {
    EXPECT_FALSE(Facade().handleOpenUrl(CLIENT_SNS_FACEBOOK, "fb1://authorize"));
    Install(CLIENT_SNS_TWITTER, "twitter", true);
    // Another network now has a wrapper that would answer yes, but the URL must not be passed on
    // to it. The log confirms that it saw just its own URL.
    EXPECT_FALSE(Facade().handleOpenUrl(CLIENT_SNS_FACEBOOK, "fb1://authorize"));
    EXPECT_TRUE(Facade().handleOpenUrl(CLIENT_SNS_TWITTER, "tw://callback"));
    // An id outside the range is answered with false as well.
    EXPECT_FALSE(Facade().handleOpenUrl(-1, "x:y"));
    EXPECT_EQ(log_, std::vector<std::string>{"twitter tw://callback"});
}

TEST_F(SocialFacadeTest, ResumingTellsEverySupportedNetworkInIdOrder) {
    // Installed in the reverse of the expected order, so the log shows that the ids decide and not
    // the order of installation.
    Install(CLIENT_SNS_TWITTER, "twitter");
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Facade().onResume();
    EXPECT_EQ(log_, (std::vector<std::string>{"facebook resumed", "twitter resumed"}));
}

TEST_F(SocialFacadeTest, ASecondNameRequestIsRefusedAsADuplicate) {
    ClientSNSInterface& facade = FacadeWith({"GameCenter"});
    facade.getName(CLIENT_SNS_GAME_CENTER);
    // The second call is not dropped: it becomes a failed entry behind the first, so each call
    // gets a report of its own.
    facade.getName(CLIENT_SNS_GAME_CENTER);
    // Even a request that fails while being started is not reported by the update that starts it;
    // the next one does that.
    EXPECT_FALSE(facade.update()); // starts the first: not signed in, it fails at once
    ASSERT_TRUE(facade.update());
    EXPECT_EQ(facade.retrieveResultString(), "GameCenterSNSWrapper ERROR: Player is not authenticated!\n");
    ASSERT_TRUE(facade.removeCurrentRequest());
    ASSERT_TRUE(facade.update());
    const SNSRequestState* duplicate = facade.getCurrentRequest();
    EXPECT_EQ(duplicate->m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(duplicate->m_requestType, SNS_REQUEST_TYPE_NAME);
    EXPECT_EQ(facade.retrieveResultString(),
              "ERROR: Duplicate request SNS_REQUEST_TYPE_NAME for SNS CLIENT_SNS_GAME_CENTER!\n");
}

TEST_F(SocialFacadeTest, UserDataRequestsAreNeverDuplicates) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Facade().getUserData(CLIENT_SNS_FACEBOOK, {"1"}, false);
    Facade().getUserData(CLIENT_SNS_FACEBOOK, {"2"}, false);
    int finished = 0;
    // Two requests that are answered at once need four turns, one to start and one to report each.
    // Six leave some room, and the bound keeps a stuck queue from looping forever.
    for (int turn = 0; turn < 6; ++turn)
        if (Facade().update()) {
            EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_DONE);
            Facade().removeCurrentRequest();
            ++finished;
        }
    EXPECT_EQ(finished, 2);
}

TEST_F(SocialFacadeTest, AnUninitialisedNetworkIsRefused) {
    // The network is listed in the config but not initialized, which is a refusal of its own. Test
    // has an empty name, hence the two spaces in the message.
    WriteConfig(socialtest::iphoneConfig({"Test"}));
    Facade().getUid(CLIENT_SNS_TEST);
    ASSERT_TRUE(Facade().update());
    EXPECT_EQ(Facade().retrieveResultString(),
              "ERROR: SNS  was never initialized using initSNS() or initialization failed function!\n");
}

TEST_F(SocialFacadeTest, AMessageGoesRightAfterTheRunningRequestAheadOfPendingOnes) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Install(CLIENT_SNS_TWITTER, "twitter");
    Install(CLIENT_SNS_TWLIVE, "community");
    Facade().getName(CLIENT_SNS_TWLIVE);
    EXPECT_FALSE(Facade().update()); // running, held by its network
    Facade().getName(CLIENT_SNS_FACEBOOK);
    Facade().getName(CLIENT_SNS_TWITTER);
    // The queue holds the running community name, then the facebook and twitter names. The message
    // is inserted at position 1, behind the running request and ahead of both pending ones.
    Facade().sendMessageTo(CLIENT_SNS_TWLIVE, "hi", {"a"}, "s", true, 0);
    // Each round ends the current request and lets the next update start the one behind it, so the
    // log lists the networks in queue order.
    FinishCurrent();
    EXPECT_FALSE(Facade().update());
    FinishCurrent();
    EXPECT_FALSE(Facade().update());
    FinishCurrent();
    EXPECT_FALSE(Facade().update());
    EXPECT_EQ(log_, (std::vector<std::string>{"community name", "community message", "facebook name",
                                              "twitter name"}));
}

TEST_F(SocialFacadeTest, UserDataForMoreThanAHundredIdsIsQueuedFailed) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    // Tests both sides of the limit: 100 ids are accepted and stay pending, while the 101st makes
    // the request fail on entry.
    std::vector<std::string> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(std::to_string(i));
    Facade().getUserData(CLIENT_SNS_FACEBOOK, ids, false);
    EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_PENDING);
    // Empties the queue, so that the current request afterwards is the one with 101 ids.
    Facade().cancelAllRequests();
    ids.push_back("100");
    Facade().getUserData(CLIENT_SNS_FACEBOOK, ids, false);
    ASSERT_TRUE(Facade().update());
    // A failed request carries a text, so its data type is STRING and not the one for user data.
    EXPECT_EQ(Facade().getCurrentRequest()->m_dataType, SNS_REQUEST_DATA_TYPE_STRING);
    EXPECT_EQ(
        Facade().retrieveResultString(),
        "ClientSNSInterface ERROR: Because getUserData returns raw image data it is currently capped to 100 "
        "requests at a time, consider splitting the number of friends data you load at a time into smaller "
        "sizes! If you only want Usernames then use getUserNames instead which isn't capped.");
}

TEST_F(SocialFacadeTest, CancellingDeletesAllButTheRunningRequestWhichLeavesUnreported) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Install(CLIENT_SNS_TWITTER, "twitter");
    Facade().getName(CLIENT_SNS_FACEBOOK);
    EXPECT_FALSE(Facade().update());
    SNSRequestState* running = Facade().getCurrentRequest();
    // The id is copied while the request exists. After the last update the pointer may no longer
    // be used, but the id can still be looked up.
    const uint64_t runningId = running->m_requestId;
    Facade().getName(CLIENT_SNS_TWITTER);
    Facade().getUid(CLIENT_SNS_TWITTER);
    Facade().getAvatar(CLIENT_SNS_TWITTER);
    // Capturing has to begin before the cancel call, whose output it collects.
    testsupport::LogCapture capture;
    // Of four requests the three pending ones are deleted. The running one stays because its
    // network may still finish it through its pointer. It no longer counts as current, though
    // findRequest still finds it by id.
    Facade().cancelAllRequests();
    EXPECT_TRUE(capture.contains(twf::kStandardOutput,
                                 "ClientSNSInterface::cancelAllRequests: Looking for valid requests, "
                                 "m_snsRequestQueue size = 4!\n"));
    EXPECT_TRUE(capture.contains(twf::kStandardOutput,
                                 "ClientSNSInterface::cancelAllRequests: Number of requests deleted = 3!\n"));
    EXPECT_EQ(Facade().getCurrentRequest(), nullptr);
    ASSERT_EQ(Facade().findRequest(runningId), running); // still there, cancelled
    // The late success is taken in without a report: update returns false and removes the request.
    running->succeed();
    EXPECT_FALSE(Facade().update());
    EXPECT_EQ(Facade().findRequest(runningId), nullptr);
    EXPECT_FALSE(Facade().hasRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_NAME));
}

TEST_F(SocialFacadeTest, AWrapperReadingALogOutRequestFailsOnlyThatRequest) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    // HoldingNetwork answers a log-out by reading friends arguments, and the stream is empty. The
    // failed read must end this request with an error and not escape from update, so that the uid
    // request behind it still runs.
    Facade().logout(CLIENT_SNS_FACEBOOK);
    Facade().getUid(CLIENT_SNS_FACEBOOK);
    EXPECT_FALSE(Facade().update());
    ASSERT_TRUE(Facade().update());
    const SNSRequestState* logout = Facade().getCurrentRequest();
    EXPECT_EQ(logout->m_requestType, SNS_REQUEST_TYPE_LOGOUT);
    EXPECT_EQ(logout->m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(logout->m_params.getSize(), 0u); // a log-out writes no arguments at all
    EXPECT_EQ(Facade().retrieveResultString(),
              "ERROR: CLIENT_SNS_FACEBOOK SNS could not read the arguments of "
              "request SNS_REQUEST_TYPE_LOGOUT: Reading out of range!\n");
    ASSERT_TRUE(Facade().removeCurrentRequest());
    EXPECT_FALSE(Facade().update());
    ASSERT_TRUE(Facade().update());
    EXPECT_EQ(Facade().getCurrentRequest()->m_state, SNS_REQUEST_STATE_DONE);
    // The uid handler is not overridden here, so this name comes from TestSNSWrapper.
    EXPECT_EQ(Facade().retrieveResultString(), "TesterMan");
}

TEST_F(SocialFacadeTest, ANameRequestCarriesTheCountZeroAndEmptyResults) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Facade().getName(CLIENT_SNS_FACEBOOK);
    SNSRequestState* request = Facade().getCurrentRequest();
    // Four bytes are the count 0 alone. A log-out differs in that it leaves the stream empty, so
    // reading its count fails.
    EXPECT_EQ(request->m_params.getSize(), 4u);
    EXPECT_EQ(request->readParamCount(), 0);
    // The data type is already set while the request is pending, before a result exists.
    EXPECT_EQ(request->m_dataType, SNS_REQUEST_DATA_TYPE_STRING);
    EXPECT_EQ(request->m_state, SNS_REQUEST_STATE_PENDING);
    EXPECT_TRUE(request->m_stringResult.empty() && request->m_stringListResult.empty());
}

TEST_F(SocialFacadeTest, LikedObjectsAreReadByNetwork) {
    Install(CLIENT_SNS_FACEBOOK, "facebook");
    Facade().likeObject(CLIENT_SNS_FACEBOOK, "first", "second");
    SNSRequestState* request = Facade().getCurrentRequest();
    EXPECT_EQ(request->readParamCount(), 1);
    // Called for its effect: it moves past the 4-byte tag to the string.
    request->readParamType();
    EXPECT_EQ(request->readStringParam(), "me");
    EXPECT_FALSE(Facade().isObjectLiked(CLIENT_SNS_FACEBOOK, "page"));
    // What counts as liked depends on the network asked about. Facebook looks for the object in
    // the string list, and Twitter takes the bool result whatever the object is called, so it says
    // no until the flag is set. Game Center says no even with both in place.
    request->m_stringListResult = {"other", "page"};
    EXPECT_TRUE(Facade().isObjectLiked(CLIENT_SNS_FACEBOOK, "page"));
    EXPECT_FALSE(Facade().isObjectLiked(CLIENT_SNS_TWITTER, "page"));
    request->m_boolResult = true;
    EXPECT_TRUE(Facade().isObjectLiked(CLIENT_SNS_TWITTER, "anything"));
    EXPECT_FALSE(Facade().isObjectLiked(CLIENT_SNS_GAME_CENTER, "page"));
}

TEST_F(SocialFacadeTest, TheClockIsMillisecondsOfTheWallClock) {
    // The second field counts microseconds: 1700000000 * 1000 + 999999 / 1000 = 1700000000999. The
    // rest is cut off; rounding would give the next full second.
    ClientSNSInterface::setWallClock([] { return ClientSNSInterface::WallTime{1700000000, 999999}; });
    EXPECT_EQ(ClientSNSInterface::currentTimeMillis(), 1700000000999);
    // Null brings back the real clock. The clock is set through a static function, so a fake one
    // left in place could reach later tests.
    ClientSNSInterface::setWallClock(nullptr);
    EXPECT_GT(ClientSNSInterface::currentTimeMillis(), 1700000000000);
}

} // namespace
