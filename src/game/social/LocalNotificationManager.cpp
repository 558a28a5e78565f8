/*
 * Numbers the notifications handed to the platform and keeps each with its due time, so that it
 * can be cancelled or scheduled again under the same id. The options switch is checked on first
 * scheduling and again on rescheduling. Separately, the manager records which notification
 * launched or resumed the game, until ClearOrigins.
 */
#include "game/social/LocalNotificationManager.h"

#include "core/options/GameOptions.h"
#include "core/services/GameServices.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

int64_t systemTime() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Types 1 and 2 carry a sub-type in "LN_SubType"; the others have none.
NotificationOrigin OriginOf(int32_t type, const StringMap& userInfo) {
    NotificationOrigin origin;
    origin.type = type;
    if (type == 1 || type == 2) {
        auto entry = userInfo.find("LN_SubType");
        // A missing sub-type gives -1, but text that does not start with a number gives 0.
        origin.subType = entry == userInfo.end() ? -1 : std::atoi(entry->second.c_str());
    }
    return origin;
}

} // namespace

LocalNotificationManager::LocalNotificationManager() : clock_(&systemTime) {}

void LocalNotificationManager::SetClock(Clock clock) {
    clock_ = clock ? clock : &systemTime;
}

LocalNotificationManager* LocalNotificationManager::GetInstance() {
    static LocalNotificationManager instance;
    return &instance;
}

// Without a running game no one has switched anything off.
bool LocalNotificationManager::IsAllowed(uint32_t type) {
    GameServices* game = GameServices::Get();
    return !game || game->GetOptions().AllowsNotification(static_cast<int32_t>(type));
}

int32_t LocalNotificationManager::Schedule(const LocalNotificationRequest& request) {
    if (!IsAllowed(request.type)) return kNotScheduled;
    const int32_t id = ++lastId_;
    nativeScheduleLocalNotification(id, request);
    // The due time is absolute: a delay of 60 asked for at 1000 is kept as 1060.
    reminders_[id] = {request, clock_() + request.delaySeconds};
    return id;
}

void LocalNotificationManager::Cancel(int32_t id) {
    // An id that is unknown or already cancelled stops here and never reaches the platform.
    if (reminders_.erase(id) == 0) return;
    nativeCancelLocalNotificationById(id);
}

void LocalNotificationManager::CancelAll() {
    reminders_.clear();
    nativeCancelAllLocalNotifications();
}

void LocalNotificationManager::ScheduleComebackReminders() {
    const int64_t now = clock_();
    for (auto entry = reminders_.begin(); entry != reminders_.end();) {
        nativeCancelLocalNotificationById(entry->first);
        Reminder& reminder = entry->second;
        if (reminder.dueTime <= now || !IsAllowed(reminder.request.type)) {
            // erase returns the following entry, so this path must skip the increment below.
            entry = reminders_.erase(entry);
            continue;
        }
        // The check above leaves a positive difference: due at 1060, now 1040 gives 20. dueTime
        // itself stays put, so repeated calls do not postpone the reminder.
        reminder.request.delaySeconds = static_cast<uint32_t>(reminder.dueTime - now);
        nativeScheduleLocalNotification(entry->first, reminder.request);
        ++entry;
    }
}

void LocalNotificationManager::OnLaunchLocalNotification(int32_t type, StringMap* userInfo) {
    std::unique_ptr<StringMap> owned(userInfo);
    launchedFromNotification_ = true;
    launchOrigin_ = OriginOf(type, owned ? *owned : StringMap());
}

void LocalNotificationManager::OnLocalNotification(bool wasInactive, int32_t type, StringMap* userInfo) {
    // Taken over first, so that the map is freed even when the origin is not kept; a null map
    // counts as empty.
    std::unique_ptr<StringMap> owned(userInfo);
    const NotificationOrigin origin = OriginOf(type, owned ? *owned : StringMap());
    if (wasInactive) resumeOrigin_ = origin;
}

void LocalNotificationManager::ClearOrigins() {
    launchedFromNotification_ = false;
    launchOrigin_ = NotificationOrigin();
    resumeOrigin_ = NotificationOrigin();
}
