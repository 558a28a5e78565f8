#pragma once

namespace plume {
struct FunctionCall;
}

// The HUD's story and goal buttons.
void NativeOpenCampaignMap(const plume::FunctionCall& call);
// The goal button: the goal panel opens or closes, a goal dialog closes, requirement 52 is sent and
// "GoalMenu" "open" posted.
void NativeGoalButtonUp(const plume::FunctionCall& call);
