// The game database's goal, tutorial step and achievement records (types 5, 9 and 19): read as the
// data tool writes them, built into the goal chains, the tutorial and the achievement list, and a
// damaged record ends the reading without a crash.
#include "game/DataBinFixture.h"

#include "engine/pack/DataBinLoader.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalDatabase.h"
#include "game/goals/GoalManager.h"
#include "game/tutorial/TutorialDatabase.h"
#include "game/tutorial/TutorialSequence.h"
#include "sampledata/DataBin.h"
#include "sampledata/GoalSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Source records of all three kinds, with valid entries mixed with ones that the loading must
// drop.
sampledata::GoalsSource Sample() {
    sampledata::GoalsSource goals;
    // Name, text key, category 1, number 7 and image, then the tasks, the soft and xp rewards, the
    // icon and the required level. The first task is valid, the second has no requirement name and
    // the third an unknown one.
    goals.goals.push_back({"GOAL_1",
                           "G1",
                           1,
                           7,
                           "goal.tga",
                           {{{"GoalStart_Recover", "2", "", ""}, 5, 1, "HELP"},
                            {{"", "", "", ""}, 0, 0, ""},
                            {{"NoSuchName", "", "", ""}, 0, 0, ""}},
                           40,
                           20,
                           "icon",
                           3});
    goals.goals.push_back({"GOAL_EMPTY", "E", 0, 8, "", {}, 0, 0, "", 1});
    // Name, text key, start commands, requirement and end commands. The requirement and the end
    // command differ in case alone, and each must end up in its own field.
    goals.steps.push_back({"STEP",
                           "TEXT",
                           {{"OPENDIALOG", "", "", ""}, {"UNKNOWN", "", "", ""}},
                           {"Closedialog", "", "", ""},
                           {{"CLOSEDIALOG", "", "", ""}}});
    sampledata::AchievementSource achievement;
    achievement.key = "ACH";
    achievement.id = "ACH_ID";
    achievement.requirement = "GoalStart_Recover";
    // Each tier begins with its target and ends with its soft and hard rewards. The targets rise
    // because the three tiers share one counter.
    achievement.tiers = {{{"2", "", "", 1, 0}, {"4", "", "", 2, 0}, {"8", "", "", 3, 1}}};
    achievement.trackingId = 12;
    achievement.onlineNumber = 6;
    goals.achievements.push_back(achievement);
    // Apart from its key this is the same record, so the cleared requirement is what gets it
    // dropped.
    sampledata::AchievementSource none = achievement;
    none.key = "NONE";
    none.requirement = "";
    goals.achievements.push_back(none);
    return goals;
}

// Loads a written database file and passes its records to a goal manager, an achievement list and
// a tutorial owned by the fixture.
class DataBinGoalsTest : public DataBinFixture {
protected:
    // The tutorial and the achievements are built on goals_, so they give up their contents first
    // and the goals are cleared last.
    void TearDown() override {
        tutorial_.Clear();
        achievements_.Clear();
        goals_.Clear();
    }
    // Each reader turns a record into an object while the file is still being read, so a damaged
    // file returns false with the earlier records already added.
    bool Load() {
        DataBinLoader loader(strings_);
        loader.SetGoalReader([this](const GoalRecord& record) { goaldatabase::AddGoal(goals_, record); });
        loader.SetTutorialStepReader(
            [this](const TutorialStepRecord& record) { tutorial::AddStep(tutorial_, record); });
        loader.SetAchievementReader(
            [this](const AchievementRecord& record) { goaldatabase::AddAchievement(achievements_, record); });
        return loader.Load("data.bin");
    }

    // Declared first because the two members below take it in their initializers, and members are
    // built in declaration order.
    GoalManager goals_;
    AchievementList achievements_{goals_};
    TutorialSequence tutorial_{goals_};
};

