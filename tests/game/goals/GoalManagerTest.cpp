// Goals with their tasks, the four chains, collecting a reward and the goal record of the save.
#include "game/GoalsFixture.h"

#include "core/input/GestureManager.h"
#include "core/settings/SettingsStore.h"
#include "engine/save/SaveArchive.h"
#include "game/goals/Goal.h"
#include "support/ArchiveReadBack.h"

#include <climits>

namespace {

// The event number of a finished care action, sent with a monster and a need.
constexpr int32_t kCareDone = 3;
constexpr int32_t kGoalCollected = 66;
// This and the next number are tracking events, looked up with trackedOf, for the start and the
// completion of a goal.
constexpr int32_t kGoalStarted = 24846;
constexpr int32_t kGoalCompleted = 24848;
// Categories as the Goal constructor takes them. They are not chain slots: the chains run social,
// story, monsters, buildings, so a chain index is asked for through SlotOfCategory.
constexpr int32_t kBuildings = 0;
constexpr int32_t kMonsters = 1;
constexpr int32_t kSocial = 2;
constexpr int32_t kStory = 3;

// Gives the tests small goals that two care events complete, added to the game's own goal manager.
class GoalManagerTest : public gametest::GoalsFixture {
protected:
    // A goal of the category whose one task is two care actions of any kind on any monster.
    Goal* AddCareGoal(const std::string& id, int32_t category, int32_t number, int32_t level = 1) {
        // The level is the player level the goal waits for; the default of 1 lets the first goal
        // of a chain start at once.
        auto goal = std::make_unique<Goal>(id, id + "_KEY", number, "", "", level, category, &manager());
        // ANY for both monster and need lets different actions add up. "2" is the target, 5 the
        // skip price and 7 the number that a skip reports in its tracking event.
        goal->AddTask("GoalStart_MonsterName_SpecificNeed_Xtimes", "ANY", "ANY", "2", 5, 7, "");
        goal->SetRewards(40, 25);
        // Fetched before the move hands the goal to the manager, which owns it from then on; the
        // pointer is good until the manager is cleared.
        Goal* added = goal.get();
        manager().AddGoal(std::move(goal));
        return added;
    }
    GoalManager& manager() { return game_->goals; }
    void CareTwice() {
        // Monster and need both differ between the two events, so a requirement tied to one
        // monster or one need would not reach 2.
        send(kCareDone, "mon_a", "eat");
        send(kCareDone, "mon_b", "clean");
    }
    // The written goal record in an archive that reads it.
    static void ReadBack(const SaveArchive& written, SaveArchive& reading) {
        testsupport::ReadBack(written, 6, SaveArchive::Stream6, reading);
    }
};

TEST_F(GoalManagerTest, TwoCareActionsCompleteTheGoalAndItsRewardWaitsOutsideTheCareView) {
    Goal* goal = AddCareGoal("care", kMonsters, 12);
    manager().StartGoals();
    ASSERT_TRUE(goal->IsActive());
    EXPECT_FALSE(goal->IsNew()) << "goals started at load are not new";
    ASSERT_EQ(1u, trackedOf(kGoalStarted).size());
    EXPECT_EQ(std::vector<int32_t>{12}, trackedOf(kGoalStarted)[0].values);
    // The goal's requirement registers for events in the update, so this has to come before the
    // care actions.
    update();
    send(kCareDone, "mon_a", "eat");
    EXPECT_FALSE(goal->IsDone());
    send(kCareDone, "mon_b", "clean");
    EXPECT_TRUE(goal->IsDone());
    ASSERT_EQ(1u, trackedOf(kGoalCompleted).size());
    // The goal's number comes first, and the soft and xp rewards of 40 and 25 come last. They are
    // reported at completion, although they are paid when the goal is collected.
    EXPECT_EQ((std::vector<int32_t>{12, 0, 40, 25}), trackedOf(kGoalCompleted)[0].values);
    for (const std::string& call : gametest::ContractHud::Calls(hud()))
        EXPECT_EQ(std::string::npos, call.find("DialogRewards"))
            << "no care view, no reward dialog: " << call;
}

TEST_F(GoalManagerTest, CollectingPaysSoftThenXpAndTheChainsNextGoalStartsAsNew) {
    Goal* first = AddCareGoal("first", kMonsters, 1);
    Goal* second = AddCareGoal("second", kMonsters, 2);
    manager().StartGoals();
    update();
    CareTwice();
    ASSERT_TRUE(first->IsDone());
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    const uint32_t xp = game_->playerProfile->GetXp();
    // Emptied once the goal is done, so the front entry is the first thing that collecting causes.
    log_.clear();
    manager().CompleteGoal("first");
    ASSERT_FALSE(log_.empty());
    // 66 is the value of kGoalCollected.
    EXPECT_EQ("requirement 66", log_.front()) << "the collect is announced first";
    EXPECT_EQ(soft + 40, game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(xp + 25, game_->playerProfile->GetXp());
    // Collecting moved the chain from index 0 to 1. The second goal was started by that and not by
    // StartGoals, which is why it counts as new.
    EXPECT_EQ(1, manager().GetCurrentIndex(GoalManager::SlotOfCategory(kMonsters)));
    EXPECT_TRUE(second->IsActive());
    EXPECT_TRUE(second->IsNew());
    EXPECT_EQ(second, manager().GetActiveGoal(0));
}

// Collecting acts on a done goal that is its chain's current one: a second collect of the same goal,
// or one of a goal further down the chain, pays nothing and moves no chain.
TEST_F(GoalManagerTest, ASecondCollectAndACollectOfAGoalNotCurrentDoNothing) {
    AddCareGoal("first", kMonsters, 1);
    AddCareGoal("second", kMonsters, 2);
    AddCareGoal("third", kMonsters, 3);
    manager().StartGoals();
    update();
    CareTwice();
    manager().CompleteGoal("first");
    // Read after the first collect, so the 40 already paid is part of the baseline.
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    log_.clear();
    manager().CompleteGoal("first");
    // The chain stands at "second" now: "first" is done but behind it, and "third" lies ahead and
    // is not done.
    manager().CompleteGoal("third");
    EXPECT_EQ(soft, game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(1, manager().GetCurrentIndex(GoalManager::SlotOfCategory(kMonsters)));
    EXPECT_TRUE(log_.empty()) << "no collect was announced";
}

// The chain's current goal with one of its two care actions still to do: its collect pays nothing.
TEST_F(GoalManagerTest, ACollectOfTheCurrentGoalBeforeItIsDonePaysNothing) {
    Goal* first = AddCareGoal("first", kMonsters, 1);
    Goal* second = AddCareGoal("second", kMonsters, 2);
    manager().StartGoals();
    update();
    // One event of two leaves the goal current but not done, so being current is not enough for a
    // collect.
    send(kCareDone, "mon_a", "eat");
    ASSERT_FALSE(first->IsDone());
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    const uint32_t xp = game_->playerProfile->GetXp();
    log_.clear();
    manager().CompleteGoal("first");
    EXPECT_EQ(soft, game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(xp, game_->playerProfile->GetXp());
    EXPECT_EQ(0, manager().GetCurrentIndex(GoalManager::SlotOfCategory(kMonsters)));
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(log_.empty()) << "no collect was announced";
}

TEST_F(GoalManagerTest, TheChainsNumberSocialFirstAndBuildingsLast) {
    Goal* buildings = AddCareGoal("b", kBuildings, 1);
    Goal* monsters = AddCareGoal("m", kMonsters, 2);
    Goal* social = AddCareGoal("s", kSocial, 3);
    Goal* story = AddCareGoal("t", kStory, 4);
    // Categories run from 0 to 3. The goal with category 4 is dropped without being stored, and it
    // must not disturb the list of current goals.
    manager().AddGoal(std::make_unique<Goal>("x", "X", 5, "", "", 1, 4, &manager()));
    manager().StartGoals();
    // One current goal per chain, listed in the order of the chains and not in the order of
    // adding.
    EXPECT_EQ((std::vector<Goal*>{social, story, monsters, buildings}), manager().GetCurrentGoals());
    EXPECT_EQ(nullptr, manager().FindGoal("x")) << "a fifth category is not added";
}

TEST_F(GoalManagerTest, LevelUpsBeforeTheStartActivateNothing) {
    Goal* waiting = AddCareGoal("now", kSocial, 1, 1);
    Goal* later = AddCareGoal("later", kStory, 2, 3);
    // "now" needs level 1 and would qualify, but the chains have not been started. The 5 is not
    // remembered either: "later" needs 3 and stays inactive at the start.
    manager().OnLevel(5);
    EXPECT_FALSE(waiting->IsActive());
    manager().StartGoals();
    EXPECT_TRUE(waiting->IsActive());
    EXPECT_FALSE(waiting->IsNew());
    EXPECT_FALSE(later->IsActive()) << "the player is at level 1";
    // Once the chains are started, a level-up activates the current goal that was waiting for it
    // and marks that goal as new.
    manager().OnLevel(3);
    EXPECT_TRUE(later->IsActive());
    EXPECT_TRUE(later->IsNew());
}

TEST_F(GoalManagerTest, TheGoalRecordIsTheHandWorkedBytesAndReloads) {
    Goal* goal = AddCareGoal("g1", kSocial, 7);
    manager().StartGoals();
    update();
    // Leaves a progress of 1 of 2, a value that differs from a new goal's and so shows that the
    // record was read.
    send(kCareDone, "mon_a", "eat");
    SaveArchive written(true);
    written.Apply(SaveArchive::Stream6);
    manager().Save(written);
    // n = 1; chains 0, 0, 0, 0; "g1", 1 task, not done, not new, the task: not completed, progress 1.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 2, 0, 0, 0, 'g', '1', 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // 4 bytes for the goal count, 16 for the chain indices, 6 for the id, 4 for the task count, 2
    // flags and 5 for the task make 37. Another size must stop the test, since the next check
    // reads that many bytes from the stream.
    ASSERT_EQ(expected.size(), written.GetStreamSize(6));
    EXPECT_EQ(expected,
              std::vector<uint8_t>(written.GetStreamData(6), written.GetStreamData(6) + expected.size()));
    // The key ends in the goal's number, 7, and its value is not among the 37 bytes above.
    EXPECT_EQ("0", SettingsStore::GetInstance().Get("gpt7")) << "the start time lives in the settings";

    // Destroys the goals, so the pointer in goal must not be followed after this. The goal is
    // added again before the load, because a record fills in goals that exist.
    game_->goals.Clear();
    Goal* reloaded = AddCareGoal("g1", kSocial, 7);
    SaveArchive reading(false);
    ReadBack(written, reading);
    manager().Load(reading);
    EXPECT_FALSE(reading.HasReadError());
    EXPECT_EQ(1, reloaded->GetTaskRequirement(0)->GetProgress());
    EXPECT_FALSE(reloaded->IsActive()) << "loading activates nothing";
    (void)goal;
}

// The record of a goal is read with the task count it was saved with: a goal that lost a task, a record
// cut short or one with a huge count loads what it can and the following record still reads.
TEST_F(GoalManagerTest, AStoredTaskCountThatNoLongerMatchesLoadsCleanly) {
    // storedTasks is the count written for "g1", whose goal now has one task. With cut set, "g2"
    // is left out although two goals are announced.
    struct Case {
        const char* name;
        int32_t storedTasks;
        bool cut;
    };
    for (const Case& c : {Case{"a task fewer now", 2, false}, Case{"cut short", 1, true},
                          Case{"a huge count", INT32_MAX, false}}) {
        SCOPED_TRACE(c.name);
        SaveArchive written(true);
        written.Apply(SaveArchive::Stream6).WriteInt(2);
        // The current index of each of the four chains, all at their first goal.
        for (int i = 0; i < 4; ++i)
            written.WriteInt(0);
        // The id, the stored task count, done and new; the line after it holds the first task's
        // completed flag and progress.
        written.WriteString("g1").WriteInt(c.storedTasks).WriteBool(true).WriteBool(true);
        written.WriteBool(false).WriteInt(1);
        // With a count of 2 a second task follows. Its 5 bytes must be read although the goal has
        // no place for them, or "g2" would be looked for too early.
        if (!c.cut && c.storedTasks != INT32_MAX) written.WriteBool(true).WriteInt(9); // the dropped task
        // A count of 2147483647 hides where the next entry would begin, so "g2" is written for the
        // first case alone.
        if (!c.cut && c.storedTasks != INT32_MAX)
            written.WriteString("g2").WriteInt(1).WriteBool(false).WriteBool(true).WriteBool(false).WriteInt(
                1);
        Goal* first = AddCareGoal("g1", kSocial, 1);
        Goal* second = AddCareGoal("g2", kStory, 2);
        SaveArchive reading(false);
        ReadBack(written, reading);
        manager().Load(reading);
        // Done comes from the stored flag and not from the progress, which is 1 of 2.
        EXPECT_TRUE(first->IsDone());
        EXPECT_EQ(1, first->GetTaskRequirement(0)->GetProgress());
        if (!c.cut && c.storedTasks != INT32_MAX) {
            EXPECT_TRUE(second->IsNew()) << "the next entry reads from its own place";
            EXPECT_EQ(1, second->GetTaskRequirement(0)->GetProgress());
        }
        // The next case adds goals with the same ids, so these have to go first.
        game_->goals.Clear();
    }
}

TEST_F(GoalManagerTest, AHugeGoalCountReadsTheEntriesThereAreAndStops) {
    SaveArchive written(true);
    // One entry follows an announced 2147483647, so the reading has to end with the data and not
    // with the count.
    written.Apply(SaveArchive::Stream6).WriteInt(INT32_MAX);
    for (int i = 0; i < 4; ++i)
        written.WriteInt(0);
    written.WriteString("g1").WriteInt(1).WriteBool(true).WriteBool(false).WriteBool(false).WriteInt(1);
    Goal* goal = AddCareGoal("g1", kSocial, 1);
    SaveArchive reading(false);
    ReadBack(written, reading);
    manager().Load(reading);
    EXPECT_TRUE(goal->IsDone());
    EXPECT_EQ(1, goal->GetTaskRequirement(0)->GetProgress());
}

TEST_F(GoalManagerTest, AnEntryOfARemovedGoalIsSteppedOver) {
    SaveArchive written(true);
    written.Apply(SaveArchive::Stream6).WriteInt(2);
    for (int i = 0; i < 4; ++i)
        written.WriteInt(0);
    // No goal "gone" exists to say how many tasks it had, so the stored count of 2 is what leads
    // past its two tasks of 5 bytes each to the start of "kept".
    written.WriteString("gone").WriteInt(2).WriteBool(true).WriteBool(true);
    written.WriteBool(true).WriteInt(3).WriteBool(true).WriteInt(4);
    written.WriteString("kept").WriteInt(1).WriteBool(false).WriteBool(true).WriteBool(false).WriteInt(1);
    Goal* kept = AddCareGoal("kept", kSocial, 1);
    SaveArchive reading(false);
    ReadBack(written, reading);
    manager().Load(reading);
    EXPECT_TRUE(kept->IsNew());
    EXPECT_EQ(1, kept->GetTaskRequirement(0)->GetProgress());
    EXPECT_FALSE(reading.HasReadError());
}

TEST_F(GoalManagerTest, AnUnknownRequirementBecomesTemporaryAndTheGoalIsDoneAtActivation) {
    auto goal = std::make_unique<Goal>("t", "T", 3, "", "", 1, kSocial, &manager());
    // The unknown name is replaced by a fallback that is met as soon as it starts, while the
    // nameless task below adds nothing.
    goal->AddTask("NoSuchRequirement", "", "", "", 0, 0, "");
    goal->AddTask("", "", "", "", 0, 0, "");
    ASSERT_EQ(1, goal->GetTaskCount());
    EXPECT_EQ(11, goal->GetTaskRequirement(0)->GetTarget());
    // The goal is in no chain and no event is sent, so the activation alone makes it done, in
    // spite of the target of 11.
    goal->Activate(manager());
    EXPECT_TRUE(goal->IsDone());
}

TEST_F(GoalManagerTest, SkippingPaysAfterCompletingAndWithoutEnoughOpensTheShop) {
    Goal* goal = AddCareGoal("skip", kSocial, 9);
    manager().StartGoals();
    // One short of the skip price of 5, so the call leaves the goal open and brings up the shop
    // for hard currency instead.
    game_->playerProfile->hardAccount.SetBalance(4);
    manager().SkipTask("skip", 0);
    EXPECT_FALSE(goal->IsDone());
    EXPECT_TRUE(game_->shop->hardCashShopOpen);
    // A balance of exactly the price is enough.
    game_->playerProfile->hardAccount.SetBalance(5);
    manager().SkipTask("skip", 0);
    EXPECT_TRUE(goal->IsDone());
    EXPECT_EQ(0, game_->playerProfile->hardAccount.GetBalance());
    // One event although SkipTask ran twice: the refused skip is not tracked. The values are the
    // goal's number 9, the task's number 7 and the price paid.
    ASSERT_EQ(1u, trackedOf(30724).size());
    EXPECT_EQ((std::vector<int32_t>{9, 7, 5}), trackedOf(30724)[0].values);
}

// A task's help pop-up takes every input on a layer of its own until a touch ends; opened twice it
// still holds one layer.
TEST_F(GoalManagerTest, AHelpPopupsBlockerTakesEveryInputUntilATouchEnds) {
    HelpPopupBlocker& blocker = game_->helpBlocker;
    GestureManager& gestures = *game_->GetGestureManager();
    // Other layers may already be there, so the later counts are compared with this one.
    const size_t layers = gestures.GetLayerCount();
    blocker.Open();
    blocker.Open();
    ASSERT_EQ(layers + 1, gestures.GetLayerCount());
    EXPECT_EQ(std::vector<InputReceiver*>{&blocker}, gestures.GetTopLayer());
    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_BEGAN;
    // A result of 1 means that the input was taken. The start of a touch is swallowed but does not
    // close the pop-up.
    EXPECT_EQ(1, blocker.OnInput(&touch));
    EXPECT_TRUE(blocker.IsOpen());
    touch.type = twf::IET_TOUCHPAD_ENDED;
    // The end of the touch is taken as well, and it removes the blocker's single layer even though
    // Open was called twice.
    EXPECT_EQ(1, blocker.OnInput(&touch));
    EXPECT_FALSE(blocker.IsOpen());
    EXPECT_EQ(layers, gestures.GetLayerCount());
}

} // namespace
