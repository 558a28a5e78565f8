#pragma once

namespace plume {
struct FunctionCall;
}

// The HUD's story button and the monster panel's rename field.
void NativeOpenCampaignMap(const plume::FunctionCall& call);
// The goal button: the goal panel opens or closes, a goal dialog closes, requirement 52 is sent and
// "GoalMenu" "open" posted.
void NativeGoalButtonUp(const plume::FunctionCall& call);
void NativeStartMonsterRename(const plume::FunctionCall& call);
void NativeQuitMonsterRename(const plume::FunctionCall& call);
void NativeConfirmMonsterRename(const plume::FunctionCall& call);
