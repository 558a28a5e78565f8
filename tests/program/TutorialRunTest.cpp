// A new player's first runs: the tutorial holds every save until it ends, then the goals start and
// the save's stream 6 holds them and the achievement.
#include "GameRunFixture.h"
#include "SaveBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kTutorialRunSave[] = "island.sav";
constexpr char kLoaded[] = "Game mode started";
constexpr char kTutorialStarted[] = "Tutorial started: 8 steps";
constexpr char kTutorialRunTutorialFinished[] = "Tutorial finished";
constexpr char kTutorialStartedStep[] = "Tutorial step started: TUTO_WELCOME";

// The save archive's encodings: 32-bit little-endian integers, one-byte flags, counted texts.
void putInt(std::string& out, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += char(uint32_t(value) >> shift & 0xFF);
}
void putBool(std::string& out, bool value) {
    out += char(value ? 1 : 0);
}
void putString(std::string& out, const std::string& text) {
    putInt(out, int32_t(text.size()));
    out += text;
}

bool has(const GameRun& run, const char* line) {
    return run.log.find(line) != std::string::npos;
}

class TutorialRunTest : public GameRunTest {};

TEST_F(TutorialRunTest, ARunThatEndsDuringTheTutorialLeavesNoSave) {
    // The tutorial waits for the player's actions: a run that ends without them ends in its first step.
    const GameRun run = RunGame();
    ASSERT_TRUE(has(run, kLoaded)) << run.log;
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_TRUE(has(run, kTutorialStarted)) << run.log;
    EXPECT_TRUE(has(run, kTutorialStartedStep)) << run.log;
    EXPECT_FALSE(has(run, kTutorialRunTutorialFinished)) << run.log;
    EXPECT_FALSE(fs::exists(Documents(kTutorialRunSave))) << run.log;
}

TEST_F(TutorialRunTest, AfterTheTutorialTheSaveHoldsTheFourSampleGoalsAndTheAchievement) {
    // The developer menu's skip ends the tutorial as its last step does, and saves at once.
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    ASSERT_TRUE(fs::is_regular_file(Documents(kTutorialRunSave)));
    const GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_TRUE(has(run, "Goals: 4 goals, 1 achievements, 8 tutorial steps")) << run.log;
    EXPECT_FALSE(has(run, "Tutorial started")) << run.log;

    // The goal record: four active goals, every chain at its first goal, the goals in chain order
    // (social, story, monsters, buildings), each with its untouched tasks (the monsters' two, care and
    // a close look; goals.tsv); then the achievement list.
    std::string expected;
    putInt(expected, 4);
    for (int chain = 0; chain < 4; ++chain)
        putInt(expected, 0);
    for (const auto& [id, tasks] : {std::pair<const char*, int>{"GOAL_SOCIAL_1", 1},
                                    {"GOAL_STORY_1", 1},
                                    {"GOAL_MONSTERS_1", 2},
                                    {"GOAL_BUILDINGS_1", 1}}) {
        putString(expected, id);
        putInt(expected, tasks);
        putBool(expected, false); // done
        putBool(expected, false); // new: the tutorial's start of the goals marks none
        for (int task = 0; task < tasks; ++task) {
            putBool(expected, false);
            putInt(expected, 0);
        }
    }
    putInt(expected, 1);
    putString(expected, "ACH_CARE");
    putBool(expected, false);
    putInt(expected, 0);
    putBool(expected, false);
    putInt(expected, 0);
    EXPECT_EQ(expected, block(readFile(Documents(kTutorialRunSave)), kGoalsBlock, DeviceKey()));
}

} // namespace
