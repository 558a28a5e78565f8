/*
 * Pins down how a request stores its arguments, how it ends in failure and what a network wrapper
 * answers by default. Arguments are written into the byte stream m_params and read back in the
 * same order. Refusals and failed reads share one outcome: error state, string data type and a
 * message in m_stringResult. The wrapper tests hand requests to a class that overrides little, so
 * the base class answers. The remaining tests cover request ids, the name tables behind the
 * messages, and the user and leaderboard records.
 */
#include "online/tw_social_lib/SNSWrapperBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a pending request whose handler does nothing. The data type starts as NONE, so a test
// that later finds STRING knows the failure path set it.
SNSRequestState MakeRequest(ClientSNSEnum network, SNSRequestTypeEnum type) {
    return SNSRequestState(network, &SNSWrapperBase::doNothing, type, SNS_REQUEST_DATA_TYPE_NONE,
                           SNS_REQUEST_STATE_PENDING);
}

// Each write returns the bytes it added. The count is a bare 4-byte number. An argument starts
// with a 4-byte tag, a string has a 2-byte length, and a list has a 4-byte element count. So "a"
// takes 4+2+1 = 7 bytes, the list {"", "b"} takes 4+4+2+3 = 13 and the bool takes 4+1 = 5. With
// the count that makes 29 bytes, the length of the expected array.
TEST(SNSRequestStateTest, TaggedArgumentsHaveTheirExactBytesAndReadBack) {
    SNSRequestState request = MakeRequest(CLIENT_SNS_TEST, SNS_REQUEST_TYPE_FRIENDS);
    EXPECT_EQ(request.writeParamCount(3), 4u);
    EXPECT_EQ(request.writeStringParam("a"), 7u);
    EXPECT_EQ(request.writeStringListParam({"", "b"}), 13u);
    EXPECT_EQ(request.writeBoolParam(true), 5u);
    const std::vector<uint8_t> expected = {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
                                           0x61, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
                                           0x00, 0x01, 0x00, 0x62, 0x04, 0x00, 0x00, 0x00, 0x01};
    const CMemoryStream& params = request.m_params;
    EXPECT_EQ(std::vector<uint8_t>(params.getBuffer(), params.getBuffer() + params.getSize()), expected);

    // After one pass the read position stands at the end of the stream, so the second pass works
    // only because readParamCount goes back to the start.
    for (int pass = 0; pass < 2; ++pass) { // the count rewinds
        EXPECT_EQ(request.readParamCount(), 3);
        // The tag has to be taken off before the value, because the value readers begin just
        // behind it. Skipping readParamType would make the string reader take the tag's bytes for
        // a length.
        EXPECT_EQ(request.readParamType(), SNS_PARAM_TYPE_STRING);
        EXPECT_EQ(request.readStringParam(), "a");
        EXPECT_EQ(request.readParamType(), SNS_PARAM_TYPE_STRING_LIST);
        EXPECT_EQ(request.readStringListParam(), (std::vector<std::string>{"", "b"}));
        EXPECT_EQ(request.readParamType(), SNS_PARAM_TYPE_BOOL);
        EXPECT_TRUE(request.readBoolParam());
    }
}

TEST(SNSRequestStateTest, AnIntArgumentIsTagThreeAndFourLittleEndianBytes) {
    SNSRequestState request = MakeRequest(CLIENT_SNS_TEST, SNS_REQUEST_TYPE_FRIENDS);
    // Four tag bytes and four value bytes give 8. The lowest byte of 0x01020304 goes first, hence
    // 4, 3, 2, 1.
    EXPECT_EQ(request.writeIntParam(0x01020304), 8u);
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(std::vector<uint8_t>(request.m_params.getBuffer(), request.m_params.getBuffer() + 8), expected);
}

TEST(SNSRequestStateTest, ReadingAnEmptyArgumentStreamThrows) {
    SNSRequestState request = MakeRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_LOGOUT);
    // A bare read lets the exception out. readArguments runs the same read, turns the exception
    // into a false return and marks the request as failed, so a handler can simply stop when it
    // gets false.
    EXPECT_THROW(request.readParamCount(), COutOfRangeException);
    EXPECT_FALSE(request.readArguments([&] { request.readParamCount(); }));
    EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(request.m_dataType, SNS_REQUEST_DATA_TYPE_STRING);
    // Just a part of the text is compared, since the full message also names the network and the
    // request type.
    EXPECT_NE(request.m_stringResult.find("Reading out of range"), std::string::npos);
}

