#pragma once

#include <string>

namespace platform {

// The device keychain's generic-password items, each found by its identifier and holding an account
// name and a secret. This machine keeps them in the process only: never on disk, never logged.
struct KeychainItem {
    std::string account;
    std::string secret;
};

// Empty texts when nothing is stored under the identifier.
KeychainItem keychainItem(const std::string& identifier);
void storeKeychainItem(const std::string& identifier, const KeychainItem& item);
void resetKeychainItem(const std::string& identifier);
void resetKeychain(); // for tests

} // namespace platform
