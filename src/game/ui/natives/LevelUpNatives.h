#pragma once

#include <cstdint>
#include <string>

namespace plume {
struct FunctionCall;
}

// The level-up and achievement dialogs' continue and share buttons, the mail button and the text
// flush point of a movie.
void NativeLevelUpPlayerDialogShareBtn(const plume::FunctionCall& call);
void NativeLevelUpMonsterDialogShareBtn(const plume::FunctionCall& call);
// The network choice, then the achievement as "id_tier".
void NativeAchievementDialogShareBtn(const plume::FunctionCall& call);
void NativeAchievementNotificationContinue(const plume::FunctionCall& call);
void NativeMonsterLevelUpContinue(const plume::FunctionCall& call);
void NativeLevelUpPlayerDialogContinueBtn(const plume::FunctionCall& call);
void NativeOnOpenMail(const plume::FunctionCall& call);
// Each time the clip is drawn, its movie's deferred texts are drawn at once.
void NativeRegisterFlushText(const plume::FunctionCall& call);

// The providers of a share button's network: 0 Facebook, 1 the community service, 2 Twitter; any
// other choice names no network.
uint32_t ShareProvidersOf(int32_t choice);
// The achievement's index in the list from "id_tier"; -1 when no achievement has the id.
int32_t FindSharedAchievement(const std::string& reference);
