#pragma once

#include "TWXPlayer/src/Online/TWXPlayerObserver.h"
#include "online/tw_social_lib/src/TWLive/TWLiveFriendList.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

class SNSRequestState;
class TWXPlayerSereverConfig;
class TWXPlayerLogin;
class TWXPlayerUser;
class TWXPlayerUserFriend;
class TWXPlayerMessage;
class TWXPlayerLeaderboard;
enum SNSRequestTypeEnum : int;

// The community service's side of the social library: owns the player client's components, keeps the
// account's name, password and ids, sends one request per operation and turns the components' reports
// into results of the request that sent it. Reached through
// socialLib::CSingleton<TWLiveTWSocialLib>::getInstance. The password is never logged.
class TWLiveTWSocialLib : public TWXPlayerObserver {
public:
    static constexpr size_t kCredentialSize = 16;
    static constexpr size_t kUidSize = 100;
    static constexpr int64_t kAvatarTimeoutMs = 15000;
    static constexpr char kVersionFile[] = "oconf.bar";
    static constexpr char kDefaultGameVersion[] = "1.0.0";
    // The invitation's game title; the setting wins over the default.
    static constexpr char kInvitationTitleSetting[] = "FABLEMOOR_TWLIVE_INVITATION_TITLE";
    static constexpr char kDefaultInvitationTitle[] = "Tarnwick";

    TWLiveTWSocialLib();
    ~TWLiveTWSocialLib() override;

    void OnNetworkError() override;
    void OnRequestTimeout(int functionId) override;
    void OnRequestSuccess(int functionId, const char* payload, int length) override;
    void OnRequestFailure(int functionId, int errorId) override;

    virtual void update();
    virtual void sendServerConfig();
    virtual void login();
    virtual void requestAPNSInfo();
    virtual void registerAccount();
    virtual void getFriends();
    virtual void setUserState(int state);
    virtual void logout(bool force);
    virtual void sendInvitation(const std::string& recipient);
    virtual void addFriend(const std::string& userName);
    virtual void sendMessage(const std::string& recipient, int kind, const std::string& title,
                             const std::string& text);
    virtual void postToWall(const std::string& message);

    int getErrorID() const { return m_errorID; }
    const char* getLiveUserName() const { return m_userName; }
    const char* getUid() const { return m_uid; }
    bool isServerConfiged() const { return m_configured; }
    TWXPlayerUserFriend* getTWXPlayerUserFriend() const { return m_userFriend.get(); }
    TWXPlayerLogin* getTWXPlayerLogin() const { return m_login.get(); }
    bool isLoggedIn() const;
    void setUserName(const std::string& name);
    void setPassword(const std::string& password);
    void fillNameRequest();
    void notifyTrophy(int trophy);
    void getUserInfo();
    void getAvatar();
    void getUserData(const std::string& userId);
    void retrievePassword();
    void requestLogout();
    void postLeaderboardScore(int leaderboardId, int score);
    void getLeaderboardRankings(int leaderboardId, int firstRank, int count, int third, bool flag);
    void getCurrentPlayerLeaderboardRank();
    void getCurrentPlayerLeaderboardScore();
    // Counts the service as configured (the player client's configuration was already loaded).
    void setConfigured();
    const _TWLIVETWSOCIALLIB_FRIEND_LIST& friendList() const { return m_friendList; }
    int64_t avatarDeadline() const { return m_avatarDeadline; }

    // "GameVer" of the bundle's "oconf.bar", "1.0.0" without it.
    static std::string loadGameVersion();
    // "GameVer" of the file's text: "key: value" lines until the first empty one.
    static std::string gameVersionOf(const std::string& text);
    static std::string getErrorString(int errorId);

private:
    TWXPlayerSereverConfig& serverConfig();
    TWXPlayerLogin& loginComponent();
    TWXPlayerUser& user();
    TWXPlayerUserFriend& userFriend();
    TWXPlayerMessage& message();
    TWXPlayerLeaderboard& leaderboard();
    // Remembers the community request current now as the one `functionId`'s answer belongs to.
    void sent(int functionId);
    // The unfinished request that `functionId` was sent for, when it is of one of the kinds.
    SNSRequestState* sentFor(int functionId, std::initializer_list<SNSRequestTypeEnum> kinds);
    SNSRequestState* sentFor(int functionId);
    void finish(int functionId, std::initializer_list<SNSRequestTypeEnum> kinds);
    void failed(int functionId);
    void loggedIn();
    void friendsAnswered();
    void avatarAnswered();
    void rankingsAnswered();
    void ownRankOrScore(bool rank);

    std::unique_ptr<TWXPlayerSereverConfig> m_serverConfig;
    std::unique_ptr<TWXPlayerLogin> m_login;
    std::unique_ptr<TWXPlayerUser> m_user;
    std::unique_ptr<TWXPlayerUserFriend> m_userFriend;
    std::unique_ptr<TWXPlayerMessage> m_message;
    std::unique_ptr<TWXPlayerLeaderboard> m_leaderboard;
    _TWLIVETWSOCIALLIB_FRIEND_LIST m_friendList;
    char m_userName[kCredentialSize] = {};
    char m_password[kCredentialSize] = {};
    char m_uid[kUidSize] = {};
    int32_t m_userIdNumber = 0;
    int32_t m_errorID = 0;
    bool m_configured = false;
    int64_t m_avatarDeadline = 0;
    std::map<int, uint64_t> m_sentFor;
};
