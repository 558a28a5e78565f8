#pragma once

#include "platform/value/Value.h"

#include <cstdint>
#include <map>
#include <string>

// Plain functions through which game code reaches the platform: notifications, URLs and the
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

// The ads, through the application delegate. nativeInitAdController runs on the main thread and
// returns once it has; each step runs the next ad start-up stage and answers whether more follow.
void nativeStartAds();
void nativeEndAds();
void nativeInitAdController();
bool nativeInitAdControllerStep();
// Shows the banner, and turns it to the device's orientation 1.5 seconds later.
void nativeShowAdBanner();
void nativeHideAdBanner();
void nativeShowFreeCash();

// Fills a promotion link template: every "FROMGAME", "TOGAME", "COUNTRY", "LANG", "DEVICE",
// "VERSION", "FIRMWARE", "UDIDPHONE", "PROMOTEDGAME" and "PUSHCTG", in this order, each over the text
// made so far. An empty promoted game is the own game; unavailable values are empty.
void nativeBuildPromoURL(std::string& result, const std::string& linkTemplate, const std::string& category,
                         const std::string& promotedGame);
void nativeBuildPromoURLSimple(std::string& result, const std::string& linkTemplate);

// The hidden monster-name field of the main window's root view controller.
void nativeStartEditingMonsterName(const char* name);
void nativeEndEditingMonsterName();
