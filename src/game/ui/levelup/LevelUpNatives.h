#pragma once

#include <cstdint>
#include <string>

namespace plume {
struct FunctionCall;
}

// The level-up and achievement dialogs' continue and share buttons, and the mail button. A share
// button's network choice is 0 Facebook, 1 the community service, 2 Twitter, -1 the first the player
// is logged in to; any other choice names no network.
void NativeLevelUpPlayerDialogShareBtn(const plume::FunctionCall& call);
void NativeLevelUpMonsterDialogShareBtn(const plume::FunctionCall& call);
// The network choice, then the achievement as "id_tier".
void NativeAchievementDialogShareBtn(const plume::FunctionCall& call);
void NativeAchievementNotificationContinue(const plume::FunctionCall& call);
void NativeMonsterLevelUpContinue(const plume::FunctionCall& call);
void NativeLevelUpPlayerDialogContinueBtn(const plume::FunctionCall& call);
void NativeOnOpenMail(const plume::FunctionCall& call);

// The achievement's index in the list from "id_tier"; -1 when no achievement has the id.
int32_t FindSharedAchievement(const std::string& reference);
