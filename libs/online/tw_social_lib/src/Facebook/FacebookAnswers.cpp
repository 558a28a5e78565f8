#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"

#include "online/tw_social_lib/src/SNSFriendFilter.h"

#include <json/json.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr char kDamagedAnswer[] = "Facebook iOS SNS ERROR: The answer could not be read.\n";
constexpr char kGifMark[] = ".gif";
// The answer's member names, as jsoncpp's find reads them: from a first to a last character.
constexpr char kData[] = "data";
constexpr char kUid[] = "uid";
constexpr int kNestingLimit = 64;
constexpr size_t kDecimalDigits = 32;
// The largest double below 2^64, so that the conversion stays defined.
constexpr double kLargestUid = 18446744073709549568.0;

bool parse(const std::string& body, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kNestingLimit;
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(body.data(), body.data() + body.size(), &root, &errors);
}

// The text under `key` of an object; false when the value is no object or the key holds no text.
bool text(const Json::Value& object, const char* key, std::string& out) {
    if (!object.isObject()) return false;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    if (!found || !found->isString()) return false;
    out = found->asString();
    return true;
}

// The texts under `key` of each element of the object's "data" array.
bool dataTexts(const Json::Value& root, const char* key, std::vector<std::string>& out) {
    if (!root.isObject()) return false;
    const Json::Value* data = root.find(kData, kData + sizeof kData - 1);
    if (!data || !data->isArray()) return false;
    for (const Json::Value& element : *data) {
        std::string value;
        if (!text(element, key, value)) return false;
        out.push_back(value);
    }
    return true;
}

bool friendsInGame(const Json::Value& root, std::vector<std::string>& out) {
    if (!root.isArray()) return false;
    for (const Json::Value& element : root) {
        const Json::Value* uid = element.isObject() ? element.find(kUid, kUid + sizeof kUid - 1) : nullptr;
        if (!uid || !uid->isNumeric()) return false;
        double number = uid->asDouble();
        if (!(number > 0)) number = 0; // negative or NaN
        if (number > kLargestUid) number = kLargestUid;
        char digits[kDecimalDigits];
        std::snprintf(digits, sizeof digits, "%" PRIu64, static_cast<uint64_t>(number));
        out.push_back(digits);
    }
    return true;
}

bool friendsWithStatus(const Json::Value& root, SNSRequestState& request) {
    std::vector<std::string> ids;
    if (!dataTexts(root, "id", ids)) return false;
    request.m_userDataResult.clear();
    for (const Json::Value& element : root["data"]) {
        std::string id, updated, name;
        if (!text(element, "id", id) || !text(element, "updated_time", updated) ||
            !text(element, "name", name))
            return false;
        request.m_userDataResult.emplace(
            id, SNSUserData({{"name", name}, {"imageChangeTimeStr", updated}}, CDynamicMemoryStream()));
    }
    return true;
}

// What an answer reads into: its request, the users asked for and the pictures it names.
struct AnswerReading {
    SNSRequestState& request;
    const std::set<std::string>* requestedIds;
    std::vector<FacebookPicture>& pictures;
};

bool userData(const Json::Value& root, const AnswerReading& reading) {
    SNSRequestState& request = reading.request;
    if (!root.isObject()) return false;
    const bool namesOnly = request.m_requestType == SNS_REQUEST_TYPE_USER_NAMES;
    std::map<std::string, SNSUserData> users;
    std::map<std::string, std::string> names;
    for (const std::string& member : root.getMemberNames()) {
        const Json::Value& user = root[member];
        std::string id, name, picture, updated;
        if (!text(user, "id", id) || !text(user, "name", name)) return false;
        // A user nobody asked for is no part of the answer.
        if (reading.requestedIds && reading.requestedIds->count(id) == 0) continue;
        if (namesOnly) {
            names.emplace(id, name);
            continue;
        }
        if (!text(user, "picture", picture) || !text(user, "updated_time", updated)) return false;
        const std::string avatarUrl = picture.find(kGifMark) == std::string::npos ? picture : "";
        users.emplace(
            id, SNSUserData(
                    {{"id", id}, {"name", name}, {"avatarUrl", avatarUrl}, {"imageChangeTimeStr", updated}},
                    CDynamicMemoryStream()));
        if (!avatarUrl.empty()) reading.pictures.push_back({id, avatarUrl});
    }
    if (namesOnly)
        request.m_stringMapResult = std::move(names);
    else
        request.m_userDataResult = std::move(users);
    return true;
}

