/*
 * Drives a TestGame through its loading step by step and checks the order, the waiting, the
 * progress and the effects of the steps. The fixture writes an empty database and makes a fresh
 * game for each test; the tests then move mainSteps forward by running or skipping steps. List
 * indices start at 0 while the steps are numbered from 6, so step = index + 6 and step 18 sits at
 * index 12. Running that step does not finish it, so the tests that walk past it by hand skip it.
 */
#include "support/EmptyGameDatabase.h"
#include "support/game/GameDoubles.h"

#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"
#include "engine/ui/LoadingNatives.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::TestGame;

class LoadingSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database is put into the bundle before the game is constructed, so it is already
        // there for whatever the game opens.
        testsupport::WriteEmptyGameDatabase(environment_.bundlePath());
        game_ = new TestGame();
    }
    // The game ends here while environment_ still exists, because the fixture's members are
    // destroyed after TearDown.
    void TearDown() override { game_->destroy(); }

    testsupport::AppEnvironment environment_;
    TestGame* game_ = nullptr;
};

TEST_F(LoadingSequenceTest, TheListsHoldTheStepsInTheirOrder) {
    EXPECT_EQ(game_->mainSteps.GetCount(), 47);
    // The 47 steps are numbered 6 to 52. The total takes in those that move the progress, 20 to
    // 52, which makes 33; the 14 steps before them stay out.
    EXPECT_EQ(game_->mainSteps.GetTotal(), 33);
    EXPECT_EQ(game_->postLoadSteps.GetCount(), 6);
    EXPECT_EQ(game_->postLoadSteps.GetTotal(), 6);
    EXPECT_FALSE(game_->IsLoaded());
}

TEST_F(LoadingSequenceTest, StepEighteenWaitsUntilTheLoadingMovieSkipsIt) {
    game_->RunMainStepsTo(TestGame::kWaitStep);
    for (int frame = 0; frame < 5; ++frame)
        game_->RunLoadingStep();
    EXPECT_EQ(game_->mainSteps.GetIndex(), TestGame::kWaitStep);
    // The native gets no game as an argument, so this also checks that it reaches the running one.
    NativeSkipNextLoadingStep();
    EXPECT_EQ(game_->mainSteps.GetIndex(), TestGame::kWaitStep + 1);
}

TEST_F(LoadingSequenceTest, SkippingTwiceAlsoSkipsTheLanguageCheck) {
    game_->RunMainStepsTo(TestGame::kWaitStep);
    NativeSkipNextLoadingStep();
    // The first skip goes from index 12 to 13 and the second from 13 to 14, so a step that has not
    // waited can be skipped too.
    NativeSkipNextLoadingStep();
    EXPECT_EQ(game_->mainSteps.GetIndex(), TestGame::kWaitStep + 2);
}

// Step 50 turns constant 250's seconds into the budget of the conversions during loading, at most six
// seconds.
TEST_F(LoadingSequenceTest, AConversionBudgetPastItsRangeIsHeldAtSixSeconds) {
    constexpr int32_t kBankLoaderStep = 50 - 6;
    // Stops at index 44 with step 50 still to run, so that the constant set below is in place when
    // that step reads it.
    while (game_->mainSteps.GetIndex() < kBankLoaderStep) {
        if (game_->mainSteps.GetIndex() == TestGame::kWaitStep) game_->SkipLoadingStep();
        game_->RunLoadingStep();
    }
    ConstantsTable& constants = ConstantsTable::GetInstance();
    Constant none;
    none.SetInt(0);
    // Index 250 exists only once the table has 251 entries, so zeros fill up a shorter table
    // before the constant is changed.
    while (constants.GetCount() < 252)
        constants.Append(none);
    // 1e30 seconds are 1e36 microseconds, more than a 64-bit integer holds, so the cap has to act
    // before the conversion to an integer.
    constants.GetMutable(ConstantId::BankLoaderDelaySeconds)->SetFloat(1e30f);
    game_->RunLoadingStep();
    EXPECT_EQ(game_->GetSoundManager().GetLastDecodeBudget(), 6000000);
    // The table is a singleton that outlives this test's game, so the huge delay must not stay in
    // it for later tests.
    constants.Clear();
}

