#include "game/ui/hud/PanelNatives.h"

#include "core/events/RequirementEvent.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/ui/combat/CombatPause.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/goals/GoalPanel.h"

namespace {

constexpr int32_t kGoalButtonPressed = 52;

} // namespace

void NativeOpenCampaignMap(const plume::FunctionCall&) {
    OpenCampaignMapFromHud();
}

void NativeGoalButtonUp(const plume::FunctionCall&) {
    ToggleGoalPanel();
    CloseGoalDialog();
    RequirementEvent(kGoalButtonPressed).Send();
    engine::swf::FlashScriptCommandEvent("GoalMenu", "open", 0).Post();
}
