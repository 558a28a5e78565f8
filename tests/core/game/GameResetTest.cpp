/*
 * Checks what a Game gives up and what it keeps when it is reset, wiped, moved to another state or
 * replaced by a new Game. Several tests watch the save lock: it reads 0 when saving is possible
 * and -1 while a load holds it, and it has to come back to 0 once loading ends. State changes and
 * wipes are only requested at first and take effect in RunDeferredRequests. Most tests finish
 * loading first, so that the reset starts from a loaded game.
 */
#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/TimestampStore.h"
#include "engine/pack/PackFiles.h"
#include "game/goals/Achievement.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/goals/RequirementBase.h"
#include "game/monsters/MonsterInstance.h"
#include "game/social/PopupQueue.h"
#include "game/social/SocialConnection.h"
#include "game/tutorial/TutorialSequence.h"
#include "game/ui/common/PopupDialogs.h"
#include "sampledata/DataBin.h"
#include "support/TutorialSteps.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using gametest::GameFixture;

class GameResetTest : public GameFixture {
protected:
    // The name is read from the constants table at each call, so the constants have to be loaded
    // before this is used.
    std::string SaveFile() const {
        return DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString());
    }
    // Saves now and answers whether the save file was written.
    bool SavesNow() {
        // A file left by an earlier save would look like success, so it goes first; removing one
        // that does not exist is no error.
        std::filesystem::remove(SaveFile());
        game_->SaveGame(true, false);
        return Exists(SaveFile());
    }
};

// A running tutorial keeps the game from saving. After the reset only the new load's lock may
// remain, -1, which FinishLoading gives back; if the tutorial's hold outlived the reset, the last
// save would fail.
TEST_F(GameResetTest, AResetDuringTheTutorialLeavesSavingPossible) {
    game_->FinishLoading();
    ASSERT_EQ(0, game_->GetSaveLock());
    testsupport::AddWaitingStep(game_->tutorialSequence);
    game_->tutorialSequence.Start();
    EXPECT_FALSE(SavesNow());
    game_->Reset();
    EXPECT_EQ(-1, game_->GetSaveLock());
    game_->FinishLoading();
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_TRUE(SavesNow());
}

// The half-loaded state holds one lock when the reset comes, and the reset's own load takes one
// too. Were the first not given back, FinishLoading would end at -1 instead of 0 and the game
// could no longer save.
TEST_F(GameResetTest, AResetWhileAStateLoadsLeavesSavingPossible) {
    game_->FinishLoading();
    game_->RequestGameStateChange(1, true);
    game_->RunDeferredRequests();
    EXPECT_FALSE(game_->GetGameMode()->IsLoaded());
    EXPECT_EQ(-1, game_->GetSaveLock());
    game_->Reset();
    game_->FinishLoading();
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_TRUE(SavesNow());
}

// State 1 takes the lock to -1. Replacing it with state 0 has to give that lock back before or
// while taking the new one, so the value is -1 again and not -2; loading state 0 to its end then
// brings it to 0.
TEST_F(GameResetTest, AStateReplacedBeforeItLoadedGivesItsLockBack) {
    game_->FinishLoading();
    game_->RequestGameStateChange(1, true);
    game_->RunDeferredRequests();
    game_->RequestGameStateChange(0, true);
    game_->RunDeferredRequests();
    EXPECT_EQ(-1, game_->GetSaveLock()) << "only the new state's lock";
    // The load steps are run by hand, and the lock is back at 0 once the state reports itself
    // loaded.
    while (!game_->GetGameMode()->IsLoaded())
        game_->GetGameMode()->LoadStep();
    EXPECT_EQ(0, game_->GetSaveLock());
    game_->RequestGameStateChange(7, true); // no such state: no lock either
    game_->RunDeferredRequests();
    EXPECT_EQ(nullptr, game_->GetGameMode());
    EXPECT_EQ(0, game_->GetSaveLock());
}

