// The controls of the goal dialog, the monster panel and the trophy pop-up, played by taps on a player's
// island past the tutorial: the dialog's tabs show each current goal and its close button closes it;
// the monster panel, once shown, finishes the task that asks for a close look at a monster; the first
// care earns the trophy, whose pop-up waits for the island's view and closes on its continue button; a
// drake's last level brings its share dialog, which its continue button closes. The bottom bar's turn
// entry tells the game a turn starts while a finger holds it and stops on the release; the edit mode's
// done button brings the care view and its entries back.
#include "SaveBlocks.h"
#include "SaveFileWriter.h"
#include "TappedScreens.h"

#include "game/behaviors/MonsterAIControllers.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace programtest;

constexpr char kGoalButton[] = "containerCare.BottomBar.bottomBar.goal.btn_goal";
constexpr char kGoalDialog[] = "DialogGoal";
constexpr char kGoalTitle[] = "DialogGoal.tf_title";
// The current goals in the goal manager's order (social, story, monsters, buildings), which the panel's
// slots and the dialog's tabs follow, and their titles (texts/EN.txt).
constexpr char kStorySlot[] = "containerCare.BottomBar.bottomBar.goal.goalTwo";
constexpr char kStoryTitle[] = "Explorer";
constexpr char kNeighbourTab[] = "DialogGoal.tab0";
constexpr char kNeighbourTitle[] = "Good neighbour";
constexpr char kMonstersTab[] = "DialogGoal.tab2";
constexpr char kMonstersTitle[] = "Caretaker";
// The monsters goal's second task: a close look at any monster (goals.tsv, texts/EN.txt).
constexpr char kLookTask[] = "DialogGoal.goals.task1";
constexpr char kLookTaskText[] = "Look at a monster up close";
constexpr char kMonsterPanel[] = "monster_info";
constexpr char kFirstFood[] = "monster_info.monsterBar.miniShop.item0";
constexpr char kCloseUpClose[] = "btn_care_close";
constexpr char kTrophy[] = "achievementShare";
constexpr char kTrophyText[] = "achievementShare.box.tf_description";
constexpr char kTrophyContinue[] = "achievementShare.box.btn_continue";
constexpr char kTrophyNews[] = "You earned a trophy!";
// The monster's share dialog, its news of the drake's last level (texts/EN.txt, ShopItems and Menus 133)
// and that level (constants.tsv, MaxEvolutionLevel).
constexpr char kMonsterShare[] = "monster_info.levelUpShare";
constexpr char kMonsterShareText[] = "monster_info.levelUpShare.box.tf_description";
constexpr char kMonsterShareContinue[] = "monster_info.levelUpShare.box.btn_continue";
constexpr char kMonsterShareNews[] = "Your Drake is fully grown!";
constexpr uint32_t kLastLevel = 4;
// The bottom bar's turn entry, the log lines of the event its press and its release post, and the
// entry and the quit button of the edit mode.
constexpr char kTurnEntry[] = "containerCare.BottomBar.bottomBar.btn_turn";
constexpr char kTurnStarted[] = "Camera turn event: turning, option 0\n";
constexpr char kTurnStopped[] = "Camera turn event: stopped, option 0\n";
constexpr int kHeldFrames = 30;
constexpr char kEditEntry[] = "containerCare.BottomBar.bottomBar.btn_edit";
constexpr char kEditDone[] = "containerCare.BottomBar.bottomBar.btn_quit";
// The goal whose record in the save holds the tasks' done flags and progress.
constexpr char kMonstersGoal[] = "GOAL_MONSTERS_1";

