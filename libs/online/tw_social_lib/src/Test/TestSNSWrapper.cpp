#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"

namespace {

constexpr char kTesterName[] = "TesterMan";
constexpr char kTesterAvatar[] = "TesterMan.png";
constexpr char kTestAppId[] = "TestAppID";

std::vector<std::string> friendsNamed(const std::string& prefix) {
    return {prefix + "a", prefix + "b", prefix + "c", prefix + "d"};
}

} // namespace

// Nothing to reach: the network is ready as soon as it is set up.
void TestSNSWrapper::init() {
    socialLib::CSingleton<ClientSNSInterface>::getInstance()->setSNSInitialized(CLIENT_SNS_TEST);
}

void TestSNSWrapper::getUid(SNSRequestState& request) {
    request.m_stringResult = kTesterName;
    request.succeed();
}

void TestSNSWrapper::getFriends(SNSRequestState& request) {
    const SNSFriendFilter filter = SNSFriendFilter::read(request);
    switch (filter.mode) {
    case SNSFriendFilter::kPlayingMode:
        request.m_stringListResult = friendsNamed("playing_");
        break;
    case SNSFriendFilter::kNotPlayingMode:
        request.m_stringListResult = friendsNamed("not_playing_");
        break;
    default:
        request.m_stringListResult = friendsNamed("all_");
        break;
    }
    request.succeed();
}

namespace {

std::vector<std::string> readIdList(SNSRequestState& request) {
    request.readParamCount();
    request.readParamType();
    return request.readStringListParam();
}

} // namespace

void TestSNSWrapper::getUserData(SNSRequestState& request) {
    request.m_userDataResult.clear();
    for (const std::string& id : readIdList(request)) {
        const SNSUserData::Fields fields = {{"id", id},
                                            {"first_name", id + "_first_name"},
                                            {"birthday", id + "_birthday"},
                                            {"hometown", id + "_hometown"},
                                            {"picture", id + "_picture"}};
        request.m_userDataResult[id] = SNSUserData(fields, CDynamicMemoryStream());
    }
    request.succeed();
}

void TestSNSWrapper::getUserNames(SNSRequestState& request) {
    const std::vector<std::string> ids = readIdList(request);
    request.m_stringMapResult.clear();
    for (const std::string& id : ids)
        request.m_stringMapResult[id] = "name_" + id;
    request.succeed();
}

void TestSNSWrapper::getName(SNSRequestState& request) {
    request.m_stringResult = kTesterName;
    request.succeed();
}

void TestSNSWrapper::getAvatar(SNSRequestState& request) {
    request.m_stringResult = kTesterAvatar;
    request.succeed();
}

void TestSNSWrapper::getAppId(SNSRequestState& request) {
    request.m_stringResult = kTestAppId;
    request.succeed();
}

void TestSNSWrapper::getPlatformFriends(SNSRequestState& request) {
    SNSFriendFilter::writeAllFriends(request);
    getFriends(request);
}
