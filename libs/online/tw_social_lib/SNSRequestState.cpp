/*
 * Stores a request's arguments as one flat stream and records how the request ended. Writers
 * append an untagged count and then a tag and a value for each argument; readers take them back in
 * the same order, because nothing in the stream allows looking an argument up. A failure replaces
 * the expected result with a text, built from the network and request type names kept in two
 * tables here. Each request also draws its id from a counter shared by the whole process.
 */
#include "online/tw_social_lib/SNSRequestState.h"

#include "online/tw_social_lib/SNSFormat.h"

#include <atomic>

namespace {

// Indexed by network id; the ids not assigned here, such as CLIENT_SNS_TEST, keep an empty text.
std::vector<std::string> networkNames() {
    std::vector<std::string> names(kSNSCount);
    names[CLIENT_SNS_FACEBOOK] = "CLIENT_SNS_FACEBOOK";
    names[CLIENT_SNS_GAME_CENTER] = "CLIENT_SNS_GAME_CENTER";
    names[CLIENT_SNS_TWLIVE] = "CLIENT_SNS_TWLIVE";
    names[CLIENT_SNS_TWITTER] = "CLIENT_SNS_TWITTER";
    return names;
}

// Indexed by request type. Numbers without an enumerator (24, 25) and types missing from the list,
// such as SNS_REQUEST_TYPE_SEND_MESSAGE (23), keep an empty text, which then appears in messages
// as nothing.
std::vector<std::string> requestTypeNames() {
    std::vector<std::string> names(kSNSRequestTypeCount);
    names[SNS_REQUEST_TYPE_NONE] = "Request Queue Empty";
    const SNSRequestTypeEnum named[] = {SNS_REQUEST_TYPE_ERROR,
                                        SNS_REQUEST_TYPE_UID,
                                        SNS_REQUEST_TYPE_FRIENDS,
                                        SNS_REQUEST_TYPE_FRIENDS_IN_GAME,
                                        SNS_REQUEST_TYPE_PERMISSION,
                                        SNS_REQUEST_TYPE_USER_DATA,
                                        SNS_REQUEST_TYPE_USER_NAMES,
                                        SNS_REQUEST_TYPE_NAME,
                                        SNS_REQUEST_TYPE_AVATAR,
                                        SNS_REQUEST_TYPE_APP_ID,
                                        SNS_REQUEST_TYPE_PLATFORM_FRIENDS,
                                        SNS_REQUEST_TYPE_LIKE,
                                        SNS_REQUEST_TYPE_LIKES,
                                        SNS_REQUEST_TYPE_POST_TO_WALL,
                                        SNS_REQUEST_TYPE_LOGIN,
                                        SNS_REQUEST_TYPE_LOGOUT,
                                        SNS_REQUEST_TYPE_RETREIVE_PASSWORD,
                                        SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG,
                                        SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL,
                                        SNS_REQUEST_TYPE_GAME_REQUEST};
    const char* texts[] = {"SNS_REQUEST_TYPE_ERROR",
                           "SNS_REQUEST_TYPE_UID",
                           "SNS_REQUEST_TYPE_FRIENDS",
                           "SNS_REQUEST_TYPE_FRIENDS_IN_GAME",
                           "SNS_REQUEST_TYPE_PERMISSION",
                           "SNS_REQUEST_TYPE_USER_DATA",
                           "SNS_REQUEST_TYPE_USER_NAMES",
                           "SNS_REQUEST_TYPE_NAME",
                           "SNS_REQUEST_TYPE_AVATAR",
                           "SNS_REQUEST_TYPE_APP_ID",
                           "SNS_REQUEST_TYPE_PLATFORM_FRIENDS",
                           "SNS_REQUEST_TYPE_LIKE",
                           "SNS_REQUEST_TYPE_LIKES",
                           "SNS_REQUEST_TYPE_POST_TO_WALL",
                           "SNS_REQUEST_TYPE_LOGIN",
                           "SNS_REQUEST_TYPE_LOGOUT",
                           "SNS_REQUEST_TYPE_RETREIVE_PASSWORD",
                           "SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG",
                           "SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL",
                           "SNS_REQUEST_TYPE_GAME_REQUEST"};
    // Compares the lengths alone: a new type and its text must also stand at the same position in
    // both arrays.
    static_assert(std::size(named) == std::size(texts));
    for (size_t i = 0; i < std::size(named); ++i)
        names[named[i]] = texts[i];
    return names;
}

// Negative ids and ids past the table give the empty text. It is static so that the returned
// reference stays valid after the call.
const std::string& nameIn(const std::vector<std::string>& names, int id) {
    static const std::string none;
    return id >= 0 && static_cast<size_t>(id) < names.size() ? names[id] : none;
}

// Incremented before use, so the first request gets id 1 and 0 can stand for no request. Being
// atomic, it gives distinct ids even to requests made on different threads.
std::atomic<uint64_t> lastRequestId{0};

} // namespace

