#pragma once

#include <cstdint>

// The local notifications the game schedules, among them the come-back reminders.
class LocalNotificationManager {
public:
    // The process-wide manager, created on first use.
    static LocalNotificationManager* GetInstance();

    // Cancels the come-back reminders and schedules them again.
    void ScheduleComebackReminders() { ++reminderSchedules_; }
    int32_t GetReminderSchedules() const { return reminderSchedules_; }

private:
    int32_t reminderSchedules_ = 0;
};
