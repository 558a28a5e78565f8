#include "game/social/LocalNotificationManager.h"

#include <cstdlib>
#include <memory>

namespace {

// Types 1 and 2 carry a sub-type in "LN_SubType"; the others have none.
NotificationOrigin OriginOf(int32_t type, const StringMap& userInfo) {
    NotificationOrigin origin;
    origin.type = type;
    if (type == 1 || type == 2) {
        auto entry = userInfo.find("LN_SubType");
        origin.subType = entry == userInfo.end() ? -1 : std::atoi(entry->second.c_str());
    }
    return origin;
}

} // namespace

LocalNotificationManager* LocalNotificationManager::GetInstance() {
    static LocalNotificationManager instance;
    return &instance;
}

void LocalNotificationManager::OnLaunchLocalNotification(int32_t type, StringMap* userInfo) {
    std::unique_ptr<StringMap> owned(userInfo);
    launchedFromNotification_ = true;
    launchOrigin_ = OriginOf(type, owned ? *owned : StringMap());
}

void LocalNotificationManager::OnLocalNotification(bool wasInactive, int32_t type, StringMap* userInfo) {
    std::unique_ptr<StringMap> owned(userInfo);
    const NotificationOrigin origin = OriginOf(type, owned ? *owned : StringMap());
    if (wasInactive) resumeOrigin_ = origin;
}

void LocalNotificationManager::ClearOrigins() {
    launchedFromNotification_ = false;
    launchOrigin_ = NotificationOrigin();
    resumeOrigin_ = NotificationOrigin();
}
