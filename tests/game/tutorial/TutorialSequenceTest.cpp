// The tutorial: steps whose start commands run when their requirement starts listening, the save
// lock from the start to the end, the dialog and cinematic steps that take the touch input, the skip.
#include "game/GoalsFixture.h"
#include "support/game/SampleMovies.h"

#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/Lottery.h"
#include "game/goals/Goal.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/tutorial/TutorialCommands.h"
#include "support/LogCapture.h"
#include "support/TutorialSteps.h"

namespace {

// An event that meets the requirement "Touch_Shopbutton" when it is sent while a step is listening
// for it.
constexpr int32_t kShopButton = 46;
// The event that ends the cinematic step; the requirement "Cinematic_Finished" listens for it.
constexpr int32_t kCameraAnimationEnded = 61;
// The two halves of a tap. The dialog step is closed by the end of the touch, not by its
// beginning.
constexpr uint16_t kTouchBegan = 215;
constexpr uint16_t kTouchEnded = 217;
// The tracking event whose first value tells the kinds of progress apart: the tests meet 29330
// once the dialog step is over and count 29331 as the finish.
constexpr int32_t kTutorialProgress = 29140;

// A receiver of the input layer below the tutorial's: counts what reaches it.
class CountingReceiver : public InputReceiver {
public:
    float GetInputPriority() const override { return 1.0f; }
    int32_t OnInput(twf::CoreEvent*) override {
        ++received;
        return 1;
    }
    int received = 0;
};

// Runs the sequence inside a whole game with sample movies. Tests add steps, start the tutorial,
// and then alternate update(), which lets a started step run its start commands and listen, with
// send() or Touch(), which meet its requirement.
class TutorialSequenceTest : public gametest::GoalsFixture {
protected:
    void SetUp() override {
        GoalsFixture::SetUp();
        // Starts the lock at zero, so the tests can read it as a plain count: each held level
        // takes one off, and -1 means one holder.
        game_->saveLock = 0;
        // Pushed before a tutorial exists, so a layer pushed by a dialog step lies above it and
        // keeps touches from it.
        gestures().PushInputLayer(&game_below_);
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
    }
    void TearDown() override {
        // The steps go first, while the game and its input layers still exist: a waiting dialog
        // step gives back its layer when it is deleted.
        game_->tutorialSequence.Clear();
        GoalsFixture::TearDown();
        movies_.reset();
    }
    GestureManager& gestures() { return *game_->GetGestureManager(); }
    TutorialSequence& tutorial() { return game_->tutorialSequence; }
    void Touch(uint16_t type) {
        TouchGesture touch;
        touch.type = type;
        // Goes to the top layer alone. Whether game_below_ counts the touch therefore tells
        // whether the tutorial has a layer above it.
        gestures().DispatchToTopLayer(&touch);
    }
    // The three steps of the tutorial: a dialog closed by a tap, a counter of shop-button
    // presses, a cinematic ended by its camera animation.
    void AddThreeSteps() {
        // The third argument names the requirement; here it is the tap that closes the dialog.
        TutorialStep& dialog = testsupport::AddWaitingStep(tutorial(), "dialog", "Closedialog");
        dialog.AddStartCommand("OPENDIALOG", "", "", "");
        dialog.AddEndCommand("CLOSEDIALOG", "", "", "");
        testsupport::AddWaitingStep(tutorial(), "counter", "Touch_Shopbutton");
        // An empty name builds the step without a requirement, so that the next line can set one
        // with its arguments. A step left like this would end as soon as it starts.
        TutorialStep& cinematic = testsupport::AddWaitingStep(tutorial(), "cinematic", "");
        cinematic.SetRequirement("Cinematic_Finished", "0", "1", "");
        cinematic.AddStartCommand("PLAY_CINEMATIC", "intro", "", "");
        // Starting the goals is a visible effect of the last end command, which the tests use to
        // see that it ran.
        cinematic.AddEndCommand("START_GOALS", "", "", "");
    }
    plume::CharacterHandle menu(const char* path) const {
        return game_->GetMenuManager()->GetMovie()->find(path);
    }
    bool DialogOpen() const {
        // The dialog counts as open when its clip stands on the frame labelled "activated"; the
        // clip itself exists in either state.
        const plume::CharacterHandle dialog = menu("menus_Prompt.DialogTuto");
        return dialog.getCurrentFrame() == dialog.getFrameForLabel("activated");
    }
    CountingReceiver game_below_;
    std::unique_ptr<gametest::SampleMovies> movies_;
};

TEST_F(TutorialSequenceTest, StepsRunInOrderAndNothingIsSavedBeforeTheEnd) {
    AddThreeSteps();
    tutorial().Start();
    EXPECT_TRUE(game_->tutorialSequence.IsRunning());
    EXPECT_FALSE(DialogOpen()) << "start commands wait for the next update";
    // The first update after the start runs the start commands and lets the requirement listen.
    update();
    EXPECT_TRUE(DialogOpen());

    // A touch that merely begins reaches the dialog's layer and leaves the step waiting; the end
    // of the touch then meets the requirement.
    Touch(kTouchBegan);
    EXPECT_EQ(0, game_below_.received) << "while the dialog waits no other receiver gets touches";
    Touch(kTouchEnded);
    EXPECT_FALSE(DialogOpen());
    // The move to the next step happens inside the dispatch of the touch, without waiting for an
    // update.
    EXPECT_EQ(1, tutorial().GetCurrentIndex());
    // One event for the one finished step; nothing is tracked yet for the step that has just
    // become current.
    ASSERT_EQ(1u, trackedOf(kTutorialProgress).size());
    EXPECT_EQ(29330, trackedOf(kTutorialProgress)[0].values[0]);
    // Makes the counter step listen. It pushes no layer of its own, so the touch that follows goes
    // to the game's receiver, which has counted none until now.
    update();
    Touch(kTouchEnded);
    EXPECT_EQ(1, game_below_.received) << "input is back with the game";

    // The save is asked for while the lock is held, and must not be left pending for later either.
    game_->SaveGame(false, false);
    EXPECT_EQ(0, pendingSaves()) << "the tutorial holds saves";
    // Ends the counter step. The update after it is needed before the cinematic step can hear the
    // end of its camera animation.
    send(kShopButton);
    update();
    EXPECT_TRUE(send(kCameraAnimationEnded)) << "the cinematic consumes the end of its animation";
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    // The lock is given back before the closing save, otherwise that save would be refused like
    // the one above.
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_TRUE(game_->goals.IsStarted()) << "the last end command";
    EXPECT_EQ(1, pendingSaves()) << "the end saves";
}

// The save lock is taken on the change to running: a second start keeps one level, a tutorial
// without steps takes none.
TEST_F(TutorialSequenceTest, ASecondStartKeepsOneLockLevelAndAnEmptyTutorialTakesNone) {
    // No step has been added yet, so there is nothing to run and the sequence stays stopped.
    tutorial().Start();
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_EQ(0, game_->GetSaveLock()) << "nothing would ever end the lock";
    game_->tutorialSequence.Clear();

    testsupport::AddWaitingStep(tutorial());
    tutorial().Start();
    // Starting again while running changes neither the current step nor the lock. A level taken on
    // each call would leave -2 here, and the single unlock at the end would not bring it back to
    // 0.
    tutorial().Start();
    EXPECT_EQ(0, tutorial().GetCurrentIndex());
    EXPECT_EQ(-1, game_->GetSaveLock());
    tutorial().SkipToEnd();
    EXPECT_EQ(0, game_->GetSaveLock());
}

// Skipping in the middle of a step finishes once: one save, one unlock, one finish event.
TEST_F(TutorialSequenceTest, AMidStepSkipFinishesOnce) {
    AddThreeSteps();
    GoalManager& goals = game_->goals;
    goals.AddGoal(std::make_unique<Goal>("g", "G", 1, "", "", 1, 2, &goals));
    goals.StartGoals();
    tutorial().Start();
    // Checked first, because the 0 after the skip proves an unlock only if the level had really
    // been taken.
    ASSERT_EQ(-1, game_->GetSaveLock());
    tutorial().SkipToEnd();
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_EQ(1, pendingSaves());
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_FALSE(tutorial().IsTutorialMode());
    // Finished steps are tracked under the same event, so the finish is counted by its value and
    // not by the number of events.
    size_t finishes = 0;
    for (const auto& event : trackedOf(kTutorialProgress))
        finishes += event.values[0] == 29331 ? 1 : 0;
    EXPECT_EQ(1u, finishes);
}

TEST_F(TutorialSequenceTest, TheEndGivesBackOnlyTheTutorialsOwnLockLevel) {
    testsupport::AddWaitingStep(tutorial());
    // Brings the lock to -1 before the tutorial starts. The tutorial adds its own level, giving
    // -2, and its end must return to -1 rather than reset the lock to 0.
    game_->LockSave(); // someone else's level
    tutorial().Start();
    EXPECT_EQ(-2, game_->GetSaveLock());
    tutorial().SkipToEnd();
    EXPECT_EQ(-1, game_->GetSaveLock()) << "the other level stays";
}

// A reset while a dialog step waits deletes its requirement: the layer it pushed goes with it.
TEST_F(TutorialSequenceTest, DeletingTheTutorialDuringADialogStepRestoresTheLayers) {
    AddThreeSteps();
    tutorial().Start();
    update();
    // The dialog must be up, for it is the started step that has pushed a layer; clearing before
    // the update would test nothing.
    ASSERT_TRUE(DialogOpen());
    // Neither a tap nor a skip ends the step here. The layer must go through the deletion alone,
    // or the input manager would keep pointing at a deleted receiver.
    game_->tutorialSequence.Clear();
    Touch(kTouchEnded);
    EXPECT_EQ(1, game_below_.received) << "the game's layer is on top again";
}

TEST_F(TutorialSequenceTest, TheDialogShowsTheStepsTextOrNothing) {
    TutorialStep& step = testsupport::AddWaitingStep(tutorial(), "dialog", "Touch_Shopbutton");
    step.AddStartCommand("OPENCLOSEABLEDIALOGTOP", "", "", "");
    // Commands the factory does not know, the empty name among them, are dropped when they are
    // added: three are given and one is kept.
    step.AddStartCommand("NOSUCHCOMMAND", "", "", "");
    step.AddStartCommand("", "", "", "");
    EXPECT_EQ(1u, step.GetStartCommandCount());
    tutorial().Start();
    update();
    // The step has no text for this dialog, so the field must be empty rather than show a key or a
    // placeholder.
    EXPECT_STREQ("", menu("menus_Prompt.DialogTutoTop.tuto_bg.tutoDialogText").getText().c_str());
    EXPECT_EQ(1, menu("menus_Prompt.DialogTutoTop.tuto_bg").getCurrentFrame());
}

// The commands act on the game's lottery as well as on the HUD; disabling and enabling are checked
// as a pair so that the bell is not left hidden.
TEST_F(TutorialSequenceTest, DisablingEverythingHidesTheLotteryBellAndEnablingShowsIt) {
    Lottery& lottery = game_->lottery;
    tutorial::DisableAll();
    EXPECT_TRUE(lottery.IsBellIconHidden());
    tutorial::EnableAll();
    EXPECT_FALSE(lottery.IsBellIconHidden());
}

TEST_F(TutorialSequenceTest, RewardsCollectedWhileItRunsAreTallied) {
    // The tally covers what is tracked from the start on: the 40 is left out, and 25 + 5 gives 30.
    // The 3 in the last argument of the second call is not part of it.
    TrackingEvents::TrackResourceDelta(32220, 40, 0, 0); // before the start: not the tutorial's
    AddThreeSteps();
    tutorial().Start();
    TrackingEvents::TrackResourceDelta(32220, 25, 0, 0);
    TrackingEvents::TrackResourceDelta(32222, 5, 0, 3);
    EXPECT_EQ(30, tutorial().GetRewardTally());
}

TEST_F(TutorialSequenceTest, CommandsParseTheirFlagsAndNumbersWhenMade) {
    const TutorialCommandFactory factory;
    // The size of the whole command table. A command added to or taken from the registry needs
    // this number changed with it.
    EXPECT_EQ(45u, TutorialCommandFactory::GetRegistry().size());
    // Positions in the command count from 1 and clips from 0, so "1" lights item0.
    factory.Create("HIGHLIGHT_MINISHOP", "1", "1", "")->Execute();
    EXPECT_TRUE(hud().IsClipVisible("monster_info.monsterBar.miniShop.item0.highlight"));
    factory.Create("HIGHLIGHT_MINISHOP", "5", "0", "")->Execute();
    // Runs on a highlight that is already lit, so reading the flag as false shows as the clip
    // being hidden again.
    factory.Create("HIGHLIGHT_MINISHOP", "1", "true", "")->Execute();
    EXPECT_FALSE(hud().IsClipVisible("monster_info.monsterBar.miniShop.item0.highlight"))
        << "\"true\" is no flag: it reads false";
    factory.Create("SHOW_HUD", "0", "", "")->Execute();
    EXPECT_FALSE(hud().IsClipVisible("bottomBar.goal"));
    EXPECT_FALSE(hud().IsClipVisible("TopBar"));
    factory.Create("SHOW_HUD", "1", "", "")->Execute();
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.goal"));
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.btn_menu"));
    // The account may already hold crystals, so the change is measured and not the total.
    const int32_t hard = game_->playerProfile->hardAccount.GetBalance();
    factory.Create("ADD_CRYSTALS", "7", "", "")->Execute();
    EXPECT_EQ(hard + 7, game_->playerProfile->hardAccount.GetBalance());
    // Command names are matched by case: the lower-case form of a known command makes nothing, and
    // the caller gets null.
    EXPECT_EQ(nullptr, factory.Create("opendialog", "", "", ""));
}

TEST_F(TutorialSequenceTest, SkippingGivesTheStarterMonsterAndItemAndStartsTheGoals) {
    ManagerRegistry& managers = game_->GetManagers();
    auto monster = std::make_shared<MonsterTemplate>("starter");
    // The skip finds the template by this name. The id "starter" plays no part in the lookup, and
    // the item below uses the same one.
    monster->SetName("8c954382-2498-4cc3-a944-49c3cdd94f32");
    managers.GetMonsterManager()->templates[monster->GetName()] = monster;
    auto item = std::make_shared<ItemTemplate>("starter");
    item->SetName("e917a40a-244f-4432-b075-0e5798e7821f");
    managers.GetItemManager()->templates[item->GetName()] = item;
    testsupport::AddWaitingStep(tutorial());
    tutorial().Start();

    // Does more than SkipToEnd(), which the other tests call: it also places the starter monster
    // and item and starts the goals.
    SkipTutorial();
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_TRUE(game_->goals.IsStarted());
    ASSERT_EQ(1u, managers.GetMonsterManager()->instances.size());
    // The manager keeps its instances under a base type; the cast also checks that a monster was
    // made and not something else.
    auto* spawned =
        dynamic_cast<MonsterInstance*>(managers.GetMonsterManager()->instances.begin()->second.get());
    ASSERT_TRUE(spawned);
    EXPECT_EQ(lumora::core::vector3df(-3, 0, 12), spawned->GetTransform().getTranslation());
    ASSERT_EQ(1u, managers.GetItemManager()->instances.size());
    EXPECT_EQ(lumora::core::vector3df(-5, 0, 10),
              managers.GetItemManager()->instances.begin()->second->GetTransform().getTranslation());
}

// The failed checks' lines among the errors.
std::vector<std::string> tutorialFailedChecks(const testsupport::LogCapture& log) {
    std::vector<std::string> failed;
    // rfind() with position 0 matches at the very start of the line, so a check's text quoted
    // inside another error is not counted.
    for (const std::string& error : log.textsOf(twf::kStandardError))
        if (error.rfind("Check failed: ", 0) == 0) failed.push_back(error);
    return failed;
}

// Stops at the colon before the line number, so edits that move the check inside its file do not
// break the tests.
constexpr char kStepCheck[] = "Check failed: GetRequirement() (game/tutorial/TutorialSequence.cpp:";

// The step's check fails when it is built and again when it starts; it waits for nothing: its end
// commands run, and as the last step it ends the tutorial, which then holds no saves.
TEST_F(TutorialSequenceTest, AStepWhoseRequirementTheFactoryDoesNotKnowFailsItsCheckAndWaitsForNothing) {
    testsupport::LogCapture log;
    TutorialStep& step = testsupport::AddWaitingStep(tutorial(), "unknown", "Touch_NoSuchButton");
    step.AddEndCommand("START_GOALS", "", "", "");
    EXPECT_EQ(nullptr, step.GetRequirement());
    // Reported while the step is being built, before any start. The step itself stays in the
    // sequence, without a requirement.
    ASSERT_EQ(1u, tutorialFailedChecks(log).size());
    EXPECT_EQ(0u, tutorialFailedChecks(log)[0].rfind(
                      "Check failed: requirement (game/tutorial/TutorialSequence.cpp:", 0))
        << tutorialFailedChecks(log)[0];

    // One call takes the step through its whole life: it starts, fails the second check, runs its
    // end command and, being the last one, finishes the tutorial.
    tutorial().Start();
    EXPECT_TRUE(step.IsDone());
    EXPECT_TRUE(game_->goals.IsStarted()) << "its end command ran";
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    // The lock was taken for a sequence that ended within the same call; a level left behind would
    // block saving for good.
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_EQ(1, pendingSaves()) << "the end saves";
    const std::vector<std::string> failed = tutorialFailedChecks(log);
    ASSERT_EQ(2u, failed.size());
    // The first line came from the building of the step, this second one from its start; they are
    // different checks in the same source file.
    EXPECT_EQ(0u, failed[1].rfind(kStepCheck, 0)) << failed[1];
}

// Steps without a requirement among waiting ones: each fails its check and ends as it starts, and the
// sequence goes on to the next; a last one finishes the tutorial.
TEST_F(TutorialSequenceTest, AStepWithoutARequirementEndsAsItStartsAndTheNextOneWaits) {
    testsupport::LogCapture log;
    testsupport::AddWaitingStep(tutorial(), "first");
    // An empty name is no error while building, unlike an unknown one; the check fails when the
    // step starts.
    TutorialStep& empty = testsupport::AddWaitingStep(tutorial(), "empty", "");
    empty.AddStartCommand("OPENDIALOG", "", "", "");
    empty.AddEndCommand("START_GOALS", "", "", "");
    TutorialStep& waiting = testsupport::AddWaitingStep(tutorial(), "waiting");
    testsupport::AddWaitingStep(tutorial(), "last", "");
    tutorial().Start();
    update();
    // The press ends "first". The empty step then starts and ends within the same call, so the
    // current index goes from 0 straight to 2.
    send(kShopButton);
    EXPECT_TRUE(empty.IsDone());
    EXPECT_TRUE(game_->goals.IsStarted()) << "its end command ran";
    EXPECT_FALSE(DialogOpen()) << "its start commands never run";
    EXPECT_EQ(2, tutorial().GetCurrentIndex());
    // One line so far, from "empty". The step "last" has no requirement either, but it has not
    // started and has reported nothing.
    EXPECT_EQ(1u, tutorialFailedChecks(log).size());
    game_->SaveGame(false, false);
    EXPECT_EQ(0, pendingSaves()) << "the waiting step holds the saves";

    // Lets "waiting" begin to listen; a press sent before this update would have gone unheard.
    update();
    send(kShopButton);
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    EXPECT_EQ(0, game_->GetSaveLock());
    EXPECT_EQ(1, pendingSaves()) << "the end saves";
    const std::vector<std::string> failed = tutorialFailedChecks(log);
    // One failure for each step without a requirement, "empty" and "last"; the two waiting steps
    // add none.
    ASSERT_EQ(2u, failed.size());
    for (const std::string& line : failed)
        EXPECT_EQ(0u, line.rfind(kStepCheck, 0)) << line;
}

TEST_F(TutorialSequenceTest, ASkipWithoutTheStarterMonstersTemplateFailsItsCheckAndStillEndsTheTutorial) {
    testsupport::AddWaitingStep(tutorial());
    tutorial().Start();
    // Opened after the start, so the lines counted below come from the skip.
    testsupport::LogCapture log;
    SkipTutorial();
    EXPECT_FALSE(game_->tutorialSequence.IsRunning());
    // The failed check is reported and nothing is placed, yet the skip goes on and ends the
    // sequence, so the player is not held in the tutorial.
    EXPECT_TRUE(game_->GetManagers().GetMonsterManager()->instances.empty());
    const std::vector<std::string> failed = tutorialFailedChecks(log);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ(0u, failed[0].rfind("Check failed: monster (game/tutorial/TutorialLists.cpp:", 0)) << failed[0];
}

} // namespace
