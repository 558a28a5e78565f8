#include "core/game/PushRegistrationProcess.h"

#include "game/social/PushNotificationManager.h"
#include "game/tutorial/RequirementEvent.h"
#include "platform/apple/NativeBridges.h"

void PushRegistrationProcess::OnStart() {
    PushNotificationManager::GetInstance();
    nativeRegisterForRemoteNotifications();
}

void PushRegistrationProcess::OnEnd() {
    RequirementEvent(kRequirementKind).Send();
}
