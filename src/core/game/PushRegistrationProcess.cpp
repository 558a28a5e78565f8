#include "core/game/PushRegistrationProcess.h"

#include "core/events/RequirementEvent.h"
#include "core/native/NativeBridges.h"
#include "game/social/PushNotificationManager.h"

void PushRegistrationProcess::OnStart() {
    PushNotificationManager::GetInstance();
    nativeRegisterForRemoteNotifications();
}

void PushRegistrationProcess::OnEnd() {
    RequirementEvent(kRequirementKind).Send();
}
