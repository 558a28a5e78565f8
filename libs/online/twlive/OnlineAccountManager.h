#pragma once

#include <cstdint>
#include <string>

// The community portal's stored log-in, kept in two keychain items: the user name in the account of
// "TWileLoginDataUsername", the password in the secret of "TWileLoginDataPassword".
class OnlineAccountManager {
public:
    std::string ReadUserName() const;
    std::string ReadPassword() const;
    // An empty user name stores nothing, not even the password; an empty password keeps the stored one
    // for the same name and clears it for another.
    void SaveUserName(const std::string& user, const std::string& password);
    // Clears the user-name item, then the password item (the portal reported a log-out).
    void Reset();
};

// The game core's way to the stored log-in.
class IOnlineAccountManager {
public:
    virtual ~IOnlineAccountManager() = default;
    // Copies the user name and the password into the buffers, each cut to its capacity less one byte
    // and ended by a zero byte; the lengths go in as capacities and come back as text lengths. False
    // when a buffer is missing or has no room.
    virtual bool ReadUserInfo(char* user, int32_t* userLength, char* password, int32_t* passwordLength,
                              bool flag) = 0;
    virtual bool SaveUserInfo(const char* user, const char* password, bool flag) = 0;
};

// The one implementation: on systems that need the old interface the native portal's profile of the
// device kind (saved with its remember flag), else the web portal's keychain items.
class WOnlineAccountManager : public IOnlineAccountManager {
public:
    bool ReadUserInfo(char* user, int32_t* userLength, char* password, int32_t* passwordLength,
                      bool flag) override;
    bool SaveUserInfo(const char* user, const char* password, bool flag) override;

private:
    OnlineAccountManager store_;
};

// Made on first use, once, whatever thread asks first.
IOnlineAccountManager* GetOnlineAccountManager();