TEST(SNSRequestStateTest, EveryRequestHasAnIdOfItsOwn) {
    SNSRequestState first = MakeRequest(CLIENT_SNS_TEST, SNS_REQUEST_TYPE_UID);
    SNSRequestState second = MakeRequest(CLIENT_SNS_TEST, SNS_REQUEST_TYPE_UID);
    // Both requests have the same network and type, so the id is what tells them apart.
    EXPECT_NE(first.m_requestId, 0u);
    EXPECT_NE(first.m_requestId, second.m_requestId);
}

// The tables are indexed by enum value, so their sizes and the position of each text matter.
// Moving an entry would put a wrong name into the error messages. Values without a text hold an
// empty string, which the messages print as nothing.
TEST(SNSRequestStateTest, NameTablesHoldTheirTextsAndEmptyOnesElsewhere) {
    ASSERT_EQ(g_snsNames.size(), 9u);
    ASSERT_EQ(g_snsRequestTypeNames.size(), 34u);
    EXPECT_EQ(g_snsNames[CLIENT_SNS_GAME_CENTER], "CLIENT_SNS_GAME_CENTER");
    for (int empty : {0, 1, 2, 7, 8})
        EXPECT_EQ(g_snsNames[empty], "") << empty;
    EXPECT_EQ(g_snsRequestTypeNames[0], "Request Queue Empty");
    EXPECT_EQ(g_snsRequestTypeNames[19], "SNS_REQUEST_TYPE_RETREIVE_PASSWORD");
    EXPECT_EQ(g_snsRequestTypeNames[33], "SNS_REQUEST_TYPE_GAME_REQUEST");
    for (int empty : {5, 13, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32})
        EXPECT_EQ(g_snsRequestTypeNames[empty], "") << empty;
    // 99 lies far behind the 9 entries, so snsName has to check the range instead of indexing the
    // table directly.
    EXPECT_EQ(snsName(99), "");
}

// One refusal with the request it is given and the complete text expected from it. The refusals
// fit a plain function pointer, so no wrapper object is needed to call them.
struct RefusalCase {
    void (*refuse)(SNSRequestState&);
    ClientSNSEnum network;
    SNSRequestTypeEnum type;
    const char* message;
};

TEST(SNSRequestStateTest, RefusalsFailWithTheirMessage) {
    // Two rows use networks whose table entry is empty, which leaves two spaces after "ERROR:".
    // The isHtml row also has a request type without a text, so its message ends in ": !". These
    // gaps are part of the expected text.
    const RefusalCase cases[] = {
        {SNSWrapperBase::requestNotSupported, CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_LOGIN,
         "ERROR: CLIENT_SNS_FACEBOOK does not support request or it hasn't been implemented yet: "
         "SNS_REQUEST_TYPE_LOGIN!\n"},
        {SNSWrapperBase::requestNotSupported, CLIENT_SNS_EMAIL_PHONEBOOK, SNS_REQUEST_TYPE_UID,
         "ERROR:  does not support request or it hasn't been implemented yet: SNS_REQUEST_TYPE_UID!\n"},
        {SNSWrapperBase::requestNotLoggedIn, CLIENT_SNS_TWITTER, SNS_REQUEST_TYPE_NAME,
         "ERROR: User is not logged into CLIENT_SNS_TWITTER SNS so they can't make request : "
         "SNS_REQUEST_TYPE_NAME!\n"},
        {SNSWrapperBase::requestParamConversionFailed, CLIENT_SNS_TWLIVE, SNS_REQUEST_TYPE_USER_DATA,
         "ERROR: CLIENT_SNS_TWLIVE SNS parameter conversion from string to Int failed for request : "
         "SNS_REQUEST_TYPE_USER_DATA!\n"},
        {SNSWrapperBase::requestIsHtmlNotSupported, CLIENT_SNS_NUMBER_PHONEBOOK,
         SNS_REQUEST_TYPE_SEND_MESSAGE, "ERROR:  SNS doesn't support the isHtml flag for request: !\n"},
        {SNSWrapperBase::requestSNSUnavailable, CLIENT_SNS_GAME_CENTER, SNS_REQUEST_TYPE_NAME,
         "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in snsConfig.xml as being supported or Device/OS "
         "Firmware doesn't currently support it!\n"},
    };
    for (const RefusalCase& c : cases) {
        // A new request for each row keeps the state and text of one refusal from satisfying the
        // checks of the next.
        SNSRequestState request = MakeRequest(c.network, c.type);
        c.refuse(request);
        EXPECT_EQ(request.m_state, SNS_REQUEST_STATE_ERROR);
        EXPECT_EQ(request.m_dataType, SNS_REQUEST_DATA_TYPE_STRING);
        EXPECT_EQ(request.m_stringResult, c.message);
    }
}

