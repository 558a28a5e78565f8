// The social networks' readers of outside text: graph answers of every kind a request may be, friend-id
// answers, avatar Base64, "oconf.bar" and names packed into the friend list. Besides not crashing, a
// graph answer must leave its request finished or, for kinds that read nothing, as it was.
#include "FuzzInput.h"

#include "online/tw_social_lib/SNSWrapperBase.h"
#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"
#include "online/tw_social_lib/src/TWLive/TWLiveBase64.h"
#include "online/tw_social_lib/src/TWLive/TWLiveFriendList.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"
#include "online/tw_social_lib/src/Twitter/TwitteriOSTWSocialLib.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr SNSRequestTypeEnum kAnsweredKinds[] = {
    SNS_REQUEST_TYPE_UID,
    SNS_REQUEST_TYPE_NAME,
    SNS_REQUEST_TYPE_FRIENDS,
    SNS_REQUEST_TYPE_FRIENDS_IN_GAME,
    SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS,
    SNS_REQUEST_TYPE_USER_DATA,
    SNS_REQUEST_TYPE_USER_NAMES,
    SNS_REQUEST_TYPE_AVATAR,
    SNS_REQUEST_TYPE_PLATFORM_FRIENDS,
    SNS_REQUEST_TYPE_LIKES,
};

void readAsGraphAnswers(const std::string& text) {
    for (SNSRequestTypeEnum kind : kAnsweredKinds) {
        SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::getFriends, kind,
                                SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
        request.writeParamCount(2);
        request.writeIntParam(0);
        request.writeStringListParam({"1", "b"});
        // A request waits only for the pictures its answer names.
        const bool waitsForPictures = !readFacebookAnswer(request, text).empty();
        if (!request.isFinished() && !waitsForPictures) std::abort();
    }
}

void readAsFriendList(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    _TWLIVETWSOCIALLIB_FRIEND_LIST list;
    list.Reset(static_cast<int>(names.size()));
    for (const std::string& name : names)
        list.SetFriendName(name.c_str());
    list.PackFriendList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAsGraphAnswers(text);
    readTwitterFriendIds(text);
    decodeBase64(text);
    TWLiveTWSocialLib::gameVersionOf(text);
    readAsFriendList(text);
    return 0;
}
