/*
 * Keeps the application's notification state in memory for the life of the process: scheduled
 * local notifications, registration masks, the token handler and the launch notifications. Each
 * lives in a static inside its accessor function, built on first use, and the public functions
 * work through those accessors. There is no locking, so calls must not overlap between threads.
 * The getters return references to the live state, which later calls change.
 */
#include "platform/notifications/Notifications.h"

#include "platform/device/Device.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

namespace platform {
namespace {

std::vector<LocalNotification>& scheduled() {
    static std::vector<LocalNotification> notifications;
    return notifications;
}

std::vector<int>& registrations() {
    static std::vector<int> masks;
    return masks;
}

constexpr char kPushTokenSetting[] = "FABLEMOOR_PUSH_TOKEN";

RemoteTokenHandler& tokenHandler() {
    static RemoteTokenHandler handler;
    return handler;
}

// The setting's bytes; none when it is unset or not an even count of hex digits.
std::vector<uint8_t> settingToken() {
    const char* setting = std::getenv(kPushTokenSetting);
    const std::string hex = setting ? setting : "";
    std::vector<uint8_t> token;
    if (hex.size() % 2 != 0) return token;
    // Two digits make one byte: "0aFF" gives 0x0A, 0xFF. One bad digit drops the whole token, not
    // just its pair.
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Checked first because `stoi` throws on text without digits and would accept a sign or a
        // space, as in "+f".
        if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
            return {};
        token.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return token;
}

LaunchNotifications& launched() {
    static LaunchNotifications notifications;
    return notifications;
}

} // namespace

// The line names when it fires and what the application gave it to tell it apart.
void scheduleLocalNotification(const LocalNotification& notification) {
    scheduled().push_back(notification);
    std::string info;
    for (const auto& [key, value] : notification.userInfo)
        info += (info.empty() ? "" : " ") + key + "=" + value;
    // Negative once the fire date has passed; the line then shows 0.
    const double seconds = notification.fireDate - double(std::time(nullptr));
    log("Local notification scheduled: \"%s\" in %.0f s {%s}\n", notification.body.c_str(),
        seconds > 0 ? seconds : 0.0, info.c_str());
}

const std::vector<LocalNotification>& scheduledLocalNotifications() {
    return scheduled();
}

// The index is a position in the current list: erasing moves later entries down by one, and an
// index past the end does nothing.
void cancelLocalNotification(size_t index) {
    if (index < scheduled().size()) scheduled().erase(scheduled().begin() + static_cast<long>(index));
}

void cancelAllLocalNotifications() {
    scheduled().clear();
}

// The handler runs inside this call, before it returns, so it must be set beforehand; one set
// later hears nothing until the next registration. Repeated masks are kept.
void registerForRemoteNotifications(int typeMask) {
    registrations().push_back(typeMask);
    log("Remote notifications asked for (types %d); none arrive on this machine\n", typeMask);
    const std::vector<uint8_t> token = settingToken();
    if (!token.empty() && tokenHandler()) tokenHandler()(token);
}

void setRemoteTokenHandler(RemoteTokenHandler handler) {
    tokenHandler() = std::move(handler);
}

const std::vector<int>& remoteNotificationRegistrations() {
    return registrations();
}

// `hasUserInfo` alone decides on null: an empty map with the flag set still gives a dictionary,
// with no entries.
Value userInfoDictionary(const LocalNotification& notification) {
    if (!notification.hasUserInfo) return Value();
    std::vector<Value::Entry> entries;
    for (const auto& entry : notification.userInfo)
        entries.emplace_back(entry.first, Value::text(entry.second));
    return Value::dictionary(std::move(entries));
}

const LaunchNotifications& launchNotifications() {
    return launched();
}

void setLaunchNotifications(const LaunchNotifications& notifications) {
    launched() = notifications;
}

// The token setting is read from the environment at each registration, so it outlasts this.
void resetNotifications() {
    scheduled().clear();
    registrations().clear();
    launched() = LaunchNotifications();
    tokenHandler() = nullptr;
}

} // namespace platform
