#pragma once

// The process-wide scheduler of the game's notifications, created on first use.
class NotificationScheduler {
public:
    static NotificationScheduler& GetInstance();
};
