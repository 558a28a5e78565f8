#pragma once

#include "core/native/PlatformNotifications.h"

#include <cstdint>
#include <map>

// Which notification brought the player in: its type and sub-type (-1 when it has none).
struct NotificationOrigin {
    int32_t type = -1;
    int32_t subType = -1;
};

// The local notifications the game schedules on the platform. It numbers them, skips a type whose
// options switch is off, and keeps what it scheduled: those are the come-back reminders.
class LocalNotificationManager {
public:
    static constexpr int32_t kNotScheduled = -1;
    // Seconds since 1970; tests set their own.
    using Clock = int64_t (*)();

    // The process-wide manager, created on first use.
    static LocalNotificationManager* GetInstance();

    // Schedules the notification unless the running game's options switch its type off; the id it
    // was given, or kNotScheduled.
    int32_t Schedule(const LocalNotificationRequest& request);
    // Cancels a notification this manager scheduled; any other id does nothing.
    void Cancel(int32_t id);
    // Cancels every scheduled local notification of the application.
    void CancelAll();
    // Cancels the come-back reminders and schedules them again for the time each has left, so that
    // a switch turned off since then holds, and one whose time has passed is dropped.
    void ScheduleComebackReminders();
    size_t GetReminderCount() const { return reminders_.size(); }
    // Null brings back the system's clock.
    void SetClock(Clock clock);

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
    struct Reminder {
        LocalNotificationRequest request;
        int64_t dueTime = 0;
    };

    LocalNotificationManager();
    static bool IsAllowed(uint32_t type);

    Clock clock_;
    int32_t lastId_ = 0;
    std::map<int32_t, Reminder> reminders_;
    bool launchedFromNotification_ = false;
    NotificationOrigin launchOrigin_;
    NotificationOrigin resumeOrigin_;
};