bool avatar(const Json::Value& root, const AnswerReading& reading) {
    std::string address;
    if (!text(root, "picture", address)) return false;
    reading.request.m_streamResult.clear();
    reading.pictures.push_back({"", address});
    return true;
}

bool friends(const Json::Value& root, SNSRequestState& request) {
    std::vector<std::string> ids;
    if (!dataTexts(root, "id", ids)) return false;
    SNSFriendFilter filter;
    if (!request.readArguments([&] { filter = SNSFriendFilter::read(request); })) return true; // failed
    request.m_stringListResult.clear();
    for (const std::string& id : ids)
        if (filter.keeps(id)) request.m_stringListResult.push_back(id);
    return true;
}

// Reads the answer by the request's kind; false for a damaged answer.
bool read(const Json::Value& root, const AnswerReading& reading) {
    SNSRequestState& request = reading.request;
    switch (request.m_requestType) {
    case SNS_REQUEST_TYPE_UID:
        return text(root, "id", request.m_stringResult);
    case SNS_REQUEST_TYPE_NAME:
        return text(root, "name", request.m_stringResult);
    case SNS_REQUEST_TYPE_FRIENDS:
        return friends(root, request);
    case SNS_REQUEST_TYPE_FRIENDS_IN_GAME: {
        std::vector<std::string> ids;
        if (!friendsInGame(root, ids)) return false;
        request.m_stringListResult = std::move(ids);
        return true;
    }
    case SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS:
        return friendsWithStatus(root, request);
    case SNS_REQUEST_TYPE_USER_DATA:
    case SNS_REQUEST_TYPE_USER_NAMES:
        return userData(root, reading);
    case SNS_REQUEST_TYPE_AVATAR:
        return avatar(root, reading);
    case SNS_REQUEST_TYPE_PLATFORM_FRIENDS:
    case SNS_REQUEST_TYPE_LIKES: {
        std::vector<std::string> ids;
        if (!dataTexts(root, "id", ids)) return false;
        request.m_stringListResult = std::move(ids);
        return true;
    }
    default:
        return true;
    }
}

bool readsNothing(SNSRequestTypeEnum type) {
    return type == SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG ||
           type == SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL || type == SNS_REQUEST_TYPE_GAME_REQUEST;
}

bool answered(SNSRequestTypeEnum type) {
    switch (type) {
    case SNS_REQUEST_TYPE_UID:
    case SNS_REQUEST_TYPE_NAME:
    case SNS_REQUEST_TYPE_FRIENDS:
    case SNS_REQUEST_TYPE_FRIENDS_IN_GAME:
    case SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS:
    case SNS_REQUEST_TYPE_USER_DATA:
    case SNS_REQUEST_TYPE_USER_NAMES:
    case SNS_REQUEST_TYPE_AVATAR:
    case SNS_REQUEST_TYPE_PLATFORM_FRIENDS:
    case SNS_REQUEST_TYPE_LIKES:
        return true;
    default:
        return readsNothing(type);
    }
}

} // namespace

std::vector<FacebookPicture> readFacebookAnswer(SNSRequestState& request, const std::string& body,
                                                const std::set<std::string>* requestedIds) {
    std::vector<FacebookPicture> pictures;
    if (!answered(request.m_requestType)) return pictures;
    if (readsNothing(request.m_requestType)) {
        request.succeed();
        return pictures;
    }
    Json::Value root;
    bool good = false;
    try {
        good = parse(body, root) && read(root, AnswerReading{request, requestedIds, pictures});
    } catch (const Json::Exception&) {
        good = false;
    }
    if (request.isFinished()) return {}; // the arguments could not be read
    if (!good) {
        request.fail(kDamagedAnswer);
        return {};
    }
    if (pictures.empty()) request.succeed();
    return pictures;
}
