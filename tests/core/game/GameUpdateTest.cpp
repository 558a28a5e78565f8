/*
 * Checks what one update of the game does and in which order: a loaded frame, loading steps,
 * pausing and resuming, deferred requests, blocking processes, time steps and the shutdown of
 * threads. Recording doubles for the framework, mode, HUD, menus and driver write to one log, so a
 * test compares the order of calls across all of them. Tests about time call update() twice after
 * moving the clock, because the first call measures the step and the second hands it to the game's
 * own update.
 */
#include "support/game/GameFrameFixture.h"

#include "core/audio/SoundManager.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/social/GameProcess.h"
#include "game/social/RefreshScheduler.h"
#include "support/ScriptCommandCatcher.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>

namespace {

using gametest::CallLog;
using gametest::RecordingDriver;
using gametest::RecordingGameMode;
using gametest::RecordingHud;
using gametest::RecordingMenuManager;
using gametest::TestGame;

class GameUpdateTest : public gametest::GameFrameFixture {};

TEST_F(GameUpdateTest, ALoadedFrameRunsItsPartsInTheFixedOrder) {
    loadWithDoubles();
    ::testing::internal::CaptureStdout();
    frame();
    // Reading the captured text also ends the capture; Google Test allows one capture of stdout at
    // a time, so this has to come before the next one starts.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log_,
              (CallLog{"framework", "mode update", "hud update", "menu update", "clear 7", "begin scene",
                       "mode overlay", "mode scene", "end scene", "hud render", "menu render", "swap"}));
    EXPECT_NE(printed.find(" Game mode started\n"), std::string::npos);
    log_.clear();
    ::testing::internal::CaptureStdout();
    frame();
    // The second frame runs with the same mode, so the start is reported once per mode and not
    // once per frame.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("Game mode started"), std::string::npos);
}

TEST_F(GameUpdateTest, ALoadingFrameRunsOneStepAndDrawsOnlyTheMenus) {
    game_->RunMainStepsTo(TestGame::kWaitStep);
    // The game holds its menu manager by raw pointer, so the current one is freed before the
    // recording one replaces it.
    delete game_->menuManager;
    game_->menuManager = new RecordingMenuManager(log_);
    game_->menuManager->RootLoadSwf("Loading");
    frame();
    // While loading there is no clear, no scene and no HUD, and the mode is not updated.
    EXPECT_EQ(log_, (CallLog{"framework", "menu update", "menu render", "swap"}));
    // The loading screen's first update has ended the wait for the player.
    EXPECT_EQ(game_->mainSteps.GetIndex(), TestGame::kWaitStep + 1);
}

// Steps that finish at their first call share one frame; the pack installer, which takes a call for
// each of its states, ends it.
TEST_F(GameUpdateTest, ALoadingFrameGoesOnThroughStepsThatFinishAtOnceUntilOneIsNotDone) {
    // Five past the wait makes the wait step 18, so one frame leaves it, passes steps 19 to 22 and
    // stops at 23.
    constexpr int32_t kInstallStep = TestGame::kWaitStep + 5; // step 23 in the main list
    game_->RunMainStepsTo(TestGame::kWaitStep);
    game_->SkipLoadingStep();
    frame();
    EXPECT_EQ(game_->mainSteps.GetIndex(), kInstallStep);
    // However many steps the frame goes through, the picture is presented once.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "swap"), 1);
}

TEST_F(GameUpdateTest, FullScreenMenusHideTheSceneAndTheHud) {
    loadWithDoubles();
    // The count is written directly and no menu is pushed, so the stack does not back it up. The
    // scene showing up in the log of this same frame means the count is corrected before the
    // drawing decides what to show.
    game_->fullScreenMenus = 1;
    frame();
    // The menu stack is empty: the count goes back to 0 and everything is drawn.
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "begin scene"), log_.end());
}

TEST_F(GameUpdateTest, APausedFrameChangesNothing) {
    loadWithDoubles();
    const int32_t postIndex = game_->postLoadSteps.GetIndex();
    game_->Pause();
    frame();
    // Nothing at all is logged, not even the framework's call or the swap.
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(game_->postLoadSteps.GetIndex(), postIndex);
    game_->Resume();
    frame();
    EXPECT_FALSE(log_.empty());
    // The steps after loading move on by one per frame, and the paused frame did not use one up.
    EXPECT_EQ(game_->postLoadSteps.GetIndex(), postIndex + 1);
}

