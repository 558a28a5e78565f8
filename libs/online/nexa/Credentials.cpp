#include "online/nexa/Credentials.h"

#include "online/nexa/BaseServiceManager.h"

namespace nexa {
namespace {

const char* const kTableTexts[] = {"facebook", "google", "twlive",  "korin", "gree",
                                   "ldap",     "iPhone", "android", "korin", "dev"};
constexpr char kDeviceText[] = "iphone";
constexpr int32_t kAccountTypes = int32_t(sizeof(kTableTexts) / sizeof(kTableTexts[0]));

} // namespace

std::string AccountTableText(int32_t accountType) {
    return accountType >= 0 && accountType < kAccountTypes ? kTableTexts[accountType] : "";
}

std::string CredentialTypeText(int32_t accountType) {
    return accountType == BaseServiceManager::IPHONE ? kDeviceText : AccountTableText(accountType);
}

std::string AccountSegment(const std::string& typeText, const std::string& username) {
    std::string segment;
    BaseServiceManager::AppendParam(segment, "/", typeText);
    BaseServiceManager::AppendParam(segment, ":", username);
    return segment;
}

} // namespace nexa
