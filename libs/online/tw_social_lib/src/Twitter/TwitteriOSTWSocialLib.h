#pragma once

#include "online/tw_social_lib/SNSRequestState.h"
#include "platform/twitter/TwitterClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The platform side of Twitter: owns the client and its sign-in screen, keeps the OAuth data in the
// keychain ("twitterOAuthData"), signs in by itself at start (Twitter counts as initialised once that
// attempt has an outcome) and writes each answer into the request that started the call.
class TwitteriOSTWSocialLib : public platform::TwitterClientDelegate, public platform::TwitterSignInDelegate {
public:
    static constexpr char kOAuthDataKey[] = "twitterOAuthData";
    static constexpr char kFirstCursor[] = "-1";

    // The process-wide bridge, null before the first; making one replaces it.
    static TwitteriOSTWSocialLib* instance();
    static TwitteriOSTWSocialLib* create();
    ~TwitteriOSTWSocialLib() override;

    void login(uint64_t requestId);
    void logout();
    bool isLoggedIn() const { return m_isLoggedIn; }
    bool isVerifyTokenRequest() const { return m_isVerifyTokenRequest; }
    bool isShown() const { return m_shown; }
    // Each finishes the request at once when the client refuses the call.
    void queryProfile(SNSRequestState& request);
    void queryFriendIds(SNSRequestState& request);
    void getUserData(SNSRequestState& request, const std::vector<std::string>& ids);
    void follow(SNSRequestState& request, const std::string& user);
    void followCheck(SNSRequestState& request, const std::string& follower, const std::string& followed);
    void post(SNSRequestState& request, const std::string& status);
    bool verifyToken();
    void attemptAutoLogin();
    void clearCachedTwitterOAuthData();

    // The client's notifications.
    void requestSucceeded(const std::string& identifier) override;
    void requestFailed(const std::string& identifier,
                       const std::optional<platform::TwitterError>& error) override;
    void userInfoReceived(const platform::TwitterRecords& users, const std::string& identifier) override;
    void miscInfoReceived(const platform::TwitterRecords& info, const std::string& identifier) override;
    void statusesReceived(const std::string& identifier) override;
    void directMessagesReceived(const std::string& identifier) override;
    void jsonDataReceived(const std::string& identifier, const std::string& body) override;
    std::string cachedOAuthData() override;
    void storeOAuthData(const std::string& data) override;
    // The sign-in screen's reports.
    void authenticatedWithUsername(const std::string& name) override;
    void authenticationFailed() override;
    void authenticationCanceled() override;

private:
    TwitteriOSTWSocialLib();
    void started(SNSRequestState& request, const std::string& identifier);
    // The Twitter request the client's call started, while it is queued and unfinished.
    SNSRequestState* requestOf(const std::string& identifier);
    SNSRequestState* loginRequest();
    void autoLoginEnded(const char* line);
    void verificationEnded(bool succeeded);
    void show();
    void hide();

    std::unique_ptr<platform::TwitterClient> twitterEngine;
    std::unique_ptr<platform::TwitterSignInScreen> m_screen;
    std::map<std::string, uint64_t> m_requests;
    std::string m_verifyIdentifier;
    std::string m_cursor = kFirstCursor;
    uint64_t m_loginRequestId = 0;
    bool m_isLoggedIn = false;
    bool m_isVerifyTokenRequest = false;
    bool m_shown = false;
};

// The ids of a friend-id answer ({"ids": [...]}), each as text; empty for a damaged answer.
std::vector<std::string> readTwitterFriendIds(const std::string& body);