// Each file is first shown or made to exist, so that its absence after the wipe proves a deletion.
// The wipe also starts a new load, which is why the game ends up not loaded and with its save lock
// at -1.
TEST_F(GameResetTest, WipeDeletesTheSaveSettingsAndPacksThenLoadsAgain) {
    game_->FinishLoading();
    ASSERT_TRUE(SavesNow());
    SettingsStore::GetInstance().Set("nps", "3");
    TimestampStore::GetInstance().SetTime("gift", 1000);
    const std::string settings = SettingsStore::GetInstance().GetPath();
    const std::string timestamps = TimestampStore::GetInstance().GetPath();
    ASSERT_TRUE(Exists(settings));
    ASSERT_TRUE(Exists(timestamps));
    std::string error;
    // The two entries differ in their second field, and the wipe has to delete the files of both.
    ASSERT_TRUE(sampledata::WriteDataBinFile(environment_.bundlePath() + "/data.bin",
                                             {{"PACK_MINE", 1, 0}, {"PACK_BACKGROUND", 0, 0}}, error))
        << error;
    ASSERT_TRUE(game_->GetPackManager().LoadFromDataBin());
    for (const char* pack : {"PACK_MINE", "PACK_BACKGROUND"}) {
        // Opening an output stream does not create missing directories, so the pack's folder has
        // to be made first.
        std::filesystem::create_directories(std::filesystem::path(GetPackFilePath(pack)).parent_path());
        std::ofstream(GetPackFilePath(pack)) << "pack";
    }

    game_->RequestWipe();
    game_->RunDeferredRequests();
    EXPECT_FALSE(Exists(SaveFile()));
    EXPECT_FALSE(Exists(settings));
    EXPECT_FALSE(Exists(timestamps));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_MINE")));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_BACKGROUND")));
    EXPECT_FALSE(game_->IsLoaded()) << "the wipe is followed by a reset that loads again";
    EXPECT_EQ(-1, game_->GetSaveLock());
}

// The waiting dialogs are clips of the movies the game frees: a reset leaves none for the game that
// loads again, whose first dialog would wait behind them unseen.
TEST_F(GameResetTest, AResetLeavesNoDialogWaiting) {
    game_->FinishLoading();
    ShowGenericPrompt("first", "Go on?", "Yes", "No", nullptr, nullptr);
    ShowGoalDialog("waiting");
    // Two dialogs wait before the reset. If they stayed, the prompt shown after it would make the
    // count 3 instead of 1.
    ASSERT_EQ(2u, game_->popups.GetCount());
    game_->Reset();
    EXPECT_EQ(0u, game_->popups.GetCount()) << "after the reset";
    game_->FinishLoading();
    ShowGenericPrompt("again", "Go on?", "Yes", "No", nullptr, nullptr);
    EXPECT_EQ(1u, game_->popups.GetCount()) << "the new prompt does not wait behind the old ones";
}

// The goals and the tutorial the Game holds go empty with the reset; its lottery stays as it was.
TEST_F(GameResetTest, AResetEmptiesTheGoalsAndTheTutorialAndKeepsTheLottery) {
    game_->FinishLoading();
    // The goal is given a pointer to the game's own goal manager, a member that the reset empties
    // in place, so the same object can be asked again afterwards.
    game_->goals.AddGoal(std::make_unique<Goal>("goal", "G", 1, "", "", 0, 0, &game_->goals));
    game_->goals.StartGoals();
    ASSERT_TRUE(game_->goals.IsStarted());
    ASSERT_NE(nullptr, game_->goals.FindGoal("goal"));
    testsupport::AddWaitingStep(game_->tutorialSequence);
    game_->tutorialSequence.Start();
    ASSERT_TRUE(game_->tutorialSequence.IsRunning());
    // Set to true so that a lottery returned to a fresh state could be told from one left alone.
    game_->lottery.SetBellIconHidden(true);
    game_->Reset();
    EXPECT_EQ(nullptr, game_->goals.FindGoal("goal"));
    EXPECT_FALSE(game_->goals.IsStarted());
    EXPECT_EQ(0, game_->tutorialSequence.GetStepCount());
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_TRUE(game_->lottery.IsBellIconHidden());
}

