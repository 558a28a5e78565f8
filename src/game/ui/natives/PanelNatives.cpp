/*
 * Answers two HUD buttons: the story button hands straight over to OpenCampaignMapFromHud, while
 * the goal button changes the panels first and only then sends its two events.
 */
#include "game/ui/natives/PanelNatives.h"

#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/ui/CombatPause.h"
#include "game/ui/GoalPanel.h"
#include "game/ui/PopupDialogs.h"

void NativeOpenCampaignMap(const plume::FunctionCall&) {
    OpenCampaignMapFromHud();
}

void NativeGoalButtonUp(const plume::FunctionCall&) {
    ToggleGoalPanel();
    CloseGoalDialog();
    RequirementEvent(kGoalButtonRequirement).Send();
    engine::swf::FlashScriptCommandEvent("GoalMenu", "open", 0).Post();
}
