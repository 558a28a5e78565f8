/*
 * Turns goals into records for the movie and carries the movie's goal buttons back to the goal
 * progress. Going out, a goal becomes a record with nested lists of tasks and rewards; coming
 * back, a task is named by the same "goal id:index" text that its record carried. Handlers that
 * find no game services or no monster to act on stop there. Ending a monster's wait pays first and
 * turns to the cash shop when the payment is refused.
 */
#include "game/ui/goals/GoalNatives.h"

#include "core/audio/GameSounds.h"
#include "core/localization/FormatLocalizedString.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/TextFormatting.h"
#include "game/behaviors/AIControllerBehaviour.h"
#include "game/data/HomeIslandControls.h"
#include "game/economy/CurrencyWrappers.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalProgress.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/ui/common/GameStateGlue.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/common/NativeConventions.h"
#include "game/ui/common/NativeObjects.h"
#include "game/ui/common/NativeTexts.h"
#include "game/ui/common/PopupDialogs.h"
#include "game/ui/goals/GoalPanel.h"
#include "game/ui/shop/ShopMenus.h"
#include "plume/FunctionCall.h"
#include "plume/script/ASArray.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGoalSoftCurrencyIcon = 1;
constexpr int32_t kGoalExperienceIcon = 3;
// Indexed by the task's number: task 0 of a goal with the key "K" reads "K_REQA", task 2 "K_REQC".
// From task 3 on the suffix is empty, so the text is that of the bare key.
constexpr const char* kTaskSuffixes[] = {"_REQA", "_REQB", "_REQC"};
constexpr int32_t kSuffixedTasks = 3;
constexpr int32_t kGoalHardTab = 1;
constexpr uint32_t kMissingForSkipText = TextId(kStoreTexts, 14);

// The text of the goal's key with the suffix in its category's table.
std::string goalText(const Goal& goal, const std::string& suffix, bool formatted) {
    std::string text = GameTextByKey(Goal::GetCategoryName(goal.GetCategory()), goal.GetTextKey() + suffix);
    if (formatted) FormatHtmlFontTags(text);
    return text;
}

// A task without a requirement still gets a record: not completed, nothing to locate, an empty
// progress text. The skip is visible for a price above 0.
MovieRecord taskRecord(const Goal& goal, int32_t index) {
    const RequirementBase* requirement = goal.GetTaskRequirement(index);
    const int32_t price = goal.GetTaskSkipPrice(index);
    MovieRecord task;
    // readTaskReference takes this text apart again, so both must keep the same form; task 1 of
    // goal "g7" is "g7:1".
    task.Set("uid", goal.GetId() + ":" + std::to_string(index))
        .Set("details", goalText(goal, index < kSuffixedTasks ? kTaskSuffixes[index] : "", true))
        .Set("completed", requirement && requirement->IsCompleted())
        .Set("showMeVisible", requirement && requirement->HasLocateAction())
        .Set("completionStatus", requirement ? requirement->GetProgressText() : std::string())
        .Set("coins", GroupedNumber(price))
        .Set("skipVisible", price > 0);
    return task;
}

// The goal and task of a reference with exactly one ":"; false for any other text.
bool readTaskReference(const std::string& reference, std::string& goalId, int32_t& task) {
    const size_t colon = reference.find(':');
    // The second search starts behind the first colon: "g7:2" passes, "g7" and "a:b:2" are
    // refused, and both outputs then stay as they were.
    if (colon == std::string::npos || reference.find(':', colon + 1) != std::string::npos) return false;
    goalId = reference.substr(0, colon);
    task = int32_t(std::strtol(reference.c_str() + colon + 1, nullptr, 10));
    return true;
}

// The home island's close-up; none while visiting.
ZoomMode* homeZoom() {
    HomeIslandControls* home = HomeIsland();
    return home ? home->GetZoomMode() : nullptr;
}

void openCashShopForSkip(GameServices& game, int32_t price) {
    const game::player::PlayerProfile* profile = game.GetPlayerProfile();
    // Without a profile the balance counts as 0 and the whole price is missing; with a price of 5
    // and a balance of 3 the shop's text is given 2.
    const int32_t missing = price - (profile ? profile->hardAccount.GetBalance() : 0);
    OpenHardCashShop(true, kGoalHardTab,
                     FormatLocalizedString(game.GetLocalizationService(), kMissingForSkipText, missing));
}

// The price paid rises over the monster as a spent amount.
void showPaidSkip(const MonsterInstance& monster, int32_t price) {
    // Purely visual: without the HUD or the monster's scene node nothing is shown, and the payment
    // made before stands. The sign is turned, so a price of 5 is spawned as -5.
    Hud* hud = GetGameHud();
    if (hud && monster.GetSceneNode())
        hud->GetFloatingTexts().Spawn(FloatingTextKind::HardCurrency,
                                      monster.GetSceneNode()->getAbsolutePosition(), -price);
}

} // namespace

