#include "core/game/PushRegistrationProcess.h"

#include "core/events/RequirementEvent.h"
#include "platform/apple/NativeBridges.h"
#include "game/social/PushNotificationManager.h"

void PushRegistrationProcess::OnStart() {
    PushNotificationManager::GetInstance();
    nativeRegisterForRemoteNotifications();
}

void PushRegistrationProcess::OnEnd() {
    RequirementEvent(kRequirementKind).Send();
}
