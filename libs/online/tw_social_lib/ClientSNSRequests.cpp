// ClientSNSInterface, part: the request operations, each gated, written and queued.
#include "online/tw_social_lib/ClientSNSInterface.h"

namespace {

// Second argument of queue() for messages and game requests; the other operations here pass
// kBackPriority.
constexpr int kFrontPriority = 1;
constexpr int kBackPriority = 0;
// Inclusive limit: getUserData accepts 100 ids and fails a request for 101.
constexpr size_t kMaxUserDataIds = 100;
constexpr char kUserDataCapMessage[] =
    "ClientSNSInterface ERROR: Because getUserData returns raw image data it is currently capped to 100 "
    "requests at a time, consider splitting the number of friends data you load at a time into smaller "
    "sizes! If you only want Usernames then use getUserNames instead which isn't capped.";

} // namespace

// Has the shape that the operations with arguments share: gate, newRequest, argument count, tagged
// arguments, queue. The wrapper's handler has to read the arguments back in the order written
// here.
void ClientSNSInterface::sendMessageTo(int network, const std::string& message,
                                       const std::vector<std::string>& recipients, const std::string& subject,
                                       bool isHtml, int option) {
    // The gate runs before newRequest, so a refused call leaves here with no argument written and
    // nothing passed to queue().
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_SEND_MESSAGE)) return;
    SNSRequestState* request = newRequest(network, &SNSWrapperBase::sendMessageTo,
                                          SNS_REQUEST_TYPE_SEND_MESSAGE, SNS_REQUEST_DATA_TYPE_NONE);
    // Counts arguments, not stream entries: the recipients are one argument however many there
    // are. The stream becomes 5, then the tags 1, 2, 1, 4 and 3, each followed by its value.
    request->writeParamCount(5);
    request->writeStringParam(message);
    request->writeStringListParam(recipients);
    request->writeStringParam(subject);
    request->writeBoolParam(isHtml);
    request->writeIntParam(option);
    queue(request, kFrontPriority);
}

// Writes no argument count, unlike the getters further down, so this method gives the handler
// nothing to read from the argument stream.
void ClientSNSInterface::logout(int network) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_LOGOUT)) return;
    queue(newRequest(network, &SNSWrapperBase::logout, SNS_REQUEST_TYPE_LOGOUT, SNS_REQUEST_DATA_TYPE_NONE),
          kBackPriority);
}

void ClientSNSInterface::login(int network, bool flag) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_LOGIN)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::login, SNS_REQUEST_TYPE_LOGIN, SNS_REQUEST_DATA_TYPE_NONE);
    request->writeParamCount(1);
    request->writeBoolParam(flag);
    queue(request, kBackPriority);
}

void ClientSNSInterface::sendGameRequestToFriends(int network, const std::vector<std::string>& friendIds,
                                                  const std::string& message) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_GAME_REQUEST)) return;
    SNSRequestState* request = newRequest(network, &SNSWrapperBase::sendGameRequestToFriends,
                                          SNS_REQUEST_TYPE_GAME_REQUEST, SNS_REQUEST_DATA_TYPE_NONE);
    // Stays 2 for any number of friends: three ids are stored as one list with its own count of 3,
    // followed by the message.
    request->writeParamCount(2);
    request->writeStringListParam(friendIds);
    request->writeStringParam(message);
    queue(request, kFrontPriority);
}

void ClientSNSInterface::postMessageToWallWithoutDialog(int network, const std::string& message,
                                                        const std::string& link, const std::string& title,
                                                        const std::string& pictureUrl,
                                                        const std::string& description,
                                                        const std::string& actionLabel,
                                                        const std::string& gameName) {
    // Refusals and duplicates go by the dialog's kind; the request itself is the one without dialog.
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_POST_TO_WALL)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::postMessageToWallWithoutDialog,
                   SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG, SNS_REQUEST_DATA_TYPE_NONE);
    request->writeParamCount(7);
    // All seven texts carry the same string tag, so position alone tells the handler which is
    // which. Reordering the list would swap, say, link and title without any read failing, and a
    // text added here must also raise the count above.
    for (const std::string* text :
         {&message, &link, &title, &pictureUrl, &description, &actionLabel, &gameName})
        request->writeStringParam(*text);
    queue(request, kBackPriority);
}

