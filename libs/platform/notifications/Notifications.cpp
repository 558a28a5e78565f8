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

void resetNotifications() {
    scheduled().clear();
    registrations().clear();
}

} // namespace platform
