#pragma once

#include "platform/value/Value.h"

#include <cstdint>
#include <map>
#include <string>

// Plain functions through which game code reaches the platform's notifications and URLs, and the
// converters of platform dictionaries.

struct LocalNotificationRequest {
    uint32_t type = 0;
    int32_t subType = -1;
    std::string body;
    bool hasAction = false;
    std::string action;
    uint32_t delaySeconds = 0;
};

// Which notifications to cancel: by `id`, or by `type` when `id` is -1.
struct LocalNotificationKey {
    int32_t id = -1;
    int32_t type = 0;
};

// Keys in byte order. Whoever receives one owns it and deletes it.
using StringMap = std::map<std::string, std::string>;

struct RemoteNotificationMaps {
    StringMap topLevel;
    StringMap alert;
};

void nativeOpenURL(const char* url);
void nativeRegisterForRemoteNotifications();
void nativeCancelAllLocalNotifications();
void nativeScheduleLocalNotification(int32_t id, const LocalNotificationRequest& request);
int nativeCancelLocalNotification(const LocalNotificationKey& key);
int nativeCancelLocalNotificationById(int32_t id);

StringMap* dictionaryToStringMap(const platform::Value* dictionary);
RemoteNotificationMaps* remoteNotificationToMaps(const platform::Value* payload);
