// The goal button and panel follow the goal manager's active goals: the count, the new-goal marker,
// the slots, and the panel's open state with its sounds.
#include "GameSceneFixture.h"

#include "engine/ui/Hud.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/ui/GoalPanel.h"
#include "support/AudioEventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class GoalPanelTest : public gametest::GameSceneFixture {
protected:
    // The HUD is made before the panel is closed, because closing sends commands to it. A
    // destroyed goal manager is made anew by the next GetInstance, so no goals carry over from
    // another test. Closing with false plays no sound, which leaves the recorder empty.
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->hud = new Hud();
        sounds_.emplace();
        GoalManager::Destroy();
        CloseGoalPanel(false);
    }
    // The panel is closed while the HUD and the goals it deals with still exist.
    void TearDown() override {
        CloseGoalPanel(false);
        GoalManager::Destroy();
        GameSceneFixture::TearDown();
    }
    // Goals at level 0, one per category (four at most), started: each active at once; the first `fresh`
    // ones are new.
    void StartGoals(int32_t count, int32_t fresh = 0) {
        // The loop index serves as the category, which keeps the goals from sharing one. Goals are
        // marked new only after the start, as GetActiveGoal counts among the active ones.
        GoalManager& goals = GoalManager::GetInstance();
        for (int32_t i = 0; i < count; ++i) {
            const std::string id = "g" + std::to_string(i);
            goals.AddGoal(std::make_unique<Goal>(id, id, 1, "", "icon" + id + ".png", 0, i, &goals));
        }
        goals.StartGoals();
        for (int32_t i = 0; i < fresh; ++i)
            goals.GetActiveGoal(i)->SetNew(true);
    }
    // Matches whole recorded lines and counts from the making of the HUD. A test about repeated
    // calls has to compare with an earlier count.
    size_t Count(const std::string& call) const {
        const std::vector<std::string>& calls = game_->GetHud()->GetRecordedCalls();
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    Hud& hud() { return *game_->GetHud(); }
    std::optional<testsupport::AudioEventRecorder> sounds_; // made once the fixture's application is
};

TEST_F(GoalPanelTest, ToggleOpensThenClosesWithOneSoundEach) {
    StartGoals(1);
    EXPECT_TRUE(ToggleGoalPanel());
    // The label carries the number of goals, not a goal's id: the only goal here is "g0", yet the
    // label is "g1". Three goals give "g3".
    EXPECT_EQ(hud().GetClip("bottomBar.goal").label, "g1");
    EXPECT_FALSE(ToggleGoalPanel());
    EXPECT_EQ(hud().GetClip("bottomBar.goal").label, "init");
    EXPECT_EQ(sounds_->Names(), (std::vector<std::string>{"EVT_GOALS_OPEN", "EVT_GOALS_CLOSE"}));
}

TEST_F(GoalPanelTest, WithoutGoalsThePanelStaysClosedAndSilent) {
    StartGoals(0);
    OpenGoalPanel(true);
    EXPECT_FALSE(IsGoalPanelOpen());
    EXPECT_EQ(hud().GetClip("bottomBar.goal").label, "init");
    // Even with the sound asked for, closing a panel that is already closed stays silent.
    CloseGoalPanel(true);
    EXPECT_TRUE(sounds_->Names().empty());
    EXPECT_FALSE(hud().IsClipVisible("bottomBar.goal.btn_goal.available"));
}

TEST_F(GoalPanelTest, TheButtonShowsTheCountAndFlashesForANewGoal) {
    StartGoals(3, 1);
    RefreshGoalButton(false);
    // At least one, since starting the goals may already have sent the same count.
    EXPECT_GE(Count("bottomBar updateGoalCount(3)"), 1u);
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.goal.btn_goal.available"));
    EXPECT_EQ(hud().GetClip("bottomBar.goal.btn_goal.available").label, "flash");
    EXPECT_TRUE(hud().IsClipVisible("goal.goalOne.tf"));
    EXPECT_FALSE(hud().IsClipVisible("goal.goalTwo.tf"));
    EXPECT_FALSE(hud().IsClipVisible("goal.goalThree.tf"));
    OpenGoalPanel(false);
    EXPECT_EQ(hud().GetClip("bottomBar.goal").label, "g3");
    EXPECT_TRUE(sounds_->Names().empty()) << "opened without its sound";
}

TEST_F(GoalPanelTest, RefreshingTheListReopensOnlyAnExpandedPanel) {
    StartGoals(2);
    // Taken before the refresh, so that calls from the set-up do not count.
    const size_t opensBefore = Count("bottomBar.goal gotoAndPlay g2");
    RefreshGoalList(true);
    EXPECT_EQ(Count("bottomBar.goal gotoAndPlay g2"), opensBefore) << "collapsed: only the list";
    EXPECT_GE(Count("DialogGoal.goals onPopulate()"), 1u);
    OpenGoalPanel(false);
    RefreshGoalList(true);
    // One call comes from opening the panel and one from the refresh, which plays the open label
    // again because the panel is expanded.
    EXPECT_EQ(Count("bottomBar.goal gotoAndPlay g2"), opensBefore + 2);
}

} // namespace