TEST_F(GameUpdateTest, DeferredRequestsRunAsStateChangeThenWipeThenReset) {
    CallLog requests;
    game_->requests = &requests;
    // The requests are made in the reverse of the order they run in, so the expected order cannot
    // come from the order of the calls.
    game_->RequestReset();
    game_->RequestWipe();
    game_->RequestGameStateChange(1, true);
    game_->RequestGameStateChange(2, true); // the later request wins
    game_->update();
    EXPECT_EQ(requests, (CallLog{"state 2", "wipe", "reset"}));
    requests.clear();
    game_->update();
    // A request is used up by the update that runs it.
    EXPECT_TRUE(requests.empty());
}

TEST_F(GameUpdateTest, AWrapOfTheGameTimeGivesElevenMillisecondsToEveryone) {
    game_->RunMainStepsTo(TestGame::kWaitStep); // past the sounds' loading
    boost::intrusive_ptr<lumora::CTimer> timer(new lumora::CTimer());
    // This is 6 ms below 2^32, so 11 ms later a 32-bit millisecond count has wrapped round to 5.
    // The step must still come out as 11, neither huge nor negative.
    timer->setTime(4294967290u);
    ASSERT_TRUE(game_->GetFrameTimer().Init(timer));
    SoundManager& sounds = game_->GetSoundManager();
    sounds.LoadFromText("<soundpack><groups size=\"1\"/></soundpack>");
    sounds.ApplySoundPack();
    sounds.FadeOutGroup(1, 1.0f);
    const float usageBefore = game_->GetUsageTimers().Get(0);
    clock_.advance(11);
    game_->update(); // the application update measures the step
    // The fade lasts one second, so 11 ms take the volume from 1 to 0.989. The sounds get the step
    // in the update that measures it.
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(1)->GetCurrent(), 1.0f - 11.0f / 1000.0f);
    EXPECT_FLOAT_EQ(game_->GetFrameTimer().GetGestureSeconds(), 0.011f);
    game_->update(); // the Game's own update uses it
    // The clock has not moved since the first update, so the 11 ms counted here are the step
    // measured there and handed on.
    EXPECT_FLOAT_EQ(game_->GetUsageTimers().Get(0) - usageBefore, 11.0f);
}

TEST_F(GameUpdateTest, AStepPastTheIntRangeReachesTheTimersAsTheLargestInt) {
    // About 25 days: a resume adds the time away to the game time.
    constexpr uint64_t kStepMs = 2200000000;
    boost::intrusive_ptr<lumora::CTimer> timer(new lumora::CTimer());
    timer->setTime(0);
    ASSERT_TRUE(game_->GetFrameTimer().Init(timer));
    RefreshScheduler& scheduler = game_->refreshTimers;
    scheduler.SetTimer(1, 1800000);
    const int32_t fired = scheduler.GetFiredCount(1);
    clock_.advance(kStepMs);
    game_->update(); // the application update measures the step
    game_->update(); // the Game's own update uses it
    // The step spans more than a thousand periods of 1800000 ms, yet the timer fires once and does
    // not catch up on the periods it missed.
    EXPECT_EQ(fired + 1, scheduler.GetFiredCount(1));
}

// A process that never finishes by itself.
class HoldingProcess : public GameProcess {
public:
    void OnStart() override {}
    void OnEnd() override {}
    void OnUpdate(float) override {}
    bool OnEvent(twf::CoreEvent&) override { return false; }
};

TEST_F(GameUpdateTest, ABlockingProcessStopsTheGameButNotTheFrameworkOrTheDrawing) {
    loadWithDoubles();
    auto* process = new HoldingProcess();
    game_->SetBlockingProcess(process);
    frame();
    EXPECT_EQ(process->state, GameProcess::RUNNING);
    // The updates of the mode, the HUD and the menus are missing, while the framework's call and
    // the whole drawing are still there.
    EXPECT_EQ(log_, (CallLog{"framework", "clear 7", "begin scene", "mode overlay", "mode scene", "end scene",
                             "hud render", "menu render", "swap"}));
    // The process is not touched after the next frame, since the game drops it there. The updates
    // are looked for one frame later still.
    process->RequestEnd();
    log_.clear();
    frame();
    EXPECT_EQ(game_->blockingProcess, nullptr);
    frame();
    EXPECT_NE(std::find(log_.begin(), log_.end(), "mode update"), log_.end());
}

TEST_F(GameUpdateTest, WithNoDlcNoDownloadThreadIsMade) {
    // The stream is a temporary, so the file exists and is closed before the next line runs.
    std::ofstream(environment_.bundlePath() + "/data/NODLC") << "";
    // Having nothing to download counts as success, so callers must check the downloader for null
    // as well as the result.
    EXPECT_TRUE(game_->CreatePackDownload());
    EXPECT_EQ(game_->GetPackDownloader(), nullptr);
}

