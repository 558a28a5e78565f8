#include "game/tutorial/NotificationScheduler.h"

NotificationScheduler& NotificationScheduler::GetInstance() {
    static NotificationScheduler instance;
    return instance;
}
