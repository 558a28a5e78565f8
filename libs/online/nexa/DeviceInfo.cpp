#include "online/nexa/DeviceInfo.h"

#include "platform/device/Device.h"
#include "platform/device/LinkAddress.h"
#include "platform/device/Uuid.h"
#include "platform/keychain/Keychain.h"
#include "platform/locale/Locale.h"
#include "twf/log/Log.h"
#include "twwebtools/Digest.h"

#include <cctype>

namespace nexa {
namespace {

constexpr char kInterface[] = "en0";
constexpr char kDeviceIdItem[] = "TARNWICK_TWDID";
constexpr char kNoCarrier[] = "N/A";
constexpr char kNoCountry[] = "XX";
constexpr char kNoLanguage[] = "en";
constexpr size_t kMd5HexSize = 32;

std::string lowerMd5(const std::string& text) {
    char hex[kMd5HexSize + 1] = {};
    if (!twwt::Md5ToHex(text.data(), text.size(), hex)) return "";
    std::string digest(hex, kMd5HexSize);
    for (char& c : digest)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return digest;
}

} // namespace

std::string LinkAddressText() {
    const platform::LinkAddress address = platform::readLinkAddress(kInterface);
    if (address.error != platform::LinkAddressError::None) {
        // A machine without the interface is common: a warning, said once.
        if (platform::isFirstLinkAddressError(kInterface, address.error))
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s\n",
                      platform::linkAddressErrorText(address.error));
        return "";
    }
    return platform::linkAddressText(address);
}

namespace {

std::string storedDeviceId() {
    platform::KeychainItem item = platform::keychainItem(kDeviceIdItem);
    if (item.secret.empty()) {
        item.secret = platform::newUuidText();
        platform::storeKeychainItem(kDeviceIdItem, item);
    }
    return item.secret;
}

} // namespace

DeviceInfo GetDeviceInfo() {
    const platform::DeviceFacts& facts = platform::deviceFacts();
    DeviceInfo info;
    info.model = facts.model;
    const std::vector<std::string> languages = platform::preferredLanguages();
    info.language = languages.empty() || languages.front().empty() ? kNoLanguage : languages.front();
    info.country = facts.countryCode.empty() ? kNoCountry : facts.countryCode;
    info.carrier = facts.carrierName.empty() ? kNoCarrier : facts.carrierName;
    const std::string address = LinkAddressText();
    info.deviceId = address.empty() ? storedDeviceId() : lowerMd5(address);
    return info;
}

} // namespace nexa
