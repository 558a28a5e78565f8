/*
 * Starts with every notification switch on and answers whether a notification type is allowed.
 */
#include "core/options/GameOptions.h"

#include <algorithm>

namespace {

struct NotificationSwitch {
    int32_t type;
    int entry; // numbered from 1
};
// Types and entries do not run in step: type 4 uses entry 8, so switches[7], while type 3 gives
// -1.
constexpr NotificationSwitch kNotificationSwitches[] = {{1, 1}, {2, 5}, {5, 7}, {4, 8}};

} // namespace

GameOptions::GameOptions() : promotionEndTime(boost::posix_time::not_a_date_time) {
    std::fill(std::begin(switches), std::end(switches), 1);
}

int GameOptions::NotificationSwitchIndex(int32_t type) {
    for (const NotificationSwitch& entry : kNotificationSwitches)
        if (entry.type == type) return entry.entry - 1;
    return -1;
}

bool GameOptions::AllowsNotification(int32_t type) const {
    const int index = NotificationSwitchIndex(type);
    return index < 0 || switches[index] != 0;
}
