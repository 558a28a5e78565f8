// The graph answers read into their requests, without a network.
#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"
#include "online/tw_social_lib/SNSWrapperBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Hands back the request it was given, so a state can be checked in the same expression. The list
// of pictures that the reader returns is dropped here.
SNSRequestState& Read(SNSRequestState& request, const std::string& body) {
    readFacebookAnswer(request, body);
    return request;
}

TEST(FacebookAnswersTest, AFifteenDigitUidIsWrittenInPlainDigits) {
    SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing, SNS_REQUEST_TYPE_FRIENDS_IN_GAME,
                            SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
    // The first uid is too large for 32 bits, and the second is written as a decimal number but
    // must come out without a fraction or an exponent. A negative uid becomes "0" and keeps its
    // place in the list.
    Read(request, R"([{"uid":123456789012345},{"uid":100000000000000.0},{"uid":-5}])");
    ASSERT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
    EXPECT_EQ(request.m_stringListResult,
              (std::vector<std::string>{"123456789012345", "100000000000000", "0"}));
}

TEST(FacebookAnswersTest, FriendsWithStatusFillUserRecords) {
    SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing,
                            SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS, SNS_REQUEST_DATA_TYPE_NONE,
                            SNS_REQUEST_STATE_RUNNING);
    // The records are keyed by the id, which is not repeated among the fields, and updated_time is
    // stored as imageChangeTimeStr. This kind fills the user records and leaves the string list
    // empty.
    Read(request, R"({"data":[{"id":"a","name":"Ann","updated_time":"t1"}]})");
    ASSERT_EQ(request.m_state, SNS_REQUEST_STATE_DONE);
    ASSERT_EQ(request.m_userDataResult.count("a"), 1u);
    EXPECT_EQ(request.m_userDataResult.at("a").m_fields,
              (SNSUserData::Fields{{"name", "Ann"}, {"imageChangeTimeStr", "t1"}}));
    EXPECT_TRUE(request.m_stringListResult.empty());
}

TEST(FacebookAnswersTest, KindsThatReadNothingAreDoneAndOthersAreLeftRunning) {
    SNSRequestState post(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing, SNS_REQUEST_TYPE_GAME_REQUEST,
                         SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
    // For this kind the body is not looked at, so even text that is not JSON ends in DONE.
    EXPECT_EQ(Read(post, "not even json").m_state, SNS_REQUEST_STATE_DONE);
    SNSRequestState login(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing, SNS_REQUEST_TYPE_LOGIN,
                          SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
    // A log-in stays RUNNING after its answer was read, so a caller must not take a read answer
    // for a finished request.
    EXPECT_EQ(Read(login, R"({"id":"1"})").m_state, SNS_REQUEST_STATE_RUNNING);
}

TEST(FacebookAnswersTest, AnAvatarWithoutAPictureTextFails) {
    // The three bodies have no picture at all, a picture that is an object and not a text, and
    // JSON that breaks off. Each ends in ERROR, so a request does not stay open on a bad answer.
    for (const char* body : {R"({"id":"1"})", R"({"picture":{"data":{"url":"x"}}})", R"({"picture":)"}) {
        SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing, SNS_REQUEST_TYPE_AVATAR,
                                SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
        EXPECT_EQ(Read(request, body).m_state, SNS_REQUEST_STATE_ERROR) << body;
    }
}

// Users nobody asked for are left out, and pictures are named, not fetched: the request waits for them.
TEST(FacebookAnswersTest, AUserDataAnswerKeepsTheRequestedUsersAndNamesTheirPictures) {
    SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::doNothing, SNS_REQUEST_TYPE_USER_DATA,
                            SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
    // User 2 is in the answer but not in this set, so no record is made for it.
    const std::set<std::string> requested = {"1", "3"};
    const std::vector<FacebookPicture> pictures =
        readFacebookAnswer(request,
                           R"({"1":{"id":"1","name":"A","picture":"https://p/1.png","updated_time":"t"},)"
                           R"("2":{"id":"2","name":"B","picture":"https://p/2.png","updated_time":"t"},)"
                           R"("3":{"id":"3","name":"C","picture":"https://p/3.gif","updated_time":"t"}})",
                           &requested);
    EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_RUNNING);
    // Users 1 and 3 both get a record, but one picture is named: the .png of user 1. The .gif of
    // user 3 is passed over without failing the request.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].userId, "1");
    EXPECT_EQ(pictures[0].address, "https://p/1.png");
    EXPECT_EQ(request.m_userDataResult.size(), 2u);
    EXPECT_EQ(request.m_userDataResult.count("2"), 0u);
}

} // namespace