// Only what every network must supply.
class BareNetwork : public SNSWrapperBase {
public:
    void init() override {}
    void getUid(SNSRequestState&) override {}
    void getFriends(SNSRequestState&) override {}
    void getUserData(SNSRequestState&) override {}
    void getUserNames(SNSRequestState&) override {}
    void like(SNSRequestState&) override {}
    void likeObject(SNSRequestState&) override {}
    void postMessageToWall(SNSRequestState&) override {}
    void login(SNSRequestState&) override {}
    void logout(SNSRequestState&) override {}
    void retrievePassword(SNSRequestState&) override {}
};

TEST(SNSWrapperBaseTest, DefaultsAnswerEmptySuccessOrRefuse) {
    BareNetwork network;
    // Pairs a handler, given as a pointer to member, with the state it should leave. The call
    // dispatches virtually, but BareNetwork overrides none of the listed handlers, so the base
    // class versions run.
    struct Case {
        SNSRequestHandler handler;
        SNSRequestStateEnum state;
    };
    // The first six are queries that a network may leave unanswered, and they end as an empty
    // success. The others refuse, so the caller gets an error text instead of a silent success.
    const std::vector<Case> cases = {
        {&SNSWrapperBase::getName, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::getAvatar, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::getAppId, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::getFriendsInGame, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::getPlatformFriends, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::hasPermission, SNS_REQUEST_STATE_DONE},
        {&SNSWrapperBase::getFriendsWithStatus, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::addFriend, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::getUserInfo, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::likeApplicationObject, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::postReviewApplication, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::postMessageToWallWithoutDialog, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::postMessageToFriendsWall, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::postMessageToFriendsWallWithoutDialog, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::sendGameRequestToFriends, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::sendMessageTo, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::gotAchievement, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::getLeaderboardRankings, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::postLeaderboardScore, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::getUserLeaderboardRank, SNS_REQUEST_STATE_ERROR},
        {&SNSWrapperBase::getUserLeaderboardScore, SNS_REQUEST_STATE_ERROR}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SNSRequestState request = MakeRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_NAME);
        // Old results are planted so that a default which leaves them in place can be noticed.
        request.m_stringResult = "earlier";
        request.m_stringListResult = {"earlier"};
        (network.*cases[i].handler)(request);
        EXPECT_EQ(request.m_state, cases[i].state) << i;
        if (cases[i].state == SNS_REQUEST_STATE_ERROR) {
            // rfind with position 0 can match only at the very start, which makes it a prefix
            // test.
            EXPECT_EQ(request.m_stringResult.rfind("ERROR: CLIENT_SNS_FACEBOOK does not support request", 0),
                      0u)
                << i;
        }
    }
    // The loop checks no results of the successful defaults, so three of them are looked at here:
    // the old name and the old friends list must be gone.
    SNSRequestState name = MakeRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_NAME);
    name.m_stringResult = "earlier";
    network.getName(name);
    EXPECT_EQ(name.m_stringResult, "");
    SNSRequestState friends = MakeRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_PLATFORM_FRIENDS);
    friends.m_stringListResult = {"earlier"};
    network.getPlatformFriends(friends);
    EXPECT_TRUE(friends.m_stringListResult.empty());
    SNSRequestState permission = MakeRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_PERMISSION);
    // A network without its own permission check reports the permission as granted.
    network.hasPermission(permission);
    EXPECT_TRUE(permission.m_boolResult);
    EXPECT_FALSE(network.isLoggedIn());
    EXPECT_FALSE(network.handleOpenUrl("fb://x"));
}

TEST(SNSRecordsTest, AUserRecordCopiesItsFieldsAndAnEmptyPicture) {
    // An empty stream has no buffer, and its copy must keep a null pointer and size 0.
    const SNSUserData record({{"id", "7"}, {"name", "Ann"}}, CDynamicMemoryStream());
    const SNSUserData copy(record);
    EXPECT_EQ(copy.m_fields, record.m_fields);
    EXPECT_EQ(copy.m_picture.getSize(), 0u);
    EXPECT_EQ(copy.m_picture.getBuffer(), nullptr);
    const SNSLeaderboardData row(3, "u1", "Ann", 120, "");
    EXPECT_EQ(row.m_rank, 3);
    EXPECT_EQ(row.m_score, 120);
}

} // namespace