// Notes, when the teardown deletes it, whether the game's threads had ended by then.
class ThreadWatchingMode : public RecordingGameMode {
public:
    ThreadWatchingMode(TestGame& game, CallLog& log, bool& threadsEnded)
        : RecordingGameMode(game, log), game_(game), threadsEnded_(threadsEnded) {}
    // Runs inside the game's destroy(), so it reads the game's members while they still exist. The
    // result goes to a variable of the test, because the mode itself is gone afterwards.
    ~ThreadWatchingMode() override {
        threadsEnded_ = game_.promotionsRefresher.getState() == twf::Thread::STATE_NOT_RUNNING &&
                        game_.GetPackDownloader() == nullptr;
    }

private:
    TestGame& game_;
    bool& threadsEnded_;
};

TEST_F(GameUpdateTest, DestroyStopsAndJoinsTheGamesThreadsBeforeTheTeardown) {
    // Starts as false, so the test also fails if the teardown never deletes the mode.
    bool threadsEnded = false;
    game_->SetGameMode(new ThreadWatchingMode(*game_, log_, threadsEnded));
    game_->StartPromotions(); // runs until it is stopped
    ASSERT_TRUE(game_->CreatePackDownload());
    ASSERT_NE(game_->GetPackDownloader(), nullptr);
    game_->GetPackDownloader()->start(31);
    // This test destroys the game itself instead of leaving it to the fixture, so it first takes
    // the framework's receiver off the event manager, and it clears game_ afterwards so that the
    // game is not destroyed twice.
    game_->getEventManager().removeEventReceiver(&framework_);
    game_->destroy();
    game_ = nullptr;
    EXPECT_TRUE(threadsEnded);
}

TEST_F(GameUpdateTest, ResumeFlagsTheHomeModeAndMovesTheMoviesCursorsAway) {
    loadWithDoubles();
    gametest::PlainInteractionMode care(1);
    auto* mode = new RecordingGameMode(*game_, log_);
    mode->SetActiveInteractionMode(&care);
    game_->SetGameMode(mode);
    game_->Pause();
    log_.clear();
    game_->Resume();
    EXPECT_TRUE(care.resumeFlag);
    // The cursors move before the updates, so both movies see the released cursor off the stage in
    // their first update after the pause. A touch held when the game went away cannot press a
    // button on return.
    EXPECT_EQ(log_, (CallLog{"menu cursor -3000,-3000 up", "hud cursor -3000,-3000 up", "menu update",
                             "hud update"}));
    EXPECT_EQ(game_->hud->GetCursor().x, -3000);
    EXPECT_FALSE(game_->menuManager->GetCursor().buttonDown);

    // A visit keeps its modes as they are.
    care.resumeFlag = false;
    mode->kind = 1;
    game_->Pause();
    game_->Resume();
    EXPECT_FALSE(care.resumeFlag);
}

// Coming back to a running battle shows its pause dialog unless its interface is hidden; a battle still
// being prepared only notes the pause.
TEST_F(GameUpdateTest, ResumeDuringARunningBattlePostsThePauseCommand) {
    struct Case {
        bool running;
        bool interfaceHidden;
        std::vector<std::string> posted;
        bool pausePending;
    };
    const Case cases[] = {
        {true, false, {"Pause/"}, false}, {true, true, {}, false}, {false, false, {}, true}};
    loadWithDoubles();
    auto* mode = new RecordingGameMode(*game_, log_);
    game_->SetGameMode(mode);
    testsupport::ScriptCommandCatcher catcher;
    catcher.type = engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager());
    game_->getEventManager().addEventReceiver(&catcher, 1, {});
    for (const Case& c : cases) {
        // Each case gets a fresh battle, so a pause noted by one cannot show up in the next.
        CombatMode combat(*game_, nullptr, nullptr);
        combat.GetMachine().SetCombatRunning(c.running);
        combat.interfaceHidden = c.interfaceHidden;
        mode->SetActiveInteractionMode(&combat);
        catcher.seen.clear();
        game_->Pause();
        game_->Resume();
        // The command is queued rather than delivered at once, so without this call the catcher
        // would have seen nothing.
        game_->getEventManager().dispatchQueuedEvents();
        EXPECT_EQ(catcher.seen, c.posted) << c.running << c.interfaceHidden;
        EXPECT_EQ(combat.pendingPause, c.pausePending) << c.running << c.interfaceHidden;
        // The battle is local to this pass of the loop, so the mode has to let go of it before it
        // is destroyed.
        mode->SetActiveInteractionMode(nullptr);
    }
    // The catcher is a local too, and the event manager outlives it.
    game_->getEventManager().removeEventReceiver(&catcher);
}

} // namespace