// Both tables are filled during static initialisation, so static initialisers in other source
// files cannot rely on them being ready.
const std::vector<std::string> g_snsNames = networkNames();
const std::vector<std::string> g_snsRequestTypeNames = requestTypeNames();

const std::string& snsName(int network) {
    return nameIn(g_snsNames, network);
}

const std::string& snsRequestTypeName(int type) {
    return nameIn(g_snsRequestTypeNames, type);
}

// The starting state is the caller's choice, which lets a request be created already in the error
// state.
SNSRequestState::SNSRequestState(ClientSNSEnum sns, SNSRequestHandler handler, SNSRequestTypeEnum requestType,
                                 SNSRequestDataTypeEnum dataType, SNSRequestStateEnum state)
    : m_state(state), m_requestType(requestType), m_dataType(dataType), m_sns(sns), m_handler(handler),
      m_requestId(++lastRequestId) {}

// Has to be written before any argument, because readParamCount looks for it at the very start of
// the stream. It carries no tag.
unsigned SNSRequestState::writeParamCount(int count) {
    return m_params.write(&count, 1);
}

namespace {

// The tag is stored as an int because readParamType reads it back as one.
unsigned writeTag(CDynamicMemoryStream& stream, SNSParamTypeEnum tag) {
    const int value = tag;
    return stream.write(&value, 1);
}

} // namespace

unsigned SNSRequestState::writeStringParam(const std::string& text) {
    const unsigned tag = writeTag(m_params, SNS_PARAM_TYPE_STRING);
    return tag + m_params.writeUTF8(text);
}

// Only the list as a whole is tagged, its texts are not: {"a", "b"} is stored as tag 2, count 2,
// "a", "b".
unsigned SNSRequestState::writeStringListParam(const std::vector<std::string>& texts) {
    unsigned written = writeTag(m_params, SNS_PARAM_TYPE_STRING_LIST);
    const int count = static_cast<int>(texts.size());
    written += m_params.write(&count, 1);
    for (const std::string& text : texts)
        written += m_params.writeUTF8(text);
    return written;
}

unsigned SNSRequestState::writeIntParam(int value) {
    const unsigned tag = writeTag(m_params, SNS_PARAM_TYPE_INT);
    return tag + m_params.write(&value, 1);
}

unsigned SNSRequestState::writeBoolParam(bool value) {
    const unsigned tag = writeTag(m_params, SNS_PARAM_TYPE_BOOL);
    return tag + m_params.write(&value, 1);
}

// Because it rewinds, calling it again restarts the reading, and calling it between arguments
// loses the place.
int SNSRequestState::readParamCount() {
    m_params.seek(0, 0);
    return readIntParam();
}

// Call this before reading each argument's value: the value readers neither skip nor check the
// tag, so without it they would take the tag for data.
int SNSRequestState::readParamType() {
    return readIntParam();
}

int SNSRequestState::readIntParam() {
    int value = 0;
    m_params.read(&value, 1);
    return value;
}

// Reads into a byte, not a bool, so that a damaged value such as 7 simply counts as true; a bool
// holding such a byte would be undefined behaviour.
bool SNSRequestState::readBoolParam() {
    unsigned char value = 0;
    m_params.read(&value, 1);
    return value != 0;
}

std::string SNSRequestState::readStringParam() {
    std::string text;
    m_params.readUTF8(text);
    return text;
}

std::vector<std::string> SNSRequestState::readStringListParam() {
    const int count = readIntParam();
    // No room is reserved for the count: a damaged count runs into the end of the stream instead.
    std::vector<std::string> texts;
    // A count of zero or less gives an empty list. With a count of 3 but two texts left in the
    // stream, the third read throws and the partial list is discarded.
    for (int i = 0; i < count; ++i)
        texts.push_back(readStringParam());
    return texts;
}

// The data type changes along with the state, so whoever reads the result finds the message in
// m_stringResult whatever the request was meant to return. The other result fields keep their
// contents.
void SNSRequestState::fail(const std::string& message) {
    m_dataType = SNS_REQUEST_DATA_TYPE_STRING;
    m_stringResult = message;
    m_state = SNS_REQUEST_STATE_ERROR;
}

// Called from the handlers in readArguments; the text of the exception is copied into the message,
// so it may go away afterwards.
void SNSRequestState::failReading(const char* why) {
    fail(snsFormat("ERROR: %s SNS could not read the arguments of request %s: %s!\n", snsName(m_sns).c_str(),
                   snsRequestTypeName(m_requestType).c_str(), why));
}
