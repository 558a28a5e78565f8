#pragma once

#include "core/native/PlatformNotifications.h"

#include <cstdint>

// Which notification brought the player in: its type and sub-type (-1 when it has none).
struct NotificationOrigin {
    int32_t type = -1;
    int32_t subType = -1;
};

// The local notifications the game schedules, among them the come-back reminders.
class LocalNotificationManager {
public:
    // The process-wide manager, created on first use.
    static LocalNotificationManager* GetInstance();

    // Cancels the come-back reminders and schedules them again.
    void ScheduleComebackReminders() { ++reminderSchedules_; }
    int32_t GetReminderSchedules() const { return reminderSchedules_; }

    // A notification opened the game; the manager takes the map and frees it.
    void OnLaunchLocalNotification(int32_t type, StringMap* userInfo);
    // A notification arrived while the game ran; `wasInactive` when the player opened the game with it.
    void OnLocalNotification(bool wasInactive, int32_t type, StringMap* userInfo);

    bool IsLaunchedFromNotification() const { return launchedFromNotification_; }
    const NotificationOrigin& GetLaunchOrigin() const { return launchOrigin_; }
    const NotificationOrigin& GetResumeOrigin() const { return resumeOrigin_; }
    // Forgets where the player came from (for tests).
    void ClearOrigins();

private:
    int32_t reminderSchedules_ = 0;
    bool launchedFromNotification_ = false;
    NotificationOrigin launchOrigin_;
    NotificationOrigin resumeOrigin_;
};
