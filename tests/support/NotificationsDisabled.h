#pragma once

#include "game/social/NotificationScheduler.h"

namespace testsupport {

// The scheduler's notifications are disabled for the guard's life and enabled again, even when a test
// fails.
class NotificationsDisabled {
public:
    explicit NotificationsDisabled(NotificationScheduler& scheduler) : scheduler_(scheduler) {
        scheduler_.SetEnabled(false);
    }
    ~NotificationsDisabled() { scheduler_.SetEnabled(true); }
    NotificationsDisabled(const NotificationsDisabled&) = delete;
    NotificationsDisabled& operator=(const NotificationsDisabled&) = delete;

private:
    NotificationScheduler& scheduler_;
};

} // namespace testsupport
