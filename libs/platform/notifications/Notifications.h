#pragma once

#include "platform/value/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A local notification as the platform schedules it.
struct LocalNotification {
    std::string body;
    bool hasAction = false;
    std::string action;
    double fireDate = 0; // seconds since the epoch
    std::string sound;   // "default" is the platform's default sound
    int badgeNumber = 0;
    int repeatInterval = 0; // 0: no repeat
    std::map<std::string, std::string> userInfo;
    bool hasUserInfo = true;
};

// The application's scheduled local notifications, in scheduling order. A desktop keeps them in this
// process and logs each; nothing fires by itself.
void scheduleLocalNotification(const LocalNotification& notification);
const std::vector<LocalNotification>& scheduledLocalNotifications();
void cancelLocalNotification(size_t index);
void cancelAllLocalNotifications();

// Remote notifications: the type masks the application asked to register for. No push service
// reaches a desktop, so a registration gets a device token only when the setting
// FABLEMOOR_PUSH_TOKEN (hex digits, unset by default) names one; the handler then hears it.
void registerForRemoteNotifications(int typeMask);
const std::vector<int>& remoteNotificationRegistrations();
using RemoteTokenHandler = std::function<void(const std::vector<uint8_t>& deviceToken)>;
void setRemoteTokenHandler(RemoteTokenHandler handler);

// A notification's user info as the platform hands it over: a dictionary of texts, or null when it
// has none.
Value userInfoDictionary(const LocalNotification& notification);

// The notifications that opened the application, as its launch options carry them. A desktop
// process is never opened by a notification, so both are absent unless a test sets them.
struct LaunchNotifications {
    std::optional<LocalNotification> local;
    std::optional<Value> remote; // the payload
};
const LaunchNotifications& launchNotifications();
void setLaunchNotifications(const LaunchNotifications& notifications);

// Forgets everything above (for tests).
void resetNotifications();

} // namespace platform
