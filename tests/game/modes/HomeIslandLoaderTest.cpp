// The home island loads one step a frame: the world steps alone while the game's start-up runs, with
// a loading screen of their own around them on a later switch home.
#include "IslandLoaderFixture.h"

#include "core/input/GestureManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests choose batching and start-up before they build the state, because its step list
// depends on both. They then run the steps by hand, through Update or LoadStep, and watch the step
// index, the log, the loading screen and the input lock.
class HomeIslandLoaderTest : public gametest::IslandLoaderFixture {
protected:
    void TearDown() override {
        mode_.reset();
        IslandLoaderFixture::TearDown();
    }

    std::unique_ptr<MainWorldGameMode> mode_;
};

struct StepListCase {
    bool batching;
    bool afterStartup;
    int32_t steps;
};

TEST_F(HomeIslandLoaderTest, TheListHoldsTwentyWorldStepsTwoMoreWithBatchingAndSixMoreOnALaterSwitch) {
    // Batching adds 2 steps and a finished start-up 6, so both together give 20 + 2 + 6 = 28. The
    // start-up cases come last, because the loop has no call that takes FinishStartup back.
    const StepListCase cases[] = {{false, false, 20}, {true, false, 22}, {false, true, 26}, {true, true, 28}};
    for (const StepListCase& c : cases) {
        SetBatching(c.batching);
        if (c.afterStartup) FinishStartup();
        mode_ = std::make_unique<MainWorldGameMode>(*game_);
        EXPECT_EQ(c.steps, mode_->GetStepCount()) << c.batching << c.afterStartup;
        EXPECT_EQ(c.steps, mode_->GetStepsTotal());
        EXPECT_EQ(0, mode_->GetStepIndex());
        EXPECT_FALSE(mode_->IsLoaded());
        mode_.reset();
        // Each round builds another state, so instances left in the managers are removed first.
        game_->GetManagers().ClearInstances();
    }
}

TEST_F(HomeIslandLoaderTest, EachFrameRunsOneStepAndTheBatchingStepsLogAtTheirPlaces) {
    UseSampleMenus();
    SetBatching(true);
    mode_ = std::make_unique<MainWorldGameMode>(*game_);
    testsupport::LogCapture log;
    std::vector<std::string> firstLines;
    for (int32_t frame = 0; frame < mode_->GetStepCount(); ++frame) {
        EXPECT_EQ(frame, mode_->GetStepIndex());
        // One update runs exactly one step, whatever the frame time; the index is checked on both
        // sides of the call.
        mode_->Update(0.016f);
        const std::vector<std::string> printed = log.textsOf(twf::kStandardOutput);
        // Keeps what had been printed by the end of the first step, to show that the batching
        // set-up belongs to that step.
        if (frame == 0) firstLines = printed;
        EXPECT_EQ(frame + 1, mode_->GetStepIndex());
    }
    EXPECT_TRUE(mode_->IsLoaded());
    EXPECT_EQ(mode_->GetStepsTotal(), mode_->GetStepsDone());
    EXPECT_EQ(1, std::count(firstLines.begin(), firstLines.end(), "GameMode::StaticBatchingInit\n"));
    const std::vector<std::string> printed = log.textsOf(twf::kStandardOutput);
    // Counted over the whole run: the batch update is logged by one step only.
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), "GameMode::UpdateBatch\n"));
    EXPECT_EQ(1u, mode_->GetCurrentModeId()) << "the modes step enters the care mode";
    ASSERT_NE(nullptr, mode_->GetActiveInteractionMode());
    EXPECT_EQ(1, mode_->GetActiveInteractionMode()->GetId());
    // The start-up's loading screen is not the state's.
    EXPECT_TRUE(DlcName().empty());
    EXPECT_EQ(0, DlcProgress());
}

TEST_F(HomeIslandLoaderTest, ALaterSwitchHomeShowsItsProgressAndReachesAHundredAtTheLastStep) {
    UseSampleMenus();
    UseSampleTexts();
    SetBatching(true);
    FinishStartup();
    mode_ = std::make_unique<MainWorldGameMode>(*game_);
    ASSERT_EQ(28, mode_->GetStepCount());
    std::vector<int32_t> shown;
    while (!mode_->IsLoaded()) {
        mode_->LoadStep();
        shown.push_back(DlcProgress());
        // The sample texts' English for "SOCIAL_LOADING" of the table "Menus".
        EXPECT_EQ("Loading...", DlcName());
    }
    ASSERT_EQ(28u, shown.size());
    // Whole-number division rounds down: step 1 shows 100 / 28 = 3, step 27 shows 2700 / 28 = 96,
    // and only step 28 reaches 100.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(int32_t(i + 1) * 100 / 28, shown[i]) << "after step " << i + 1;
    EXPECT_EQ(100, shown.back());
    EXPECT_LT(shown[shown.size() - 2], 100);
    EXPECT_TRUE(testsupport::clipVisible(menus(), "menu_loadingScreen.dlc"));
    // The loading clip is visible although its menu is not on the menu stack, so code that looks
    // for it there will not find it.
    EXPECT_EQ(-1, game_->menuManager->GetMenuIndexInStack("menu_loadingScreen"));
}

TEST_F(HomeIslandLoaderTest, InputIsOnAgainOnlyOnceEitherListHasRun) {
    game_->UseGestures();
    GestureManager& gestures = *game_->GetGestureManager();
    // The later switch comes second, since a finished start-up stays finished for the rest of the
    // test.
    for (const bool afterStartup : {false, true}) {
        // The start-up sequence or the game's state switch takes the input once before the state.
        gestures.DisableInput();
        if (afterStartup) FinishStartup();
        mode_ = std::make_unique<MainWorldGameMode>(*game_);
        while (!mode_->IsLoaded()) {
            // Checked before each step, the last included, so no earlier step may give the input
            // back.
            EXPECT_FALSE(gestures.IsInputEnabled()) << "at step " << mode_->GetStepIndex();
            mode_->LoadStep();
        }
        EXPECT_TRUE(gestures.IsInputEnabled()) << afterStartup;
        mode_.reset();
        game_->GetManagers().ClearInstances();
    }
}

TEST_F(HomeIslandLoaderTest, TheGamesSwitchHomeLeavesInputOnOnceTheIslandHasLoaded) {
    game_->UseGestures();
    GestureManager& gestures = *game_->GetGestureManager();
    FinishStartup();
    ASSERT_TRUE(gestures.IsInputEnabled());
    // Here the game makes the state itself and takes the input, where the other tests build the
    // state directly.
    game_->ChangeGameState(0, false);
    auto* home = dynamic_cast<MainWorldGameMode*>(game_->GetGameMode());
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(28, home->GetStepCount());
    while (!home->IsLoaded()) {
        EXPECT_FALSE(gestures.IsInputEnabled());
        home->LoadStep();
    }
    EXPECT_TRUE(gestures.IsInputEnabled());
    // The game holds this state and mode_ is empty, so it is removed through the game before the
    // fixture is taken down.
    game_->SetGameMode(nullptr);
}

} // namespace
