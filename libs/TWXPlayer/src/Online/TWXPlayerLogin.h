#pragma once

#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <cstdint>
#include <string>
#include <vector>

// Registration, login, logout, the keep-alive every 90 s while logged in, and the push-server
// information. The login's user id is what every other component sends.
class TWXPlayerLogin : public TWXPlayerWebComponent {
public:
    enum Function {
        TW_XPLAYER_FUNCTION_REGISTER = 11,
        TW_XPLAYER_FUNCTION_LOGIN = 15,
        FUNCTION_KEEP_ALIVE = 16,
        TW_XPLAYER_FUNCTION_LOGOUT = 17,
        FUNCTION_APPLE_PUSH_NOTIFICATION_SERVER = 83,
        FUNCTION_LIST = 95,
        FUNCTION_NUMBER = 127
    };
    enum Code { NO_KEY = 40, NO_USER_NAME = 46, NO_PASSWORD = 47, REGISTERED = 48, REFUSED_WITH_TEXTS = 206 };
    static constexpr uint32_t kKeepAliveMs = 90001;
    static constexpr int kTokenMinutes = 60;

    struct PushServer {
        std::string host;
        int port = 0;
        std::string name;
        int number = 0;
        std::string first, second, third;
    };
    struct ListEntry {
        int first = 0, second = 0;
        std::string text;
    };

    explicit TWXPlayerLogin(bool tls);
    ~TWXPlayerLogin() override;

    // Null texts are missing.
    bool sendRegister(const char* userName, const char* password, const char* e, const char* c, bool ef,
                      const char* udid, bool o, const char* d, bool twlive);
    bool Login(const char* userName, const char* password, const char* udid, int o, const char* d,
               const char* language, bool twlive, const char* sid);
    bool SendKeepAlive();
    bool Logout();
    bool SendGetAPNSInfo(int number);
    void Update() override;

    bool IsLoggedIn() const { return loggedIn_; }
    const std::string& getUserName() const { return userName_; }
    const std::string& getUserNumber() const { return userNumber_; }
    int GetServerValue() const { return serverValue_; }
    int GetTokenLifetime() const { return tokenLifetime_; }
    const std::string& GetToken() const { return token_; }
    const std::string& GetRegisteredUserId() const { return registeredUserId_; }
    const PushServer& GetPushServer() const { return pushServer_; }
    const std::vector<ListEntry>& GetList() const { return list_; }
    int64_t GetNumber() const { return number_; }

protected:
    int OnReplySuccess(int functionId) override;
    int OnReplyError(int functionId) override;

private:
    bool ReadLogin();
    void ReadList();

    int serverValue_ = 0;
    bool loggedIn_ = false;
    uint32_t lastKeepAliveMs_ = 0;
    PushServer pushServer_;
    std::vector<ListEntry> list_;
    std::string userName_, userNumber_, language_, gct_, registeredUserId_, token_, sid_;
    int tokenLifetime_ = 0;
    std::string refusalTexts_[2];
    int64_t number_ = 0;
};
