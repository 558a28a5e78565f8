#include "online/nexa/ConfigAddress.h"

#include "online/nexa/JsonText.h"
#include "online/nexa/LightRequest.h"
#include "twf/log/Log.h"

#include <cstdlib>
#include <mutex>

namespace nexa {
namespace {

constexpr char kSettingName[] = "FABLEMOOR_CONFIG_ADDRESS";
constexpr char kSchemeEnd[] = "://";

// Each unusable setting is named once, however often it is read.
void reportUnusable(const std::string& value) {
    static std::mutex reported;
    static std::string last;
    std::lock_guard<std::mutex> hold(reported);
    if (value == last) return;
    last = value;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
              "Online services: %s \"%s\" is not \"host:port\": the online services stay offline\n",
              kSettingName, value.c_str());
}

} // namespace

std::string ConfigAddress() {
    const char* value = std::getenv(kSettingName);
    if (!value || !*value) return "";
    if (light::IsHostAndPort(value)) return value;
    reportUnusable(value);
    return "";
}

bool ReadConfigurationAnswer(const std::string& body, Json::Value& root) {
    if (ParseJsonText(body.data(), body.size(), root) && root.isObject()) return true;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
              "Online services: the configuration answer (%zu bytes) is not a JSON object: the online "
              "services stay offline\n",
              body.size());
    root = Json::Value();
    return false;
}

std::string LocatorHostOf(const std::string& vessary) {
    const std::string::size_type scheme = vessary.find(kSchemeEnd);
    const std::string host =
        scheme == std::string::npos ? vessary : vessary.substr(scheme + sizeof(kSchemeEnd) - 1);
    return light::IsHostAndPort(host) ? host : "";
}

} // namespace nexa