class ScreenControlsRunTest : public TappedScreensTest {
protected:
    // A player past the tutorial whose one monster, at the level, is as `prepare` leaves it.
    void SaveOneMonster(uint32_t level,
                        const std::function<void(MonsterInstance&, MonsterTemplate&)>& prepare) {
        std::string first;
        ASSERT_TRUE(SkipTutorial(&first)) << first;
        ASSERT_TRUE(replaceIslandWithOneMonster(level, kAdultPlace, prepare, home_.file("Documents/"),
                                                kSaveFile, DeviceKey()));
    }
    // The one monster, an adult, wants its meal now: the fixture's template has no need interval, so its
    // controller gives the meal at once (the sample's adults wait theirs first).
    void SaveAHungryAdult() {
        SaveOneMonster(kAdultLevel, [](MonsterInstance& monster, MonsterTemplate&) {
            const auto controller = AdultAIControllerBehaviour::Create();
            monster.AddBehaviour(controller);
            controller->Update(0.0f);
        });
    }
    // The one monster, a drake one level below its last (the constant MaxEvolutionLevel), has the
    // experience of its level and waits for the player's touch to grow. The fixture's template asks for
    // no experience: any makes the drake ready, and its controller gives it the level-up.
    void SaveADrakeReadyForItsLastLevel() {
        SaveOneMonster(kLastLevel - 1, [](MonsterInstance& monster, MonsterTemplate&) {
            const auto controller = AdultAIControllerBehaviour::Create();
            monster.AddBehaviour(controller);
            monster.AddExperience(1);
            controller->Update(0.0f);
        });
    }
    // Where the island draws its one monster ("where").
    static bool MonsterPoint(GameSession& game, int& x, int& y) {
        const size_t from = game.output().size();
        if (!game.Command("where")) return false;
        for (const std::string& line : game.LinesStarting("Monster ", from)) {
            std::istringstream words(line.substr(line.find(" on screen at ") + 14));
            if (words >> x >> y) return true;
        }
        return false;
    }

    // Whether the save's record of the monsters goal says its second task is done: after its id, the
    // task count, the goal's done and new flags, the first task's flag and progress.
    bool SavedLookTaskDone() {
        const std::string goals = block(readFile(Documents(kSaveFile)), kGoalsBlock, DeviceKey());
        const std::string id = std::string(kMonstersGoal);
        const size_t at = goals.find(id);
        const size_t flag = at + id.size() + 4 + 1 + 1 + 1 + 4;
        return at != std::string::npos && flag < goals.size() && goals[flag] == 1;
    }
};

