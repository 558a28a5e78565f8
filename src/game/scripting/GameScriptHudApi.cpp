// The game script API's HUD, goal screen, menu and tutorial functions.
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/ui/TutorialDialogs.h"
#include "engine/ui/UiFlags.h"
#include "game/goals/GoalProgress.h"
#include "game/scripting/GameScriptApiGroups.h"
#include "game/scripting/ScriptLists.h"
#include "game/tutorial/TutorialCommands.h"
#include "game/tutorial/TutorialProgress.h"
#include "game/uilink/UiCommands.h"
#include "game/uilink/UiQueries.h"

#include <iterator>

namespace {

// The argument is a string id, not the text itself; the wording comes from LocalizedText, which
// gives an empty string without the game's localization.
std::string TextOfId(ScriptArgs& args, size_t index) {
    return LocalizedText(args.Get(index).AsInt());
}

// The second argument is read only when the first is true, so a script closes the dialog with a
// single false.
void ToggleMonsterLevelUp(ScriptArgs& args, ScriptResult&, void*) {
    if (args.Get(0).AsBool())
        PostCommand(uicommand::ShowLevelUpDialogMonster{args.GetText(1)});
    else
        PostCommand(uicommand::CloseLevelUpDialogMonster{});
}

void DisableAll(ScriptArgs&, ScriptResult&, void*) {
    HudDisableAll();
}

void Enable(ScriptArgs& args, ScriptResult&, void*) {
    HudEnable(args.GetText(0));
}

void ShowTutorialScreen(ScriptArgs&, ScriptResult&, void*) {
    ShowTutorialDialog();
}

void HideTutorialScreen(ScriptArgs&, ScriptResult&, void*) {
    DisableTutorialDialog();
}

void TutorialSetText(ScriptArgs& args, ScriptResult&, void*) {
    ShowTutorialText(TextOfId(args, 0));
}

void ShowTopTutorialScreen(ScriptArgs&, ScriptResult&, void*) {
    ShowTutorialTopDialog(nullptr);
}

void HideTopTutorialScreen(ScriptArgs&, ScriptResult&, void*) {
    HideTutorialDialogs();
}

void TopTutorialSetText(ScriptArgs& args, ScriptResult&, void*) {
    ShowTutorialTopText(TextOfId(args, 0));
}

void ShowGoalScreen(ScriptArgs& args, ScriptResult&, void*) {
    PostCommand(uicommand::ShowGoalDialog{args.GetText(0)});
}

void HideGoalScreen(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::CloseGoalDialog{});
}

// The id is asked of the UI at each call; this code remembers nothing of what ShowGoalScreen
// posted.
void ActiveGoalScreen(ScriptArgs&, ScriptResult& result, void*) {
    result.AddString(UiQueries::Of(GameServices::Get()).GetGoalDialogId().c_str());
}

void ToggleZoomButton(ScriptArgs& args, ScriptResult&, void*) {
    if (args.Get(0).AsBool())
        PostCommand(uicommand::ShowCareCloseButton{});
    else
        PostCommand(uicommand::HideCareCloseButton{});
}

// The three numbers go on in the script's order. SetGuideArrowPosition passes only the first two,
// so the third can be given only here.
void ShowGuideArrow(ScriptArgs& args, ScriptResult&, void*) {
    ShowTutorialArrow(args.Get(0).AsNumber(), args.Get(1).AsNumber(), args.Get(2).AsNumber());
}

void HideGuideArrow(ScriptArgs&, ScriptResult&, void*) {
    HideTutorialArrow();
}

void SetGuideArrowPosition(ScriptArgs& args, ScriptResult&, void*) {
    SetTutorialArrowPosition(args.Get(0).AsNumber(), args.Get(1).AsNumber());
}

void ShowSkipWaitDialog(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ShowSkipButton{});
}

// The item to focus comes from the constants table, not from the script, and is posted before the
// command that loads the bottom bar's content.
void ShowRushMiniShop(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(
        uicommand::SetShopFocusItem{ConstantsTable::GetInstance().Get(ConstantId::RushShopItem).GetString()});
    PostCommand(uicommand::LoadBottomBarContent{});
}

void DisableEditionMode(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetEditButtonEnabled{false});
}

void EnableEditionMode(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::SetEditButtonEnabled{true});
}

// The strings are the names scripts call, so changing one breaks the scripts that use it, while
// the C++ names are free to change. The order of the rows is the order of registration.
constexpr ScriptApiEntry kHudEntries[] = {
    {"Hud_ToggleMonsterLevelUp", ToggleMonsterLevelUp},
    {"Hud_DisableAll", DisableAll},
    {"Hud_Enable", Enable},
    {"Hud_ShowTutorialScreen", ShowTutorialScreen},
    {"Hud_HideTutorialScreen", HideTutorialScreen},
    {"Hud_Tutorial_SetText", TutorialSetText},
    {"Hud_ShowTopTutorialScreen", ShowTopTutorialScreen},
    {"Hud_HideTopTutorialScreen", HideTopTutorialScreen},
    {"Hud_TopTutorial_SetText", TopTutorialSetText},
    {"Hud_ShowGoalScreen", ShowGoalScreen},
    {"Hud_HideGoalScreen", HideGoalScreen},
    {"Hud_ActiveGoalScreen", ActiveGoalScreen},
    {"Hud_ToggleZoomButton", ToggleZoomButton},
    {"Hud_ShowGuideArrow", ShowGuideArrow},
    {"Hud_HideGuideArrow", HideGuideArrow},
    {"Hud_SetGuideArrowPosition", SetGuideArrowPosition},
    {"Hud_ShowSkipWaitDialog", ShowSkipWaitDialog},
    {"Hud_ShowRushMiniShop", ShowRushMiniShop},
    {"Hud_DisableEditionMode", DisableEditionMode},
    {"Hud_EnableEditionMode", EnableEditionMode},
};

