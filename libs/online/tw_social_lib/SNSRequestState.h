#pragma once

#include "online/tw_social_lib/CMemoryStream.h"
#include "online/tw_social_lib/SNSRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum ClientSNSEnum : int {
    CLIENT_SNS_NONE = 0,
    CLIENT_SNS_UNKNOWN = 1,
    CLIENT_SNS_TEST = 2,
    CLIENT_SNS_FACEBOOK = 3,
    CLIENT_SNS_GAME_CENTER = 4,
    CLIENT_SNS_TWLIVE = 5,
    CLIENT_SNS_TWITTER = 6,
    CLIENT_SNS_EMAIL_PHONEBOOK = 7,
    CLIENT_SNS_NUMBER_PHONEBOOK = 8,
};
constexpr int kSNSCount = 9;

enum SNSRequestTypeEnum : int {
    SNS_REQUEST_TYPE_NONE = 0,
    SNS_REQUEST_TYPE_ERROR = 1,
    SNS_REQUEST_TYPE_UID = 2,
    SNS_REQUEST_TYPE_FRIENDS = 3,
    SNS_REQUEST_TYPE_FRIENDS_IN_GAME = 4,
    SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS = 5,
    SNS_REQUEST_TYPE_PERMISSION = 6,
    SNS_REQUEST_TYPE_USER_DATA = 7,
    SNS_REQUEST_TYPE_USER_NAMES = 8,
    SNS_REQUEST_TYPE_NAME = 9,
    SNS_REQUEST_TYPE_AVATAR = 10,
    SNS_REQUEST_TYPE_APP_ID = 11,
    SNS_REQUEST_TYPE_PLATFORM_FRIENDS = 12,
    SNS_REQUEST_TYPE_ADD_FRIEND = 13,
    SNS_REQUEST_TYPE_LIKE = 14,
    SNS_REQUEST_TYPE_LIKES = 15,
    SNS_REQUEST_TYPE_POST_TO_WALL = 16,
    SNS_REQUEST_TYPE_LOGIN = 17,
    SNS_REQUEST_TYPE_LOGOUT = 18,
    SNS_REQUEST_TYPE_RETREIVE_PASSWORD = 19,
    SNS_REQUEST_TYPE_INIT_ERROR = 20,
    SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG = 21,
    SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL = 22,
    SNS_REQUEST_TYPE_SEND_MESSAGE = 23,
    SNS_REQUEST_TYPE_ACHIEVEMENT = 26,
    SNS_REQUEST_TYPE_LEADERBOARD_RANKINGS = 27,
    SNS_REQUEST_TYPE_POST_LEADERBOARD_SCORE = 29,
    SNS_REQUEST_TYPE_USER_LEADERBOARD = 30,
    SNS_REQUEST_TYPE_USER_INFO = 32,
    SNS_REQUEST_TYPE_GAME_REQUEST = 33,
};
constexpr int kSNSRequestTypeCount = 34;

enum SNSRequestDataTypeEnum : int {
    SNS_REQUEST_DATA_TYPE_NONE = 0,
    SNS_REQUEST_DATA_TYPE_STRING = 1,
    SNS_REQUEST_DATA_TYPE_STRING_LIST = 2,
    SNS_REQUEST_DATA_TYPE_USER_DATA = 3,
    SNS_REQUEST_DATA_TYPE_LIKES = 4,
    SNS_REQUEST_DATA_TYPE_RAW_DATA = 5,
    SNS_REQUEST_DATA_TYPE_STRING_MAP = 6,
};

enum SNSRequestStateEnum : int {
    SNS_REQUEST_STATE_PENDING = 0,
    SNS_REQUEST_STATE_RUNNING = 1,
    SNS_REQUEST_STATE_DONE = 2,
    SNS_REQUEST_STATE_ERROR = 4,
};

// Tags of the arguments in a request's argument stream.
enum SNSParamTypeEnum : int {
    SNS_PARAM_TYPE_STRING = 1,
    SNS_PARAM_TYPE_STRING_LIST = 2,
    SNS_PARAM_TYPE_INT = 3,
    SNS_PARAM_TYPE_BOOL = 4,
};

// The texts of networks and request types used in every message; ids without a name have "".
extern const std::vector<std::string> g_snsNames;
extern const std::vector<std::string> g_snsRequestTypeNames;
const std::string& snsName(int network);
const std::string& snsRequestTypeName(int type);

class SNSWrapperBase;
class SNSRequestState;
using SNSRequestHandler = void (SNSWrapperBase::*)(SNSRequestState&);

// One queued social request: its network and kind, its tagged arguments, the wrapper operation that
// serves it and its results. The facade owns it; wrappers only borrow it for a call.
class SNSRequestState {
public:
    SNSRequestState(ClientSNSEnum sns, SNSRequestHandler handler, SNSRequestTypeEnum requestType,
                    SNSRequestDataTypeEnum dataType, SNSRequestStateEnum state);
    SNSRequestState(const SNSRequestState&) = delete;
    SNSRequestState& operator=(const SNSRequestState&) = delete;

    // Writers append to the argument stream and answer the bytes written.
    unsigned writeParamCount(int count);
    unsigned writeStringParam(const std::string& text);
    unsigned writeStringListParam(const std::vector<std::string>& texts);
    unsigned writeIntParam(int value);
    unsigned writeBoolParam(bool value);

    // Readers read at the stream's position; readParamCount rewinds first. Reading past the stream
    // throws COutOfRangeException.
    int readParamCount();
    int readParamType();
    int readIntParam();
    bool readBoolParam();
    std::string readStringParam();
    std::vector<std::string> readStringListParam();

    // Finishing: failure makes the result a text.
    void succeed() { m_state = SNS_REQUEST_STATE_DONE; }
    void fail(const std::string& message);
    // Runs a reading of the arguments; a damaged or foreign argument stream fails the request instead
    // of escaping. Answers whether the reading got through.
    template <class Reading> bool readArguments(Reading reading) {
        try {
            reading();
            return true;
        } catch (const COutOfRangeException& error) {
            failReading(error.what());
        } catch (const COutOfMemoryException& error) {
            failReading(error.what());
        }
        return false;
    }

    bool isFinished() const {
        return m_state == SNS_REQUEST_STATE_DONE || m_state == SNS_REQUEST_STATE_ERROR;
    }
    bool isRunning() const { return m_state != SNS_REQUEST_STATE_PENDING && !isFinished(); }

    SNSRequestStateEnum m_state;
    SNSRequestTypeEnum m_requestType;
    SNSRequestDataTypeEnum m_dataType;
    ClientSNSEnum m_sns;
    bool m_isCancelled = false;
    SNSRequestHandler m_handler;
    CDynamicMemoryStream m_params;
    bool m_boolResult = false;
    std::string m_stringResult;
    std::vector<std::string> m_stringListResult;
    std::map<std::string, std::string> m_stringMapResult;
    std::map<std::string, SNSUserData> m_userDataResult;
    std::vector<SNSLeaderboardData> m_leaderboardResult;
    CDynamicMemoryStream m_streamResult;
    int m_intResult = 0;
    bool m_userCancelled = false;
    int m_priority = 0;
    // Unique in the process: a platform answer names the request it belongs to by it, so that it can
    // never land in a later request of the same network and kind.
    const uint64_t m_requestId;

private:
    void failReading(const char* why);
};
