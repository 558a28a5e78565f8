/*
 * Passes the game's notification and URL requests to the platform and turns platform dictionaries
 * into string maps. Scheduling writes the id, type and subtype as decimal text into the
 * notification's user info, and cancelling compares that same text, so both must keep the same
 * keys and number format.
 */
#include "core/native/PlatformNotifications.h"

#include "core/memory/GameNew.h"
#include "platform/device/Device.h"
#include "platform/notifications/Notifications.h"
#include "platform/url/Url.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int kRemoteNotificationTypes = 7; // badge, sound and alert

// The longest int32_t text, "-2147483648", takes 11 characters and a terminator, so 16 bytes hold
// every value.
std::string decimal(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

} // namespace

void nativeOpenURL(const char* url) {
    if (url) platform::openUrl(platform::escapeUrl(url));
}

void nativeRegisterForRemoteNotifications() {
    platform::registerForRemoteNotifications(kRemoteNotificationTypes);
}

void nativeCancelAllLocalNotifications() {
    platform::cancelAllLocalNotifications();
}

void nativeScheduleLocalNotification(int32_t id, const LocalNotificationRequest& request) {
    platform::LocalNotification notification;
    notification.body = request.body;
    notification.hasAction = request.hasAction;
    notification.action = request.hasAction ? request.action : std::string();
    // Added as a double, so a large delay cannot wrap around in 32 bits.
    notification.fireDate = static_cast<double>(std::time(nullptr)) + request.delaySeconds;
    notification.sound = "default";
    notification.badgeNumber = -1;
    // The type is cast to int32_t because the cancelling key holds it signed; both then print the
    // same digits.
    notification.userInfo = {{"LN_ID", decimal(id)},
                             {"LN_Type", decimal(static_cast<int32_t>(request.type))},
                             {"LN_SubType", decimal(request.subType)}};
    platform::scheduleLocalNotification(notification);
}

int nativeCancelLocalNotification(const LocalNotificationKey& key) {
    const bool byId = key.id != -1;
    const std::string matchKey = byId ? "LN_ID" : "LN_Type";
    const std::string matchText = decimal(byId ? key.id : key.type);
    const auto& scheduled = platform::scheduledLocalNotifications();
    for (size_t i = 0; i < scheduled.size(); ++i) {
        if (!scheduled[i].hasUserInfo) continue;
        auto entry = scheduled[i].userInfo.find(matchKey);
        if (entry == scheduled[i].userInfo.end() || entry->second != matchText) continue;
        // Returning at once keeps the index and the list reference from being used after the
        // cancellation. One call therefore cancels one notification at most, the first match.
        platform::cancelLocalNotification(i);
        return 1;
    }
    return 0;
}

int nativeCancelLocalNotificationById(int32_t id) {
    return nativeCancelLocalNotification(LocalNotificationKey{id, -1});
}

StringMap* dictionaryToStringMap(const platform::Value* dictionary) {
    auto* map = GAME_NEW StringMap();
    // A null or a value of another kind gives an empty map, which the caller still deletes.
    if (!dictionary || dictionary->kind() != platform::Value::Kind::Dictionary) return map;
    for (const platform::Value::Entry& entry : dictionary->entries()) {
        platform::log("key: %s\n", entry.first.c_str());
        // Texts and numbers keep their text; dictionaries, arrays and nulls become empty. The first
        // value of a repeated key stays.
        map->emplace(entry.first, entry.second.displayText());
    }
    return map;
}

RemoteNotificationMaps* remoteNotificationToMaps(const platform::Value* payload) {
    auto* maps = GAME_NEW RemoteNotificationMaps();
    StringMap* topLevel = dictionaryToStringMap(payload);
    maps->topLevel = std::move(*topLevel);
    delete topLevel;
    // A missing payload, "aps" or "alert" becomes null here and ends as an empty alert map, as
    // does an alert that is plain text.
    const platform::Value* aps = payload ? payload->find("aps") : nullptr;
    StringMap* alert = dictionaryToStringMap(aps ? aps->find("alert") : nullptr);
    maps->alert = std::move(*alert);
    delete alert;
    return maps;
}