// Progress is 100 × done / 33 over the counted steps 20 to 52 (integer division); a step that waits
// counts once, when it finishes.
TEST_F(LoadingSequenceTest, ProgressCountsOnlyFromStepTwenty) {
    int32_t countedDone = 0;
    while (!game_->mainSteps.IsFinished()) {
        if (game_->mainSteps.GetIndex() == TestGame::kWaitStep) game_->SkipLoadingStep();
        // Read after the skip, so that the step run next is the one judged: at index 12 the skip
        // leads to 13, which is step 19.
        const int32_t step = game_->mainSteps.GetIndex() + 6;
        game_->RunLoadingStep();
        // An index that has not moved means the step is still waiting and will run again in the
        // next round, so it is not counted yet.
        const bool finished = game_->mainSteps.GetIndex() + 6 > step;
        if (finished && step >= 20) ++countedDone;
        // After step 20 one counted step is done and 100 * 1 / 33 gives 3; after step 21 it is 200
        // / 33 = 6.
        const int32_t shown = game_->mainSteps.GetProgress();
        if (step < 20)
            EXPECT_EQ(shown, 0) << "step " << step;
        else
            EXPECT_EQ(shown, 100 * countedDone / 33) << "step " << step;
    }
    EXPECT_EQ(countedDone, 33);
    EXPECT_EQ(game_->mainSteps.GetProgress(), 100);
}

TEST_F(LoadingSequenceTest, TheStepsLogTheirLinesInTableOrder) {
    ::testing::internal::CaptureStdout();
    game_->FinishLoading();
    const std::string log = ::testing::internal::GetCapturedStdout();
    const char* lines[] = {"InitializaPackList()",
                           "Loading Perf. config. file",
                           "Loading time service",
                           "Loading localization",
                           "CheckDiskSpace",
                           "Loading save file",
                           "Loading flash",
                           "Loading sounds",
                           "Loading audio player",
                           "Starting loading music",
                           "Loading loading screen",
                           "LanguagePackCheckForConnection : begin",
                           "Loading DLC (begin)",
                           "Loading DLC (end)",
                           "InstallPacks (begin)",
                           "InstallPacks (end)",
                           "Loading constants",
                           "Loading flash",
                           "Loading Hud",
                           "Initializing VersionUpdater",
                           "CheckGameVersion",
                           "Loading player",
                           "InitializeShop()",
                           "Loading game assets",
                           "Loading databin",
                           "Loading post effects",
                           "Loading fog",
                           "Loading FX manager",
                           "Loading game mode",
                           "Loading save file",
                           "Loading social network",
                           "Loading Inbox",
                           "Loading script API",
                           "Initializing game mode",
                           "Loading technique map",
                           "Loading shop promo",
                           "Loading clouds",
                           "Loading post load",
                           "EnableRemoteNotifications",
                           "Starting game music"};
    size_t at = 0;
    for (const char* line : lines) {
        // The leading space and the newline tie the match to the end of a log line, so a longer
        // line that merely begins with the same words does not match.
        const size_t found = log.find(std::string(" ") + line + "\n", at);
        ASSERT_NE(found, std::string::npos) << line << " after offset " << at;
        // Searching on from behind the match enforces the order and makes repeated entries, such
        // as "Loading flash", need a second line of their own.
        at = found + 1;
    }
    EXPECT_TRUE(game_->IsLoaded());
    EXPECT_EQ(game_->GetSaveLock(), 0); // the last step gives the lock of construction back
    EXPECT_NE(game_->GetMenuManager(), nullptr);
    EXPECT_NE(game_->GetHud(), nullptr);
    EXPECT_NE(game_->GetGameMode(), nullptr);
}

TEST_F(LoadingSequenceTest, HudAndMenusAppearWithTheirSteps) {
    game_->RunMainStepsTo(17 - 6);
    EXPECT_EQ(game_->GetMenuManager(), nullptr);
    game_->RunLoadingStep();
    EXPECT_NE(game_->GetMenuManager(), nullptr);
    EXPECT_EQ(game_->GetHud(), nullptr);
    // Step 17 has just run, so the list stands at the wait step, which must be skipped before the
    // steps up to 28 can run.
    game_->SkipLoadingStep();
    game_->RunMainStepsTo(28 - 6 - 0);
    EXPECT_EQ(game_->GetHud(), nullptr);
    game_->RunLoadingStep();
    EXPECT_NE(game_->GetHud(), nullptr);
}

} // namespace
