#include "game/social/PushNotificationManager.h"

PushNotificationManager* PushNotificationManager::GetInstance() {
    static PushNotificationManager instance;
    return &instance;
}
