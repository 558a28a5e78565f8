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
constexpr uint32_t kGoalsBlock = 6;
constexpr char kLoaded[] = "Game mode started";
constexpr char kTutorialStarted[] = "Tutorial started: 2 steps";
constexpr char kTutorialRunTutorialFinished[] = "Tutorial finished";
constexpr int kTutorialRunFewestFrames = 1;
constexpr int kTutorialRunMostFrames = 120;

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

class TutorialRunTest : public GameRunTest {
protected:
    GameRun FreshRun(int frames) {
        fs::remove_all(home_.file("Documents"));
        fs::remove_all(home_.file("Library"));
        return RunGame({}, std::to_string(frames).c_str());
    }
};

TEST_F(TutorialRunTest, ARunThatEndsDuringTheTutorialLeavesNoSave) {
    // The fewest frames after which the home island is loaded: the tutorial has started, not ended.
    int low = kTutorialRunFewestFrames;
    int high = kTutorialRunMostFrames;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (has(FreshRun(middle), kLoaded))
            high = middle;
        else
            low = middle + 1;
    }
    const GameRun run = FreshRun(low);
    ASSERT_TRUE(has(run, kLoaded)) << run.log;
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_TRUE(has(run, kTutorialStarted)) << run.log;
    EXPECT_FALSE(has(run, kTutorialRunTutorialFinished)) << run.log;
    EXPECT_FALSE(fs::exists(Documents(kTutorialRunSave))) << run.log;
}

TEST_F(TutorialRunTest, AfterTheTutorialTheSaveHoldsTheFourSampleGoalsAndTheAchievement) {
    const GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_TRUE(has(run, "Goals: 4 goals, 1 achievements, 2 tutorial steps")) << run.log;
    EXPECT_TRUE(has(run, kTutorialRunTutorialFinished)) << run.log;
    ASSERT_TRUE(fs::is_regular_file(Documents(kTutorialRunSave))) << run.log;

    // The goal record: four active goals, every chain at its first goal, the goals in chain order
    // (social, story, monsters, buildings), each with one untouched task; then the achievement list.
    std::string expected;
    putInt(expected, 4);
    for (int chain = 0; chain < 4; ++chain)
        putInt(expected, 0);
    for (const char* id : {"GOAL_SOCIAL_1", "GOAL_STORY_1", "GOAL_MONSTERS_1", "GOAL_BUILDINGS_1"}) {
        putString(expected, id);
        putInt(expected, 1);
        putBool(expected, false); // done
        putBool(expected, false); // new: the tutorial's start of the goals marks none
        putBool(expected, false);
        putInt(expected, 0);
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
