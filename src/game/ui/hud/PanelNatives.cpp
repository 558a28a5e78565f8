/*
 * Button handlers that ignore their call arguments and forward each press to the campaign map or
 * the goal panel.
 */
#include "game/ui/hud/PanelNatives.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/ui/combat/CombatPause.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/goals/GoalPanel.h"

void NativeOpenCampaignMap(const plume::FunctionCall&) {
    OpenCampaignMapFromHud();
}

void NativeGoalButtonUp(const plume::FunctionCall&) {
    ToggleGoalPanel();
    // The dialog closes whether the toggle opened or closed the panel.
    CloseGoalDialog();
    RequirementEvent(kGoalButtonRequirement).Send();
    engine::swf::FlashScriptCommandEvent("GoalMenu", "open", 0).Post();
}
