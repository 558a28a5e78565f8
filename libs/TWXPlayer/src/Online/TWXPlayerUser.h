#pragma once

#include "TWXPlayer/src/Online/RssFeed.h"
#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <map>
#include <string>
#include <vector>

// The user functions: wall posts, device and edition, presence, avatars, password retrieval,
// trophies and user information, all over plain HTTP; the replies of the user functions are kept.
class TWXPlayerUser : public TWXPlayerWebComponent {
public:
    enum Function {
        FUNCTION_RETRIEVAL_PASSWORD = 52,
        FUNCTION_GET_USER_AVATAR = 70,
        FUNCTION_GET_USER_INFO = 81,
        FUNCTION_AWARD_TROPHY = 85,
        FUNCTION_FEED_A = 88,
        FUNCTION_SET_USER_STATE = 97,
        FUNCTION_DOWNLOAD_USER_AVATAR = 101,
        FUNCTION_ADD_APPLE_USER_INFO = 115,
        FUNCTION_POST_ON_MY_WALL = 128,
        FUNCTION_FEED_B = 204
    };
    enum Code { NO_USER_NAME = 46, MISSING_TEXT = 98 };
    static constexpr int kUserInfoValues = 14;
    // The user name of the edition record, which names no player.
    static constexpr char kEditionUser[] = "Tarnwick";

    struct Avatar {
        std::string key, t, url;
    };
    struct ListEntry {
        std::string first, second;
        int number = 0;
    };

    TWXPlayerUser();

    bool sendPostOnMyWall(const char* message);
    bool sendAppleUserInfo(const char* udid, const char* d, bool free, const char* l);
    bool sendSetUserState(int state);
    bool sendGetUserAvatar(const char* name, bool byNumber);
    bool sendDownloadUserAvatar(const char* key);
    bool sendRetrievalPassword(const char* userName, bool push, const char* udid);
    bool sendAwardTrophy(const int* trophies, int count);
    bool sendGetUserInfo(const char* name, bool byNumber);

    const std::string& getOtherAvatarKey() const { return otherAvatar_.key; }
    const std::string& getAvatarData() const { return avatarData_; }
    const std::string& GetOtherAvatarData() const { return otherAvatarData_; }
    const Avatar& GetAvatar() const { return avatar_; }
    const std::string& GetOtherName() const { return otherName_; }
    const std::vector<std::string>& GetUserInfo() const { return userInfo_; }
    const ChannelList& GetFeedA() const { return feedA_; }
    const ChannelList& GetFeedB() const { return feedB_; }
    // Function 64's values: the "t" and "a" numbers (-1 when absent) and its text.
    int GetStateT() const { return stateT_; }
    int GetStateA() const { return stateA_; }
    const std::string& GetStateText() const { return stateText_; }
    // Text n and number n that a function's reply left (53, 58, 65, 67, 69, 89, 90, 98, 99, 116, 205,
    // 217, 219), in the order the reply gives them; empty and 0 when absent.
    std::string GetText(int functionId, size_t n = 0) const;
    double GetNumber(int functionId, size_t n = 0) const;
    // The entries of function 63 or 103.
    const std::vector<ListEntry>& GetList(int functionId) const;

protected:
    int OnReplySuccess(int functionId) override;

private:
    size_t NamePair(const std::vector<std::string>& fields);
    void ReadState(const std::vector<std::string>& fields);
    void ReadAvatar(const std::vector<std::string>& fields);
    void ReadUserInfo(const std::vector<std::string>& fields);
    void ReadAvatarData(const std::vector<std::string>& fields);
    void ReadList(int functionId, const std::vector<std::string>& fields, size_t first, size_t limit);
    bool ReadValues(int functionId, const std::string& payload, const std::vector<std::string>& fields);

    std::string otherName_;
    std::vector<std::string> userInfo_;
    Avatar avatar_, otherAvatar_;
    std::string avatarData_, otherAvatarData_;
    ChannelList feedA_, feedB_;
    int stateT_ = -1, stateA_ = -1;
    std::string stateText_;
    struct Values {
        std::vector<std::string> texts;
        std::vector<double> numbers;
    };
    std::map<int, Values> values_;
    std::map<int, std::vector<ListEntry>> lists_;
};
