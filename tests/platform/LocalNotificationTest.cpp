#include "platform/device/Device.h"
#include "platform/notifications/Notifications.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

std::vector<std::string> logged;

void keepLine(const char* text) {
    logged.push_back(text);
}

// A desktop keeps what it is asked to schedule and says in its log when it would fire and what the
// application gave it to tell it apart.
TEST(LocalNotificationTest, TheStandInKeepsAndLogsWhatItSchedules) {
    logged.clear();
    const platform::LogWriter previous = platform::setLogWriter(&keepLine);
    platform::LocalNotification notification;
    notification.body = "Your drake is hungry";
    notification.fireDate = double(std::time(nullptr)) + 90;
    notification.userInfo = {{"LN_Type", "2"}, {"LN_ID", "7"}};
    platform::scheduleLocalNotification(notification);
    platform::setLogWriter(previous);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(platform::scheduledLocalNotifications()[0].userInfo, notification.userInfo);
    ASSERT_EQ(logged.size(), 1u);
    // The clock may tick between the two readings.
    const bool ninety =
        logged[0] == "Local notification scheduled: \"Your drake is hungry\" in 90 s {LN_ID=7 LN_Type=2}\n";
    const bool eightyNine =
        logged[0] == "Local notification scheduled: \"Your drake is hungry\" in 89 s {LN_ID=7 LN_Type=2}\n";
    EXPECT_TRUE(ninety || eightyNine) << logged[0];
    platform::resetNotifications();
}

} // namespace