MovieRecord BuildGoalRecord(const Goal& goal) {
    std::vector<MovieRecord> tasks;
    for (int32_t index = 0; index < goal.GetTaskCount(); ++index)
        tasks.push_back(taskRecord(goal, index));
    MovieRecord record;
    record.Set("id", goal.GetId())
        .Set("icon", goal.GetIcon())
        .Set("name", goalText(goal, "_TITLE", false))
        .Set("message", goalText(goal, "_DESC", true))
        .Set("rewardMsg", goalText(goal, "_DONE", true))
        .Set("completed", goal.IsDone())
        .SetList("subs", std::move(tasks))
        .SetList("rewards", {RewardRecord(kGoalSoftCurrencyIcon, goal.GetSoftReward()),
                             RewardRecord(kGoalExperienceIcon, goal.GetXpReward())});
    return record;
}

void NativeGetGoals(const plume::FunctionCall& call) {
    auto* goals = dynamic_cast<plume::ASArray*>(call.arg(0).toObject());
    GameServices* game = GameServices::Get();
    if (!goals || !game) return;
    for (const Goal* goal : game->GetGoals().GetCurrentGoals())
        goals->push(plume::ASValue(BuildGoalRecord(*goal).MakeObject(CallingPlayer(call))));
    if (call.result) call.result->setObject(goals);
    ClearLocateAndShopHighlights();
}

void NativeCompletedGoal(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    GoalProgress& goals = game->GetGoals();
    const std::string goalId = ArgText(call, 0);
    const Goal* goal = goals.FindGoal(goalId);
    // Asked before CompleteGoal, since completing may change the goal's state; the pointer isn't
    // used again afterwards. A call for an unknown or unfinished goal therefore skips the save.
    const bool collected = goal && goal->IsDone();
    goals.CompleteGoal(goalId);
    DisableRewardsDialog();
    goals.ShowRewardsOfDoneGoal();
    // The reward is paid into the balances: saved at once, as a bought tile is, so that a process ended
    // before the delayed save keeps it.
    if (collected) game->SaveGame(true, false);
}

void NativeOnLocateSubGoal(const plume::FunctionCall& call) {
    std::string goalId;
    int32_t task = 0;
    GameServices* game = GameServices::Get();
    if (game && readTaskReference(ArgText(call, 0), goalId, task)) game->GetGoals().LocateTask(goalId, task);
}

void NativeOnSubGoalSkip(const plume::FunctionCall& call) {
    std::string goalId;
    int32_t task = 0;
    GameServices* game = GameServices::Get();
    if (game && readTaskReference(ArgText(call, 0), goalId, task)) game->GetGoals().SkipTask(goalId, task);
}

void NativeSpecificGoalOnUp(const plume::FunctionCall& call) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    const std::vector<Goal*> goals = game->GetGoals().GetCurrentGoals();
    const int32_t slot = ArgInt(call, 0);
    // Slots count from 1, the list from 0: with three goals slot 3 is goals[2], while 0 and 4 do
    // nothing.
    if (slot < 1 || slot > int32_t(goals.size())) return;
    Goal& goal = *goals[size_t(slot - 1)];
    if (goal.IsDone()) {
        CloseGoalDialog();
        ShowGoalRewards(slot);
        return;
    }
    ShowGoalDialogAt(slot);
    // Cleared before the refresh, which reads the mark of the active goals: the button then no
    // longer flashes for this goal, and its slot text is hidden.
    goal.SetNew(false);
    RefreshGoalButton(false);
}

void NativeGoalShowDialog(const plume::FunctionCall& call) {
    ShowGoalDialog(ArgText(call, 0));
}

void NativeGoalDialogClose(const plume::FunctionCall&) {
    CloseGoalDialog();
    PostReport("GoalDialog", "closed");
}

void NativeSkipWaitTimeOnUp(const plume::FunctionCall&) {
    // The message and the sound come before the search for a monster, so they happen even when
    // there is no wait to skip.
    HideLevelUpMessage(false);
    PlaySoundEvent("EVT_GOALS_SKIP");
    ZoomMode* zoom = homeZoom();
    MonsterInstance* monster = zoom ? zoom->GetMonster().get() : nullptr;
    if (!monster) return;
    // Read once, before the wait ends: the payment, the shop's text, the tracking and the floating
    // amount all use this same price.
    const int32_t price = monster->GetSkipCost();
    if (!SpendHardCurrency(price)) {
        openCashShopForSkip(*GameServices::Get(), price);
        return;
    }
    const auto* controller =
        dynamic_cast<const AIControllerBehaviour*>(monster->FindBehaviour(BT_AI_CONTROLLER).get());
    // Reported before SkipWait, so that the gauge and the evolution level are those of the wait
    // just paid for; without an AI controller the gauge is given as 0.
    TrackingEvents::TrackSkipWait(controller ? controller->GetNextNeedGauge() : 0,
                                  int32_t(monster->GetEvolutionLevel()), price);
    zoom->GetCloseUpController().SkipWait();
    showPaidSkip(*monster, price);
    HideSkipButton();
}
