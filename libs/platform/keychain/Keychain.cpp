#include "platform/keychain/Keychain.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex lock;

std::map<std::string, KeychainItem>& items() {
    static std::map<std::string, KeychainItem> stored;
    return stored;
}

} // namespace

KeychainItem keychainItem(const std::string& identifier) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = items().find(identifier);
    return it == items().end() ? KeychainItem() : it->second;
}

void storeKeychainItem(const std::string& identifier, const KeychainItem& item) {
    std::lock_guard<std::mutex> hold(lock);
    items()[identifier] = item;
}

void resetKeychainItem(const std::string& identifier) {
    std::lock_guard<std::mutex> hold(lock);
    items().erase(identifier);
}

void resetKeychain() {
    std::lock_guard<std::mutex> hold(lock);
    items().clear();
}

} // namespace platform
