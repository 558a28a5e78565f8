// The goal button and panel follow the goal manager's active goals: the count, the new-goal marker,
// the slots, and the panel's open state with its sounds.
#include "game/GameSceneFixture.h"
#include "support/game/ContractHud.h"

#include "engine/ui/Hud.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/ui/goals/GoalPanel.h"
#include "game/ui/hud/PanelNatives.h"
#include "plume/fx/FlashFX.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"
#include "support/RequirementRecorder.h"
#include "support/ScriptCommandCatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::contractClip;
using testsupport::contractField;

constexpr char kGoalButton[] = "bottomBar.goal";
constexpr char kAvailableMarker[] = "bottomBar.goal.btn_goal.available";

// The HUD's clips with the goal button's panel labels, its marker, its slots and the bar's count.
std::vector<testsupport::ContractClip> goalClips() {
    std::vector<testsupport::ContractClip> clips = gametest::gameHudClips();
    const std::vector<testsupport::ContractClip> goal = {
        gametest::calling(contractClip(kGoalButton, {"idle", "init", "g1", "g2", "g3", "g4", "g5"}),
                          {"refresh", "refreshFrame"}),
        contractClip(kAvailableMarker, {"idle", "flash"}),
        gametest::contractMethods("bottomBar", {"openingMenu", "menuHighlight", "changeMode",
                                                "checkForClosingMenu", "updateGoalCount"}),
    };
    clips.insert(clips.end(), goal.begin(), goal.end());
    for (const char* slot : {"goalOne", "goalTwo", "goalThree", "goalFour", "goalFive"}) {
        const std::string path = std::string(kGoalButton) + "." + slot;
        clips.push_back(contractClip(path + ".icon.bmp"));
        clips.push_back(contractField(path + ".tf"));
    }
    return clips;
}

class GoalPanelTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->hud = contractHud_.Make(goalClips());
        sounds_.emplace();
        game_->goals.Clear();
        CloseGoalPanel(false);
    }
    void TearDown() override {
        CloseGoalPanel(false);
        game_->goals.Clear();
        GameSceneFixture::TearDown();
    }
    // Goals at level 0, one per category (four at most), started: each active at once; the first `fresh`
    // ones are new.
    void StartGoals(int32_t count, int32_t fresh = 0) {
        GoalManager& goals = game_->goals;
        for (int32_t i = 0; i < count; ++i) {
            const std::string id = "g" + std::to_string(i);
            goals.AddGoal(std::make_unique<Goal>(id, id, 1, "", "icon" + id + ".png", 0, i, &goals));
        }
        goals.StartGoals();
        for (int32_t i = 0; i < fresh; ++i)
            goals.GetActiveGoal(i)->SetNew(true);
    }
    size_t Count(const std::string& call) const {
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    Hud& hud() { return *game_->GetHud(); }
    // The movie holds the clip, so a hidden reading is the clip's own and not a missing path's.
    bool Hidden(const char* path) {
        return hud().GetMovie() && hud().GetMovie()->find(path).isValid() && !hud().IsClipVisible(path);
    }
    gametest::ContractHud contractHud_;                     // outlives the Game's HUD
    std::optional<testsupport::AudioEventRecorder> sounds_; // made once the fixture's application is
};

TEST_F(GoalPanelTest, ToggleOpensThenClosesWithOneSoundEach) {
    StartGoals(1);
    EXPECT_TRUE(ToggleGoalPanel());
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "g1");
    EXPECT_FALSE(ToggleGoalPanel());
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "init");
    EXPECT_EQ(sounds_->Names(), (std::vector<std::string>{"EVT_GOALS_OPEN", "EVT_GOALS_CLOSE"}));
}

TEST_F(GoalPanelTest, TheGoalButtonsReleaseTogglesThePanelAndTellsTheGoalsAndTheMenus) {
    StartGoals(1);
    testsupport::RequirementRecorder requirements(game_->getEventManager());
    testsupport::ScriptCommandCatcher commands;
    commands.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
    game_->getEventManager().addEventReceiver(&commands, 1, {});
    testsupport::NativeCalls call;
    NativeGoalButtonUp(call({}));
    EXPECT_TRUE(IsGoalPanelOpen());
    NativeGoalButtonUp(call({}));
    EXPECT_FALSE(IsGoalPanelOpen());
    game_->getEventManager().dispatchQueuedEvents();
    game_->getEventManager().removeEventReceiver(&commands);
    ASSERT_EQ(requirements.events.size(), 2u);
    EXPECT_EQ(requirements.events[0].kind, 52);
    EXPECT_EQ(commands.seen, (std::vector<std::string>{"DialogGoal/closed", "GoalMenu/open",
                                                       "DialogGoal/closed", "GoalMenu/open"}));
}

TEST_F(GoalPanelTest, WithoutGoalsThePanelStaysClosedAndSilent) {
    StartGoals(0);
    OpenGoalPanel(true);
    EXPECT_FALSE(IsGoalPanelOpen());
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "init");
    CloseGoalPanel(true);
    EXPECT_TRUE(sounds_->Names().empty());
    EXPECT_TRUE(Hidden(kAvailableMarker));
}

TEST_F(GoalPanelTest, TheButtonShowsTheCountAndFlashesForANewGoal) {
    StartGoals(3, 1);
    hud().SetClipVisible(kAvailableMarker, false);
    hud().SetClipVisible("bottomBar.goal.goalOne.tf", false);
    RefreshGoalButton(false);
    EXPECT_GE(Count("bottomBar.updateGoalCount(3)"), 1u);
    EXPECT_TRUE(hud().IsClipVisible(kAvailableMarker));
    EXPECT_EQ(hud().GetClip(kAvailableMarker).label, "flash");
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.goal.goalOne.tf"));
    EXPECT_TRUE(Hidden("bottomBar.goal.goalTwo.tf"));
    EXPECT_TRUE(Hidden("bottomBar.goal.goalThree.tf"));
    OpenGoalPanel(false);
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "g3");
    EXPECT_TRUE(sounds_->Names().empty()) << "opened without its sound";
}

TEST_F(GoalPanelTest, RefreshingTheListReopensOnlyAnExpandedPanel) {
    StartGoals(2);
    RefreshGoalList(true);
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "init") << "collapsed: only the list";
    EXPECT_FALSE(hud().GetClip(kGoalButton).playing) << "collapsed: only the list";
    EXPECT_GE(Count("DialogGoal.goals.onPopulate()"), 1u);
    OpenGoalPanel(false);
    EXPECT_TRUE(hud().GetClip(kGoalButton).playing);
    // Stopped where it opened: only a reopening plays the panel again.
    hud().StopAtLabel(kGoalButton, "g2");
    RefreshGoalList(true);
    EXPECT_EQ(hud().GetClip(kGoalButton).label, "g2");
    EXPECT_TRUE(hud().GetClip(kGoalButton).playing);
}

} // namespace
