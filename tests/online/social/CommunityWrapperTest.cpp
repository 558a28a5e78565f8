// The community wrapper's own checks and refusals, on an adapter that was never configured.
#include "SocialFixture.h"

#include "online/tw_social_lib/src/TWLive/TWLiveSNSWrapper.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The line break at the end belongs to the text, since the tests compare it whole.
constexpr char kNotConfigured[] = "TWLiveSNSWrapper ERROR: Server wasn't ever configed successfully!\n";

// The tests call the wrapper's methods directly with requests made by hand, so a result is there
// as soon as the call returns, with no queue, update or server in between.
class CommunityWrapperTest : public ::testing::Test {
protected:
    // The wrapper works on shared singletons. Releasing them after each test keeps the adapter
    // unconfigured and without a user name for the next one.
    ~CommunityWrapperTest() override {
        socialLib::CSingleton<TWLiveTWSocialLib>::releaseInstance();
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
    }
    // The operation stored in the request is doNothing, because the tests choose the wrapper's
    // method themselves. The request starts as RUNNING, so a later DONE or ERROR was set by the
    // method under test.
    std::unique_ptr<SNSRequestState> Request(SNSRequestTypeEnum type) {
        return std::make_unique<SNSRequestState>(CLIENT_SNS_TWLIVE, &SNSWrapperBase::doNothing, type,
                                                 SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
    }
    std::unique_ptr<SNSRequestState> Message(const std::vector<std::string>& recipients) {
        auto request = Request(SNS_REQUEST_TYPE_SEND_MESSAGE);
        // The count comes first and the five parameters follow by position: text, recipients,
        // title, a flag and a number. The recipients are what the tests vary.
        request->writeParamCount(5);
        request->writeStringParam("hello");
        request->writeStringListParam(recipients);
        request->writeStringParam("title");
        request->writeBoolParam(false);
        request->writeIntParam(1);
        return request;
    }

    TWLiveSNSWrapper wrapper_;
};

TEST_F(CommunityWrapperTest, EveryConfiguredCheckFailsBeforeTheConfiguration) {
    using Operation = void (TWLiveSNSWrapper::*)(SNSRequestState&);
    // A pointer to member function lets one loop call every operation on the same wrapper.
    struct Case {
        const char* name;
        Operation operation;
        SNSRequestTypeEnum type;
    };
    const Case cases[] = {
        {"uid", &TWLiveSNSWrapper::getUid, SNS_REQUEST_TYPE_UID},
        {"friends", &TWLiveSNSWrapper::getFriends, SNS_REQUEST_TYPE_FRIENDS},
        {"avatar", &TWLiveSNSWrapper::getAvatar, SNS_REQUEST_TYPE_AVATAR},
        {"user info", &TWLiveSNSWrapper::getUserInfo, SNS_REQUEST_TYPE_USER_INFO},
        {"login", &TWLiveSNSWrapper::login, SNS_REQUEST_TYPE_LOGIN},
        {"logout", &TWLiveSNSWrapper::logout, SNS_REQUEST_TYPE_LOGOUT},
        {"password", &TWLiveSNSWrapper::retrievePassword, SNS_REQUEST_TYPE_RETREIVE_PASSWORD},
        {"rank", &TWLiveSNSWrapper::getUserLeaderboardRank, SNS_REQUEST_TYPE_USER_LEADERBOARD},
    };
    for (const Case& c : cases) {
        // These requests carry no parameters, although some of the operations take them, so the
        // configuration has to be checked before any parameter is needed.
        auto request = Request(c.type);
        (wrapper_.*c.operation)(*request);
        EXPECT_EQ(request->m_state, SNS_REQUEST_STATE_ERROR) << c.name;
        EXPECT_EQ(request->m_stringResult, kNotConfigured) << c.name;
    }
}

TEST_F(CommunityWrapperTest, AMessageToOtherThanOneRecipientFailsEvenUnconfigured) {
    // Both no recipient and two recipients are refused with the same text. It is not the one about
    // the configuration, which shows that the recipients are counted first.
    for (const std::vector<std::string>& recipients :
         {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        auto request = Message(recipients);
        wrapper_.sendMessageTo(*request);
        EXPECT_EQ(
            request->m_stringResult,
            "TWLiveSNSWrapper ERROR: TWLive sendMessageTo only supports one user at a time, if you want "
            "multiple requests queue them yourself!\n");
    }
    // With exactly one recipient the count passes, and the call goes on to fail at the
    // configuration check.
    auto one = Message({"a"});
    wrapper_.sendMessageTo(*one);
    EXPECT_EQ(one->m_stringResult, kNotConfigured);
}

// The answer is built from the request alone: each id is mapped to itself and the request is done
// at once, even without a configuration. A caller gets no display names from this network.
TEST_F(CommunityWrapperTest, UserNamesAreTheIdsThemselves) {
    auto request = Request(SNS_REQUEST_TYPE_USER_NAMES);
    request->writeParamCount(1);
    request->writeStringListParam({"A", "B"});
    wrapper_.getUserNames(*request);
    EXPECT_EQ(request->m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_EQ(request->m_stringMapResult, (std::map<std::string, std::string>{{"A", "A"}, {"B", "B"}}));
}

// As with messages, the number of ids is checked before the configuration, so two ids give this
// text even on an unconfigured adapter.
TEST_F(CommunityWrapperTest, UserDataOfTwoIdsIsRefused) {
    auto request = Request(SNS_REQUEST_TYPE_USER_DATA);
    request->writeParamCount(1);
    request->writeStringListParam({"A", "B"});
    wrapper_.getUserData(*request);
    EXPECT_EQ(
        request->m_stringResult,
        "TWLiveSNSWrapper ERROR: TWLive getUserData only supports one user at a time, if you want multiple "
        "requests queue them yourself!\n");
}

TEST_F(CommunityWrapperTest, ALeaderboardIdThatIsNoNumberIsRefused) {
    struct Case {
        const char* id;
        const char* text;
    };
    // Leaderboard kinds have no name in the table.
    for (const Case& c :
         {Case{"abc", "ERROR: CLIENT_SNS_TWLIVE SNS parameter conversion from string to Int failed "
                      "for request : !\n"},
          Case{"0", kNotConfigured}}) {
        auto request = Request(SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE);
        request->writeParamCount(2);
        request->writeStringParam(c.id);
        request->writeIntParam(10);
        wrapper_.postLeaderboardScore(*request);
        EXPECT_EQ(request->m_stringResult, c.text) << c.id;
    }
}

// An operation the wrapper does not offer ends in an error at once, whatever the configuration.
// Unlike the leaderboard kinds, this one has a name in the table, and the text shows it.
TEST_F(CommunityWrapperTest, WhatTheNetworkCannotDoIsRefusedByName) {
    auto request = Request(SNS_REQUEST_TYPE_LIKE);
    wrapper_.like(*request);
    EXPECT_EQ(request->m_stringResult, "ERROR: CLIENT_SNS_TWLIVE does not support request or it hasn't been "
                                       "implemented yet: SNS_REQUEST_TYPE_LIKE!\n");
}

TEST_F(CommunityWrapperTest, CredentialsKeepTheirFirstFifteenCharacters) {
    TWLiveTWSocialLib& adapter = *socialLib::CSingleton<TWLiveTWSocialLib>::getInstance();
    // This name has exactly 15 characters and is kept whole, so the limit itself is still allowed.
    adapter.setUserName("fifteen-letters");
    EXPECT_STREQ(adapter.getLiveUserName(), "fifteen-letters");
    // Of these 20 characters the first 15 stay, up to and including the second hyphen, and nothing
    // is left of the earlier name. The cut is silent, so a caller has to read the name back to
    // notice it.
    adapter.setUserName("twenty-letters-long!");
    EXPECT_STREQ(adapter.getLiveUserName(), "twenty-letters-");
}

} // namespace
