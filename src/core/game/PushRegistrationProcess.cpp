/*
 * Starts the native registration and, at the end, announces the closed prompt through a
 * requirement event, without looking at any registration result.
 */
#include "core/game/PushRegistrationProcess.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "game/social/PushNotificationManager.h"
#include "platform/apple/NativeBridges.h"

void PushRegistrationProcess::OnStart() {
    PushNotificationManager::GetInstance();
    nativeRegisterForRemoteNotifications();
}

void PushRegistrationProcess::OnEnd() {
    RequirementEvent(kPushPromptClosedRequirement).Send();
}
