/*
 * Pins down the canned answers of the test network, whose handlers finish a request within the
 * call and need no server. Two tests go through the facade, which queues the request and finishes
 * it over its updates; the others build an SNSRequestState in the running state, hand it straight
 * to a wrapper and read the result fields and the final state.
 */
#include "SocialFixture.h"

#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using socialtest::SocialTest;

class TestNetworkTest : public SocialTest {
protected:
    // Parameters are written in order: the count, then the mode, then the id list. One of the ids,
    // "playing_a", is also a name the network can answer with, so a handler that used the list as
    // a filter would show up in the result.
    std::unique_ptr<SNSRequestState> FriendsRequest(int mode) {
        auto request = std::make_unique<SNSRequestState>(
            CLIENT_SNS_TEST, &SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS,
            SNS_REQUEST_DATA_TYPE_STRING_LIST, SNS_REQUEST_STATE_RUNNING);
        request->writeParamCount(2);
        request->writeIntParam(mode);
        request->writeStringListParam({"x", "playing_a"});
        return request;
    }
    TestSNSWrapper wrapper_;
};

TEST_F(TestNetworkTest, PlatformFriendsThroughTheFacadeAreAllFour) {
    ClientSNSInterface& facade = FacadeWith({"Test"});
    EXPECT_TRUE(facade.isSNSInitialized(CLIENT_SNS_TEST));
    facade.getPlatformFriends(CLIENT_SNS_TEST);
    // The request is not reported as finished by the first update, only by the second, even though
    // the handler itself finishes at once.
    EXPECT_FALSE(facade.update());
    ASSERT_TRUE(facade.update());
    EXPECT_EQ(facade.retrieveResultStringList(),
              (std::vector<std::string>{"all_a", "all_b", "all_c", "all_d"}));
}

TEST_F(TestNetworkTest, UserNamesThroughTheFacade) {
    ClientSNSInterface& facade = FacadeWith({"Test"});
    // An id of 300 characters shows that neither the key nor the name made from it is cut to a
    // fixed length.
    const std::string longId(300, '9');
    facade.getUserNames(CLIENT_SNS_TEST, {"42", longId});
    ASSERT_TRUE(UpdateUntilFinished());
    const std::map<std::string, std::string> names = facade.retrieveResultStringMap();
    EXPECT_EQ(names.at("42"), "name_42");
    EXPECT_EQ(names.at(longId), "name_" + longId);
}

TEST_F(TestNetworkTest, FriendsFollowTheModeWhateverIdsWereGiven) {
    // Modes 0 and 1 have prefixes of their own; 2 and the out-of-range 7 both give the "all_"
    // names, so an unknown mode falls back to everyone and is no error.
    const struct {
        int mode;
        const char* prefix;
    } cases[] = {{0, "playing_"}, {1, "not_playing_"}, {2, "all_"}, {7, "all_"}};
    for (const auto& c : cases) {
        const std::unique_ptr<SNSRequestState> made = FriendsRequest(c.mode);
        SNSRequestState& request = *made;
        wrapper_.getFriends(request);
        EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
        const std::string p = c.prefix;
        EXPECT_EQ(request.m_stringListResult, (std::vector<std::string>{p + "a", p + "b", p + "c", p + "d"}))
            << c.mode;
    }
}

TEST_F(TestNetworkTest, PlatformFriendsOfARequestWithoutArguments) {
    // No parameter count is written here, so the handler has to manage without reading any
    // parameter.
    SNSRequestState request(CLIENT_SNS_TEST, &SNSWrapperBase::getPlatformFriends,
                            SNS_REQUEST_TYPE_PLATFORM_FRIENDS, SNS_REQUEST_DATA_TYPE_STRING_LIST,
                            SNS_REQUEST_STATE_RUNNING);
    wrapper_.getPlatformFriends(request);
    EXPECT_EQ(request.m_stringListResult, (std::vector<std::string>{"all_a", "all_b", "all_c", "all_d"}));
}

TEST_F(TestNetworkTest, UserDataRecordsAreMadeFromTheIds) {
    SNSRequestState request(CLIENT_SNS_TEST, &SNSWrapperBase::getUserData, SNS_REQUEST_TYPE_USER_DATA,
                            SNS_REQUEST_DATA_TYPE_USER_DATA, SNS_REQUEST_STATE_RUNNING);
    request.writeParamCount(1);
    request.writeStringListParam({"x", "y"});
    wrapper_.getUserData(request);
    ASSERT_EQ(request.m_userDataResult.size(), 2u);
    // Each field value is the id, an underscore and the field's name, so "x" has the first name
    // "x_first_name".
    EXPECT_EQ(request.m_userDataResult.at("x").m_fields.at("first_name"), "x_first_name");
    EXPECT_EQ(request.m_userDataResult.at("y").m_fields.at("birthday"), "y_birthday");
    EXPECT_EQ(request.m_userDataResult.at("y").m_fields.size(), 5u);

    // An empty id list is a valid request: it ends as done with no records, not as an error.
    SNSRequestState none(CLIENT_SNS_TEST, &SNSWrapperBase::getUserData, SNS_REQUEST_TYPE_USER_DATA,
                         SNS_REQUEST_DATA_TYPE_USER_DATA, SNS_REQUEST_STATE_RUNNING);
    none.writeParamCount(1);
    none.writeStringListParam({});
    wrapper_.getUserData(none);
    EXPECT_TRUE(none.m_userDataResult.empty());
    EXPECT_EQ(none.m_state, SNS_REQUEST_STATE_DONE);
}

TEST_F(TestNetworkTest, FixedTextAnswers) {
    const struct {
        SNSRequestHandler handler;
        const char* text;
    } cases[] = {{&SNSWrapperBase::getUid, "TesterMan"},
                 {&SNSWrapperBase::getName, "TesterMan"},
                 {&SNSWrapperBase::getAvatar, "TesterMan.png"},
                 {&SNSWrapperBase::getAppId, "TestAppID"}};
    for (const auto& c : cases) {
        // The same request type is used for all four handlers, so the answer has to follow from
        // the handler called and not from the type.
        SNSRequestState request(CLIENT_SNS_TEST, c.handler, SNS_REQUEST_TYPE_NAME,
                                SNS_REQUEST_DATA_TYPE_STRING, SNS_REQUEST_STATE_RUNNING);
        (wrapper_.*c.handler)(request);
        EXPECT_EQ(request.m_stringResult, c.text);
        // The avatar answer is a file name in the string result; no image bytes are put in the
        // stream.
        EXPECT_EQ(request.m_streamResult.getSize(), 0u);
        EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
    }
    EXPECT_TRUE(wrapper_.isLoggedIn());
    SNSRequestState password(CLIENT_SNS_TEST, &SNSWrapperBase::retrievePassword,
                             SNS_REQUEST_TYPE_RETREIVE_PASSWORD, SNS_REQUEST_DATA_TYPE_NONE,
                             SNS_REQUEST_STATE_RUNNING);
    wrapper_.retrievePassword(password);
    // Retrieving a password is the one call in this test that ends in an error.
    EXPECT_EQ(password.m_state, SNS_REQUEST_STATE_ERROR);
}

} // namespace