// The achievements come again from the game database; the campaign's lists are read once per Game and
// the tutorial's switches stay as the tutorial left them.
TEST_F(GameResetTest, AResetEmptiesTheAchievementsAndKeepsTheCampaignAndTheTutorialsSwitches) {
    game_->FinishLoading();
    game_->achievements.Add(std::make_unique<Achievement>("key", "id", "", 0, 0, 1));
    game_->campaign.AddMission(boost::make_shared<MissionRecord>());
    // Changed by hand with no tutorial running, so the value after the reset shows whether the
    // reset itself touches the switches.
    game_->tutorialSwitches.cameraControl = false;
    game_->Reset();
    EXPECT_EQ(0u, game_->achievements.GetCount());
    EXPECT_EQ(1u, game_->campaign.GetMissions().size());
    EXPECT_FALSE(game_->tutorialSwitches.cameraControl);
}

// The effects go with the scene they played in; the monsters' notification plans stay with the Game.
TEST_F(GameResetTest, AResetMakesTheEffectsAnewAndKeepsTheNotificationPlans) {
    game_->GetEffects().SpawnAt("spark", lumora::core::vector3df());
    ASSERT_EQ(1u, game_->effects.GetSpawnedEffects().size());
    // Held by the test because the plan is looked up by the monster's address, which has to stay
    // valid until the last check.
    const boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(nullptr));
    game_->monsterNotifications.ScheduleMonsterNeed(*monster, 2, 30);
    game_->Reset();
    EXPECT_TRUE(game_->effects.GetSpawnedEffects().empty());
    EXPECT_EQ(1u, game_->monsterNotifications.GetNeedPlan().count(monster.get()));
    // The monster may be freed when this test ends, before the game goes, so its entry is taken
    // out of the plan first.
    game_->monsterNotifications.ClearNeedPlan();
}

// The tutorial's and the achievements' requirements start listening with the update of the Game's own
// goals, after a reset as before it.
TEST_F(GameResetTest, TheTutorialAndTheAchievementsListenThroughTheGamesGoalsAcrossAReset) {
    // The second round repeats the first on the same Game. Its counts start from 0 again only
    // because the reset emptied the tutorial and the achievements, and its new requirements have
    // to be picked up by the same goal manager.
    for (const char* round : {"before the reset", "after the reset"}) {
        SCOPED_TRACE(round);
        game_->FinishLoading();
        testsupport::AddWaitingStep(game_->tutorialSequence, "first");
        testsupport::AddWaitingStep(game_->tutorialSequence, "second");
        auto achievement = std::make_unique<Achievement>("ACH", "ACH_ID", "", 0, 0, 0);
        achievement->SetTier(0, "GoalStart_Recover", "9", "", "", 0, 0);
        // Moving the unique_ptr leaves the achievement at its address, so this reference stays
        // good until the reset empties the list; each round therefore takes its own.
        const Achievement& counting = *achievement;
        game_->achievements.Add(std::move(achievement));
        game_->tutorialSequence.Start();
        game_->achievements.ActivateAll();
        // Events sent before the update are lost and not kept for later: the same two are sent
        // again below, and the progress is then 1, not 2.
        RequirementEvent(kRecoveryBoughtRequirement).Send();
        RequirementEvent(kShopButtonRequirement).Send();
        EXPECT_EQ(0, counting.GetRequirement()->GetProgress()) << "nothing listens before the update";
        EXPECT_EQ(0, game_->tutorialSequence.GetCurrentIndex());
        // A step of zero seconds is enough, since the listening starts with the update call and
        // not with time passing.
        game_->goals.Update(0.0f);
        RequirementEvent(kRecoveryBoughtRequirement).Send();
        RequirementEvent(kShopButtonRequirement).Send();
        EXPECT_EQ(1, counting.GetRequirement()->GetProgress());
        EXPECT_EQ(1, game_->tutorialSequence.GetCurrentIndex());
        game_->Reset();
    }
}

// Each Game has its own social connection: an answer the platform left for a Game that went runs in
// none that comes after it.
TEST_F(GameResetTest, AnAnswerLeftInTheConnectionOfAGameThatWentReachesNoLaterGame) {
    bool ran = false;
    // The answer is posted but the connection is not updated, so it is still waiting when its Game
    // is destroyed.
    game_->GetSocialConnection().Post([&ran] { ran = true; });
    game_->destroy();
    game_ = new gametest::OpenGame();
    // The update gives a waiting answer its chance to run; a queue shared between connections
    // would set the flag here.
    game_->GetSocialConnection().Update();
    EXPECT_FALSE(ran);
}

} // namespace
