/*
 * Parses the configuration text line by line into a PlayerConfig, splitting with the field helpers
 * of PlayerTools. Keys it does not know are skipped, a repeated key overwrites the earlier value,
 * and a missing one leaves the default. An error gives up the whole result, so a partly filled
 * configuration is not returned.
 */
#include "online/twlive/TWLiveManager/PlayerConfig.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"

#include <cstdlib>

namespace twlive {
namespace {

constexpr size_t kMaxKey = 31;
constexpr size_t kMaxValue = 255;
constexpr size_t kMaxVersion = 26;
constexpr long kMaxPort = 65535;
constexpr size_t kHostField = 2;

std::string withoutLeadingSpaces(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string withoutTrailingCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool readServerUrl(const std::string& value, PlayerConfig& config, std::string& error) {
    std::string host;
    const int32_t start = CopyFieldAt(value, kHostField, '/', host);
    // The host must directly follow the first "//". In "a/b/c" field 2 exists, but without a "//"
    // the sum wraps round to 1, which no field 2 can start at.
    if (start < 0 || value.find("//") + 2 != size_t(start)) {
        error = "the server URL has no host";
        return false;
    }
    config.url = value;
    config.host = host;
    // Empty when nothing follows the host.
    config.path = value.substr(size_t(start) + host.size());
    config.hostName = host;
    config.port = PlayerConfig::kDefaultPort;
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        config.hostName = host.substr(0, colon);
        const std::string digits = host.substr(colon + 1);
        char* end = nullptr;
        const long port = std::strtol(digits.c_str(), &end, 10);
        // The end pointer catches trailing text such as "80x"; a number too big for long is cut to
        // its maximum and fails the range check.
        if (digits.empty() || *end != '\0' || port < 1 || port > kMaxPort || config.hostName.empty()) {
            error = "the server URL's port is not a port";
            return false;
        }
        config.port = int32_t(port);
    }
    return true;
}

} // namespace

std::optional<PlayerConfig> readPlayerConfig(const std::string& text, std::string& error) {
    PlayerConfig config;
    // A file of CR line ends alone gives its first line only.
    const char separator = CopyField(text, 0, '\n').empty() ? '\r' : '\n';
    for (size_t n = 0;; ++n) {
        const std::string line = withoutTrailingCr(CopyField(text, n, separator));
        // A missing field also reads as empty, so the end of the text stops the loop just as an
        // empty line does.
        if (line.empty()) break;
        std::string rest;
        const int32_t valueStart = CopyFieldAt(line, 1, ':', rest);
        const std::string key = withoutLeadingSpaces(CopyField(line, 0, ':'));
        const std::string value =
            valueStart < 0 ? std::string() : withoutLeadingSpaces(line.substr(size_t(valueStart)));
        // Checked before the key is looked at, so an overlong line with an unknown key fails the
        // reading too.
        if (key.size() > kMaxKey || value.size() > kMaxValue) {
            error = "a line of the configuration is too long";
            return std::nullopt;
        }
        if (key == "TGI") {
            config.gameId = DecimalValue(value);
        } else if (key == "XPlayerURL" && !value.empty()) { // an empty address names no server
            if (!readServerUrl(value, config, error)) return std::nullopt;
        } else if (key == "XPPHPVerNo") {
            if (value.size() > kMaxVersion) {
                error = "the protocol version is too long";
                return std::nullopt;
            }
            config.version = value;
        }
    }
    return config;
}

} // namespace twlive
