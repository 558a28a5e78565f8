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
    OP_AUTHORIZE = 10,
    OP_CHECK_IF_ACCOUNT_EXISTS = 11,
    OP_SEND_AUTHENTIFICATE = 12,
    OP_CREATE_ACCOUNT = 14,
    OP_CHANGE_PASSWORD = 15,
    OP_RETRIEVE_PASSWORD = 16,
    OP_ADD_CREDENTIAL = 17,
    OP_ADD_PERMISSION = 18,
    OP_ENCRYPT_TOKEN = 19,
    OP_CHANGE_CONTACT_ADDRESS = 69,
    OP_REFRESH_ACCESS_TOKEN = 71,
    OP_INITIALIZE = 72,
    OP_VERIFY_TOKEN = 200,
};

} // namespace nexa
