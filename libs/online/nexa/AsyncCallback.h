#pragma once

#include <cstdint>
#include <string>

namespace nexa {

// The end of an asynchronous operation: operation code, a response text (always empty: results
// reach the caller's own locations), result code, user data.
using AsyncCallback = void (*)(int32_t operation, std::string* response, int32_t result, void* userData);

// Result codes shared by every operation.
enum Result : int32_t {
    RESULT_OK = 0,
    RESULT_NO_MANAGER = -1,
    RESULT_NO_SUCH_ACCOUNT = -2,
    RESULT_EMPTY_SERVICE_NAME = -3,
    RESULT_NO_LOCATOR = -4,
    RESULT_NOT_LOGGED_IN = -16,
    RESULT_NO_THREAD = -18,
    RESULT_NOT_INITIALIZED = -19,
    RESULT_BAD_TARGET = -20, // an account type or visibility that has no name
    RESULT_INITIALIZING = -21,
    RESULT_BAD_JSON = -22,
    RESULT_CONNECTION_FAILED = 9, // the web tools' "any other failure"
    RESULT_CANCELLED = 606,       // the service manager was destroyed
};

// The operation codes of the operations this client offers.
enum Operation : int32_t {
    OP_LOGIN = 1,
    OP_PUT_DATA = 2,
    OP_GET_DATA = 3,
    OP_DELETE_DATA = 4,
    OP_GET_LEADERBOARD = 7,
    OP_UPDATE_LEADERBOARD = 8,
    OP_CLEAR_LEADERBOARD = 9,
    OP_AUTHORIZE = 10,
    OP_CHECK_IF_ACCOUNT_EXISTS = 11,
    OP_SEND_AUTHENTIFICATE = 12,
    OP_CREATE_ACCOUNT = 14,
    OP_CHANGE_PASSWORD = 15,
    OP_RETRIEVE_PASSWORD = 16,
    OP_ADD_CREDENTIAL = 17,
    OP_ADD_PERMISSION = 18,
    OP_ENCRYPT_TOKEN = 19,
    OP_REGISTER_ENDPOINT = 30,
    OP_SEND_MESSAGE_TO_USER = 31,
    OP_RETRIEVE_MESSAGES = 32,
    OP_DELETE_MESSAGE = 33,
    OP_UPDATE_LIST_SUBSCRIPTION = 34,
    OP_SHOW_SUBSCRIPTIONS = 35,
    OP_ADD_CONNECTION = 36,
    OP_DELETE_CONNECTION = 37,
    OP_CONNECTION_EXISTS = 38,
    OP_IMPORT_FRIENDS = 39,
    OP_LIST_CONNECTIONS = 40,
    OP_LIST_REQUESTS = 41,
    OP_ACCEPT_REQUEST = 42,
    OP_REJECT_REQUEST = 43,
    OP_UPDATE_PROFILE = 44,
    OP_GET_PROFILE = 45,
    OP_CREATE_GROUP = 46,
    OP_UPDATE_GROUP = 47,
    OP_DELETE_GROUP = 48,
    OP_SHOW_GROUP = 49,
    OP_SEARCH_GROUPS = 50,
    OP_MEMBERSHIP_CHECK = 51,
    OP_ADD_MEMBER_TO_GROUP = 52,      // JoinGroup too
    OP_DELETE_MEMBER_FROM_GROUP = 53, // LeaveGroup too
    OP_LIST_GROUP_MEMBERS = 54,
    OP_CREATE_EVENT = 55,
    OP_UPDATE_EVENT = 56,
    OP_DELETE_EVENT = 57,
    OP_SHOW_EVENT = 58,
    OP_SEARCH_EVENTS = 59,
    OP_SET_TOURNAMENT_INFO = 60,
    OP_ADD_EVENT_AWARD = 61,
    OP_DELETE_EVENT_AWARD = 62,
    OP_GET_ASSET = 63,
    OP_UPLOAD_ASSET = 64,
    OP_GET_ASSET_HASH = 65,
    OP_CREATE_COUPONS = 66,
    OP_REDEEM_COUPON = 67,
    OP_GET_ASSET_URL = 68,
    OP_CHANGE_CONTACT_ADDRESS = 69,
    OP_REFRESH_ACCESS_TOKEN = 71,
    OP_INITIALIZE = 72,
    OP_MEMBER_UPDATE_CUSTOM_FIELDS = 100,
    OP_POST_ON_WALL = 101,
    OP_VIEW_WALL = 102,
    OP_AWARD_TROPHY = 103,
    OP_LIST_ACHIEVEMENTS = 104,
    OP_UPVOTE_WALL_POST = 105,
    OP_VERIFY_TOKEN = 200,
    OP_IGNORE_REQUEST = 501,
};

} // namespace nexa
