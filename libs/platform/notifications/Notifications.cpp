#include "platform/notifications/Notifications.h"

#include "platform/device/Device.h"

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

LaunchNotifications& launched() {
    static LaunchNotifications notifications;
    return notifications;
}

} // namespace

void scheduleLocalNotification(const LocalNotification& notification) {
    scheduled().push_back(notification);
    log("Local notification scheduled: \"%s\"\n", notification.body.c_str());
}

const std::vector<LocalNotification>& scheduledLocalNotifications() {
    return scheduled();
}

void cancelLocalNotification(size_t index) {
    if (index < scheduled().size()) scheduled().erase(scheduled().begin() + static_cast<long>(index));
}

void cancelAllLocalNotifications() {
    scheduled().clear();
}

void registerForRemoteNotifications(int typeMask) {
    registrations().push_back(typeMask);
    log("Remote notifications asked for (types %d); none arrive on this machine\n", typeMask);
}

const std::vector<int>& remoteNotificationRegistrations() {
    return registrations();
}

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

void resetNotifications() {
    scheduled().clear();
    registrations().clear();
    launched() = LaunchNotifications();
}

} // namespace platform
