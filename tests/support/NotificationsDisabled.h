#pragma once

#include "game/social/NotificationScheduler.h"

namespace testsupport {

// Notifications are disabled for the guard's life and enabled again, even when a test fails.
class NotificationsDisabled {
public:
    NotificationsDisabled() { NotificationScheduler::SetEnabled(false); }
    ~NotificationsDisabled() { NotificationScheduler::SetEnabled(true); }
    NotificationsDisabled(const NotificationsDisabled&) = delete;
    NotificationsDisabled& operator=(const NotificationsDisabled&) = delete;
};

} // namespace testsupport