// Both arguments are string ids: the first gives the title, the second the description.
void GoalSetTitleAndDescription(ScriptArgs& args, ScriptResult&, void*) {
    SetTutorialGoalTitle(TextOfId(args, 0));
    SetTutorialGoalDescription(TextOfId(args, 1));
}

// The goal screen's three task lines: the text field and the progress field of each.
struct TaskLine {
    // Plain function pointers let one table row stand for a line's pair of setters, so
    // GoalSetTaskText needs no branch for each line.
    void (*setText)(const std::string&);
    void (*setProgress)(const std::string&);
};
// The row's position decides its slot: the first row is slot 1, the third is slot 3.
constexpr TaskLine kTaskLines[] = {
    {SetTutorialGoalTaskText1, SetTutorialGoalTaskNumber1},
    {SetTutorialGoalTaskText2, SetTutorialGoalTaskNumber2},
    {SetTutorialGoalTaskText3, SetTutorialGoalTaskNumber3},
};
// Scripts number the lines from 1, the array from 0; this is the difference between the two.
constexpr int32_t kFirstTaskSlot = 1;

// Takes the slot, the string id of the text and the progress. The progress is shown as the script
// wrote it, so a script can pass something like "2/5" without a string id.
void GoalSetTaskText(ScriptArgs& args, ScriptResult&, void*) {
    const std::string progress = args.GetText(2);
    // Anything but a number as the second argument, a missing id for instance, empties the line's
    // text instead of being looked up; the progress is still set.
    const std::string text = args.Get(1).kind == ScriptValueKind::Number ? TextOfId(args, 1) : std::string();
    const int32_t slot = args.Get(0).AsInt();
    // With three rows this accepts slots 1 to 3. Slot 0 or 4 returns before either setter runs,
    // which also keeps the index below inside the array.
    if (slot < kFirstTaskSlot || slot >= kFirstTaskSlot + int32_t(std::size(kTaskLines))) return;
    // Slot 2 gives index 1, the row with SetTutorialGoalTaskText2 and SetTutorialGoalTaskNumber2.
    const TaskLine& line = kTaskLines[slot - kFirstTaskSlot];
    line.setText(text);
    line.setProgress(progress);
}

// The reward is the script's own text, unlike the title and description, which are string ids.
void GoalSetRewardText(ScriptArgs& args, ScriptResult&, void*) {
    SetTutorialGoalRewardText(args.GetText(0));
}

// These names share the Hud_ prefix with kHudEntries but form a separate run, because
// RegisterGameScriptApi places them after the monster functions.
constexpr ScriptApiEntry kGoalScreenEntries[] = {
    {"Hud_Goal_SetTitleAndDescription", GoalSetTitleAndDescription},
    {"Hud_Goal_SetTaskText", GoalSetTaskText},
    {"Hud_Goal_SetRewardText", GoalSetRewardText},
};

void MenuEnable(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::EnableMenuButton{});
}

void MenuDisable(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::InitMenuButtonDisabled{});
}

void BigWindowShow(ScriptArgs& args, ScriptResult&, void*) {
    const std::string title = TextOfId(args, 0);
    const std::string paragraph = TextOfId(args, 1);
    // Title and paragraph are set before the window is shown, so that it does not open with the
    // texts of an earlier call.
    SetBigTutorialTitle(title);
    SetBigTutorialText(paragraph);
    ShowBigTutorial();
}

void BigWindowHide(ScriptArgs&, ScriptResult&, void*) {
    HideBigTutorial();
}

// Does nothing while there is no game, as does StartGoals.
void StartTutorial(ScriptArgs&, ScriptResult&, void*) {
    if (GameServices* game = GameServices::Get()) game->GetTutorial().Start();
}

void TutorialDisableAll(ScriptArgs&, ScriptResult&, void*) {
    tutorial::DisableAll();
}

void StartGoals(ScriptArgs&, ScriptResult&, void*) {
    if (GameServices* game = GameServices::Get()) game->GetGoals().StartGoals();
}

constexpr ScriptApiEntry kMenuAndTutorialEntries[] = {
    {"Menu_Enable", MenuEnable},
    {"Menu_Disable", MenuDisable},
    {"Tutorial_BigWindow_Show", BigWindowShow},
    {"Tutorial_BigWindow_Hide", BigWindowHide},
    {"Start_Tutorial", StartTutorial},
    {"Tutorial_DisableAll", TutorialDisableAll},
    {"Start_Goals", StartGoals},
};

} // namespace

// These constants are visible to other sources only because the header declares them extern; a
// const at namespace scope would otherwise stay local to this one. MakeGroup takes the count from
// the array, so a new row needs no number changed.
const ScriptApiGroup kHudApi = MakeGroup(kHudEntries);
const ScriptApiGroup kGoalScreenApi = MakeGroup(kGoalScreenEntries);
const ScriptApiGroup kMenuAndTutorialApi = MakeGroup(kMenuAndTutorialEntries);
