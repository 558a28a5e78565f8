#pragma once

#include <string>

namespace platform {

// The device keychain's generic-password items, each found by its identifier and holding an account
// name and a secret. Kept in the process, and in the keychain file once one is named: a file of the
// user's own (mode 0600, rewritten whole under a temporary name at every change), so that what is
// stored lasts across runs. Never logged.
struct KeychainItem {
    std::string account;
    std::string secret;
};

// Reads the items of the file (none when it does not exist yet) and keeps every later change there.
void setKeychainFile(const std::string& path);

// Empty texts when nothing is stored under the identifier.
KeychainItem keychainItem(const std::string& identifier);
void storeKeychainItem(const std::string& identifier, const KeychainItem& item);
void resetKeychainItem(const std::string& identifier);
void resetKeychain(); // for tests: no items, and no file any more

} // namespace platform
