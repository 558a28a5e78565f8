#include "game/social/LocalNotificationManager.h"

LocalNotificationManager* LocalNotificationManager::GetInstance() {
    static LocalNotificationManager instance;
    return &instance;
}
