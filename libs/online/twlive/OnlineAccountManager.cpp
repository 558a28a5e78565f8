#include "online/twlive/OnlineAccountManager.h"

#include "online/twlive/TWLiveViewController.h"
#include "online/twlive/native/NativePortalController.h"
#include "platform/keychain/Keychain.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kUserNameItem = "TWileLoginDataUsername";
constexpr const char* kPasswordItem = "TWileLoginDataPassword";

// Fills the buffer with zero bytes, then as much of the text as leaves room for the last zero byte.
void CopyInto(const std::string& text, char* buffer, int32_t* length) {
    const size_t capacity = static_cast<size_t>(*length);
    std::memset(buffer, 0, capacity);
    const size_t copied = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), copied);
    *length = static_cast<int32_t>(copied);
}

constexpr uint8_t kRemember = 1;

// The native portal's profile through the controller of the device kind.
int nativeReadUserInfo(char* user, size_t userSize, char* password, size_t passwordSize) {
    return TWLiveViewController::isDeviceIPad()
               ? twliveViewControllerIPad::sharedSingleton()->ReadUserInfo(user, userSize, password,
                                                                           passwordSize)
               : twliveViewController::sharedSingleton()->ReadUserInfo(user, userSize, password,
                                                                       passwordSize);
}

int nativeSaveUserInfo(const char* user, const char* password) {
    return TWLiveViewController::isDeviceIPad()
               ? twliveViewControllerIPad::sharedSingleton()->SaveUserInfo(kRemember, user, password)
               : twliveViewController::sharedSingleton()->SaveUserInfo(kRemember, user, password);
}

} // namespace

std::string OnlineAccountManager::ReadUserName() const {
    return platform::keychainItem(kUserNameItem).account;
}

std::string OnlineAccountManager::ReadPassword() const {
    return platform::keychainItem(kPasswordItem).secret;
}

void OnlineAccountManager::SaveUserName(const std::string& user, const std::string& password) {
    if (user.empty()) return;
    platform::KeychainItem name = platform::keychainItem(kUserNameItem);
    const bool otherUser = name.account != user;
    name.account = user;
    platform::storeKeychainItem(kUserNameItem, name);
    if (password.empty()) {
        // The stored password belongs to the stored name: another player's name must not inherit it.
        if (otherUser) platform::resetKeychainItem(kPasswordItem);
        return;
    }
    platform::KeychainItem secret = platform::keychainItem(kPasswordItem);
    secret.secret = password;
    platform::storeKeychainItem(kPasswordItem, secret);
}

void OnlineAccountManager::Reset() {
    platform::resetKeychainItem(kUserNameItem);
    platform::resetKeychainItem(kPasswordItem);
}

bool WOnlineAccountManager::ReadUserInfo(char* user, int32_t* userLength, char* password,
                                         int32_t* passwordLength, bool) {
    if (!user || !password || !userLength || !passwordLength || *userLength <= 0 || *passwordLength <= 0)
        return false;
    if (TWLiveViewController::isOldInterfaceRequiredOnCurrentDevice()) {
        const size_t userSize = size_t(*userLength), passwordSize = size_t(*passwordLength);
        std::memset(user, 0, userSize);
        std::memset(password, 0, passwordSize);
        const int read = nativeReadUserInfo(user, userSize, password, passwordSize);
        *userLength = int32_t(strnlen(user, userSize));
        *passwordLength = int32_t(strnlen(password, passwordSize));
        return read == 1;
    }
    CopyInto(store_.ReadUserName(), user, userLength);
    CopyInto(store_.ReadPassword(), password, passwordLength);
    return true;
}

bool WOnlineAccountManager::SaveUserInfo(const char* user, const char* password, bool) {
    if (TWLiveViewController::isOldInterfaceRequiredOnCurrentDevice())
        return nativeSaveUserInfo(user ? user : "", password ? password : "") == 1;
    store_.SaveUserName(user ? user : "", password ? password : "");
    return true;
}

IOnlineAccountManager* GetOnlineAccountManager() {
    static WOnlineAccountManager manager; // a function-local static: its first making is guarded
    return &manager;
}