TEST_F(DataBinGoalsTest, TheRecordsBuildGoalsStepsAndAchievementsAndDropTheEmptyOnes) {
    Write(sampledata::FormatDataBin({{"PACK", 1, 0}}, {}, {}, Sample()));
    ASSERT_TRUE(Load());
    const GoalManager& goals = goals_;
    // Chains are looked up by slot, and the slots are ordered differently from the category
    // numbers, hence the conversion.
    const auto& monsters = goals.GetChain(GoalManager::SlotOfCategory(1));
    ASSERT_EQ(1u, monsters.size());
    EXPECT_EQ(nullptr, goals.FindGoal("GOAL_EMPTY")) << "a goal without tasks is dropped";
    const Goal& goal = *monsters[0];
    EXPECT_EQ("G1", goal.GetTextKey());
    EXPECT_EQ(7, goal.GetNumber());
    EXPECT_EQ("goal.tga", goal.GetImage());
    EXPECT_EQ("icon", goal.GetIcon());
    EXPECT_EQ(3, goal.GetRequiredLevel());
    EXPECT_EQ(40, goal.GetSoftReward());
    EXPECT_EQ(20, goal.GetXpReward());
    ASSERT_EQ(2, goal.GetTaskCount()) << "the empty name adds nothing, the unknown one a fallback";
    EXPECT_EQ(2, goal.GetTaskRequirement(0)->GetTarget());
    EXPECT_EQ(5, goal.GetTaskSkipPrice(0));
    EXPECT_EQ("HELP", goal.GetTask(0)->GetHelpKey());
    // The unknown requirement sits at index 1 and not 2, because the nameless task took no place;
    // 11 is the target of the fallback.
    EXPECT_EQ(11, goal.GetTaskRequirement(1)->GetTarget());

    ASSERT_EQ(1, tutorial_.GetStepCount());
    const TutorialStep& step = *tutorial_.GetStep(0);
    EXPECT_EQ("TEXT", step.GetTextKey());
    EXPECT_EQ(1u, step.GetStartCommandCount()) << "an unknown command is dropped";
    EXPECT_EQ(1u, step.GetEndCommandCount());
    EXPECT_TRUE(step.GetRequirement());

    const AchievementList* achievements = &achievements_;
    ASSERT_EQ(1u, achievements->GetCount()) << "an achievement without a requirement is dropped";
    const Achievement& achievement = *achievements->GetAt(0);
    EXPECT_EQ("ACH_ID", achievement.GetId());
    EXPECT_EQ(6, achievement.GetOnlineNumber());
    // Tiers count from 0, so these are the second and third tiers.
    EXPECT_EQ(4, achievement.GetTierRecord(1).target);
    EXPECT_EQ(8, achievement.GetTierRecord(2).target);
    EXPECT_EQ(1, achievement.GetTierRecord(2).hardReward);
}

// Every step of the sample's tutorial waits for something the player does: a step without a requirement,
// or with one the factory does not know, would end as it starts.
TEST_F(DataBinGoalsTest, EveryStepOfTheSampleTutorialWaitsForARequirement) {
    sampledata::GoalsSource sample;
    // SAMPLE_DATA_SOURCES names the folder of the sample's sources. The test reads goals.tsv
    // itself, so a requirement name entered there that the factory does not know fails here.
    std::string error;
    ASSERT_TRUE(sampledata::ReadGoalsSource(std::string(SAMPLE_DATA_SOURCES) + "/goals.tsv", sample, error))
        << error;
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sample.steps.empty());
    Write(sampledata::FormatDataBin({}, {}, {}, sample));
    ASSERT_TRUE(Load());
    ASSERT_EQ(int32_t(sample.steps.size()), tutorial_.GetStepCount());
    for (int32_t i = 0; i < tutorial_.GetStepCount(); ++i)
        EXPECT_TRUE(tutorial_.GetStep(i)->GetRequirement()) << tutorial_.GetStep(i)->GetName();
}

TEST_F(DataBinGoalsTest, DamagedRecordsEndTheReadingAndKeepWhatCameBefore) {
    const std::string whole = sampledata::FormatDataBin({}, {}, {}, Sample());
    // Steps back from the name over its 4-byte length and the 5 bytes that open the record.
    const size_t step = whole.find("STEP") - 4 - 5; // the step record's type byte
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string huge = whole;
    // The count of start commands lies 12 bytes past the start of the name: 4 for STEP, then 8 for
    // the text key, which is a 4-byte length and TEXT. It becomes 0x7fffffff, or 2147483647, in
    // little-endian bytes.
    huge.replace(whole.find("STEP") + 4 + 8, 4, std::string("\xff\xff\xff\x7f", 4));
    std::string longName = whole;
    // The length of the name goes from 6 to 256. The explicit count of 4 is needed because the
    // bytes begin with a zero, which would end a plain C string at once.
    longName.replace(whole.find("GOAL_1") - 4, 4, std::string("\x00\x01\x00\x00", 4));
    // The cut keeps 20 bytes of the step record: 5 that open it, 8 of name, the 4-byte length of
    // the text key and the letters TEX.
    for (const Case& c :
         {Case{"cut inside the step", whole.substr(0, step + 20)}, Case{"a huge command count", huge},
          Case{"a name longer than its record", longName}}) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        EXPECT_FALSE(Load());
        // A step must not be added half read. In the third case the reading ends at a goal and
        // does not get as far as the step.
        EXPECT_EQ(0, tutorial_.GetStepCount());
        // The cases share the fixture's objects, so goals added ahead of the damage have to go
        // before the next case loads.
        tutorial_.Clear();
        achievements_.Clear();
        goals_.Clear();
    }
}

} // namespace