TEST_F(ScreenControlsRunTest, TheGoalTabsTheMonsterPanelAndTheTrophyPopUpAnswerTheirTaps) {
    SaveAHungryAdult();
    if (HasFatalFailure()) return;
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, kRealTimePace) && game.Await(kIslandStarted, 120)) << game.output();

    // A slot of the goal panel opens its goal; the dialog's tab of another goal shows that one.
    ASSERT_TRUE(TapShown(game, "hud", kGoalButton));
    ASSERT_TRUE(TapShown(game, "hud", kStorySlot));
    ASSERT_TRUE(game.AwaitText("hud", kGoalTitle, kStoryTitle)) << game.output();
    ExpectClipColour(game, "hud", kGoalDialog, sourceColour("hud.txt", 270), 60);
    EXPECT_EQ(kNeighbourTitle, game.Text("hud", std::string(kNeighbourTab) + ".label"));
    ExpectClipColour(game, "hud", kNeighbourTab, sourceColour("hud.txt", 302), 3);
    EXPECT_FALSE(game.Bounds("hud", std::string(kNeighbourTab) + ".highlight").shown);
    ASSERT_TRUE(TapShown(game, "hud", kNeighbourTab));
    ASSERT_TRUE(game.AwaitText("hud", kGoalTitle, kNeighbourTitle)) << game.output();
    EXPECT_TRUE(game.Bounds("hud", std::string(kNeighbourTab) + ".highlight").shown);
    ASSERT_TRUE(TapShown(game, "hud", kMonstersTab));
    ASSERT_TRUE(game.AwaitText("hud", kGoalTitle, kMonstersTitle)) << game.output();
    EXPECT_EQ(kLookTaskText, game.Text("hud", std::string(kLookTask) + ".details"));
    EXPECT_FALSE(game.Bounds("hud", std::string(kLookTask) + ".done").shown);
    ASSERT_TRUE(TapShown(game, "hud", "DialogGoal.btn_close"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", kGoalDialog).shown);

    // A tap on the monster opens its panel; its first food is its first care.
    int x = 0, y = 0;
    ASSERT_TRUE(MonsterPoint(game, x, y)) << game.output();
    ASSERT_TRUE(game.Tap(x, y));
    ExpectClipColour(game, "hud", kMonsterPanel, sourceColour("hud.txt", 200), 60);
    ASSERT_TRUE(TapShown(game, "hud", kFirstFood));
    // The trophy waits while the close-up shows.
    ASSERT_TRUE(game.Command("wait 20"));
    EXPECT_FALSE(game.Bounds("hud", kTrophy).shown);
    ASSERT_TRUE(TapShown(game, "hud", kCloseUpClose));

    // Back on the island the trophy's pop-up shows; its continue button closes it.
    ExpectClipColour(game, "hud", kTrophy, sourceColour("hud.txt", 940), 8);
    EXPECT_EQ(kTrophyNews, game.Text("hud", kTrophyText));
    ASSERT_TRUE(TapShown(game, "hud", kTrophyContinue));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", kTrophy).shown);

    // The look at the monster finished the goal's task, which the dialog and the save show; the goal
    // panel is still open.
    game.Step();
    ASSERT_TRUE(TapShown(game, "hud", kStorySlot));
    ASSERT_TRUE(TapShown(game, "hud", kMonstersTab));
    ASSERT_TRUE(game.AwaitText("hud", kGoalTitle, kMonstersTitle)) << game.output();
    EXPECT_TRUE(game.AwaitShown("hud", std::string(kLookTask) + ".done").shown);
    EXPECT_EQ(0, game.Quit());
    EXPECT_TRUE(SavedLookTaskDone()) << "the save's record of " << kMonstersGoal;
}

TEST_F(ScreenControlsRunTest, TheMonstersLastLevelShowsItsShareDialogWhoseContinueClosesIt) {
    SaveADrakeReadyForItsLastLevel();
    if (HasFatalFailure()) return;
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, kRealTimePace) && game.Await(kIslandStarted, 120)) << game.output();

    // A tap opens the drake's close-up, where the next tap starts its level-up.
    int x = 0, y = 0;
    ASSERT_TRUE(MonsterPoint(game, x, y)) << game.output();
    ASSERT_TRUE(game.Tap(x, y));
    ASSERT_TRUE(game.AwaitShown("hud", kMonsterPanel).shown) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kMonsterShare).shown);
    ASSERT_TRUE(MonsterPoint(game, x, y)) << game.output();
    ASSERT_TRUE(game.Tap(x, y));

    // Its last level brings the share dialog with the news; continue closes it.
    ExpectClipColour(game, "hud", kMonsterShare, sourceColour("hud.txt", 940), 8);
    EXPECT_EQ(kMonsterShareNews, game.Text("hud", kMonsterShareText));
    ASSERT_TRUE(TapShown(game, "hud", kMonsterShareContinue));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", kMonsterShare).shown);
    EXPECT_TRUE(game.Bounds("hud", kMonsterPanel).shown);
    EXPECT_EQ(0, game.Quit());
}

TEST_F(ScreenControlsRunTest, TheTurnEntryAnswersItsHoldAndTheEditModesDoneBringsTheCareViewBack) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    ASSERT_TRUE(OpenIsland(game)) << game.output();

    // Held, the turn entry starts the turn at once and stops it when the finger leaves.
    const ClipBounds turn = game.AwaitShown("hud", kTurnEntry);
    ASSERT_TRUE(turn.shown) << game.output();
    game.Step();
    ASSERT_TRUE(game.Hold(turn.centreX(), turn.centreY(), kHeldFrames));
    const std::string held = game.StepOutput();
    EXPECT_EQ(1u, occurrences(held, kTurnStarted)) << held;
    EXPECT_EQ(1u, occurrences(held, kTurnStopped)) << held;
    EXPECT_LT(held.find(kTurnStarted), held.find(kTurnStopped)) << held;

    // The edit entry shows only the edit mode's done button; done brings the entries back.
    ASSERT_TRUE(TapShown(game, "hud", kEditEntry));
    ASSERT_TRUE(game.AwaitShown("hud", kEditDone).shown) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kEditEntry).shown);
    ASSERT_TRUE(TapShown(game, "hud", kEditDone));
    EXPECT_TRUE(game.AwaitShown("hud", kEditEntry).shown) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kEditDone).shown);
    EXPECT_EQ(0, game.Quit());
}

} // namespace