void ClientSNSInterface::likeObject(int network, const std::string& firstId, const std::string& secondId) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_LIKES)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::likeObject, SNS_REQUEST_TYPE_LIKES, SNS_REQUEST_DATA_TYPE_LIKES);
    // Facebook gets the single text "me" and both ids passed in are dropped; other networks get
    // the two ids in order. A handler can tell the forms apart by the count, 1 or 2.
    if (network == CLIENT_SNS_FACEBOOK) {
        request->writeParamCount(1);
        request->writeStringParam("me");
    } else {
        request->writeParamCount(2);
        request->writeStringParam(firstId);
        request->writeStringParam(secondId);
    }
    queue(request, kBackPriority);
}

// Uses the type LIKE without result data, whereas likeObject uses LIKES with a likes result, so
// the gate is asked about two different kinds.
void ClientSNSInterface::like(int network, const std::string& objectId) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_LIKE)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::like, SNS_REQUEST_TYPE_LIKE, SNS_REQUEST_DATA_TYPE_NONE);
    request->writeParamCount(1);
    request->writeStringParam(objectId);
    queue(request, kBackPriority);
}

namespace {

// The requests without arguments still carry the count 0.
void writeNoArguments(SNSRequestState* request) {
    // Gives readParamCount an integer to read; on an empty stream it would throw
    // COutOfRangeException.
    request->writeParamCount(0);
}

} // namespace

// The result belongs in m_stringListResult; a wrapper that keeps the base operation succeeds with
// that list empty.
void ClientSNSInterface::getPlatformFriends(int network) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_PLATFORM_FRIENDS)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::getPlatformFriends, SNS_REQUEST_TYPE_PLATFORM_FRIENDS,
                   SNS_REQUEST_DATA_TYPE_STRING_LIST);
    writeNoArguments(request);
    queue(request, kBackPriority);
}

// A wrapper that keeps the base getAvatar reports success without writing m_streamResult, so a
// finished request does not prove that there is a picture.
void ClientSNSInterface::getAvatar(int network) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_AVATAR)) return;
    SNSRequestState* request = newRequest(network, &SNSWrapperBase::getAvatar, SNS_REQUEST_TYPE_AVATAR,
                                          SNS_REQUEST_DATA_TYPE_RAW_DATA);
    writeNoArguments(request);
    queue(request, kBackPriority);
}

void ClientSNSInterface::getName(int network) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_NAME)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::getName, SNS_REQUEST_TYPE_NAME, SNS_REQUEST_DATA_TYPE_STRING);
    writeNoArguments(request);
    queue(request, kBackPriority);
}

// The number of ids is not limited here, unlike in getUserData.
void ClientSNSInterface::getUserNames(int network, const std::vector<std::string>& ids) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_USER_NAMES)) return;
    SNSRequestState* request = newRequest(network, &SNSWrapperBase::getUserNames, SNS_REQUEST_TYPE_USER_NAMES,
                                          SNS_REQUEST_DATA_TYPE_STRING_MAP);
    request->writeParamCount(1);
    request->writeStringListParam(ids);
    queue(request, kBackPriority);
}

void ClientSNSInterface::getUserData(int network, const std::vector<std::string>& ids, bool flag) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_USER_DATA)) return;
    SNSRequestState* request = newRequest(network, &SNSWrapperBase::getUserData, SNS_REQUEST_TYPE_USER_DATA,
                                          SNS_REQUEST_DATA_TYPE_USER_DATA);
    request->writeParamCount(1);
    request->writeStringListParam(ids);
    // The flag travels in m_boolResult, not in the argument stream, which is why the count above
    // is 1. A handler that needs it has to read it before storing a result there.
    request->m_boolResult = flag;
    // An oversized request is failed but still queued, so the message reaches the caller as that
    // request's result. fail() also changes the data type from user data to string.
    if (ids.size() > kMaxUserDataIds) request->fail(kUserDataCapMessage);
    queue(request, kBackPriority);
}

void ClientSNSInterface::getUid(int network) {
    if (!isRequestAllowed(network, SNS_REQUEST_TYPE_UID)) return;
    SNSRequestState* request =
        newRequest(network, &SNSWrapperBase::getUid, SNS_REQUEST_TYPE_UID, SNS_REQUEST_DATA_TYPE_STRING);
    writeNoArguments(request);
    queue(request, kBackPriority);
}
