// A goal that becomes done shows its reward dialog while the home island's care view is current.
#include "game/GameSceneFixture.h"
#include "support/game/ContractHud.h"

#include "core/audio/GameAudio.h"
#include "core/events/RequirementEvent.h"
#include "core/memory/GameNew.h"
#include "engine/ui/Hud.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "plume/fx/FlashFX.h"

#include <algorithm>

namespace {

constexpr uint32_t kCareView = 1;
constexpr uint32_t kEditView = 3;
constexpr int32_t kRecoverKind = 16;

// Builds just enough of the home island for a goal to complete and its dialog to appear: audio, a
// recording HUD and the main world mode with its cameras and views. Each check then runs a goal
// from start to completion in a chosen view and reads the HUD.
class GoalRewardsViewTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        game_->hud = contractHud_.Make();
        mode_ = new MainWorldGameMode(*game_);
        mode_->CreateCameras();
        mode_->CreateModes();
        game_->SetGameMode(mode_);
    }
    void TearDown() override {
        // The goals go first and the mode next, while the Game they refer to still exists; the
        // base teardown comes last.
        game_->goals.Clear();
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // A goal of one task that two recoveries complete, started; true when its reward dialog showed.
    bool RewardShownOnCompletionIn(uint32_t view) {
        // Lets the helper run more than once in a test: a goal left from an earlier call would
        // otherwise receive the event as well.
        game_->goals.Clear();
        GoalManager& goals = game_->goals;
        auto goal = std::make_unique<Goal>("g", "G", 1, "", "", 0, 2, &goals);
        goal->AddTask("GoalStart_Recover", "1", "", "", 0, 0, "");
        goals.AddGoal(std::move(goal));
        goals.StartGoals();
        // Requirements begin to listen only in the manager's update, so without this call the
        // event below would reach nobody.
        goals.Update(0.0f);
        mode_->ChangeMode(view);
        RequirementEvent(kRecoverKind).Send();
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        const plume::CharacterHandle dialog = game_->GetHud()->GetMovie()->find("DialogRewards");
        const bool populated =
            std::find(calls.begin(), calls.end(), "DialogRewards.rewards.onPopulate()") != calls.end();
        // The recorded call and the movie's frame are two signs of the same dialog, and they must
        // agree in both views.
        EXPECT_EQ(populated, dialog.getCurrentFrame() == dialog.getFrameForLabel("activated"));
        // The id is read only when the dialog was populated; it must be the 1 given to the goal
        // above.
        return populated &&
               game_->GetHud()->GetMovie()->find("DialogRewards.rewards").getMember("goal_id").toNumber() ==
                   1;
    }
    gametest::ContractHud contractHud_; // outlives the Game's HUD
    MainWorldGameMode* mode_ = nullptr;
};

TEST_F(GoalRewardsViewTest, TheRewardDialogShowsInTheCareViewOnly) {
    // The view without a dialog is tried first because the helper clears the goals between runs
    // but not the HUD.
    EXPECT_FALSE(RewardShownOnCompletionIn(kEditView));
    EXPECT_TRUE(RewardShownOnCompletionIn(kCareView));
}

} // namespace
