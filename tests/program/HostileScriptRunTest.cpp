// The game with hostile fight and powerup scripts in its data, enciphered by the sample-data tool as
// the build enciphers its own: a battle is entered with the development key, the combat worker loads
// them, each ends in a Lua error with its line, the battle screen goes on, and the player can leave
// the island (the run ends) without the game freezing, also while the worker is still loading.
#include "BattleRun.h"
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The last key comes one frame before the run ends, while the worker starts loading the battle's
// machines.
constexpr char kKeyBeforeLeaving[] = "E@119";
// A run of these frames takes a few seconds; one that has not ended long after has hung.
constexpr std::chrono::seconds kHung{150};

// On the worker: callbacks nested through string.gsub as deep as Lua lets them (a 256 KiB stack
// overflowed at about 30), then an "init" that never returns.
constexpr char kHostileFight[] = "local function nest() return (string.gsub(\"a\", \"a\", nest)) end\n"
                                 "local _, nested = pcall(nest)\n"
                                 "print(\"nested callbacks: \" .. nested)\n"
                                 "function init() while true do end end\n";
// On the worker: the game's API from "init".
constexpr char kHostilePowerup[] = "function init() API_SetReadyToStart(true) end\n";

constexpr char kNestedLine[] = "nested callbacks: C stack overflow\n";
constexpr char kEndlessInitLine[] = "[Script] Error calling init(): [string \"loadFile()\"]:4: instruction "
                                    "budget of 1000000 spent\nin script scripts/fight.lua\n";
constexpr char kRefusedLine[] = "[Script] API_SetReadyToStart refused off the main thread\n";
constexpr char kRefusedInitLine[] = "[Script] Error calling init(): [string \"loadFile()\"]:1: "
                                    "API_SetReadyToStart is refused off the main thread\nin script "
                                    "scripts/powerup.lua\n";
// The battle's own script, on the main thread, once the team's selection is shown.
constexpr char kBattleGoesOn[] = "combat:\tchoosing the team\n";

class HostileScriptRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        runDeadline_ = kHung;
        ASSERT_TRUE(PutScript("scripts/fight.lua", kHostileFight));
        ASSERT_TRUE(PutScript("scripts/powerup.lua", kHostilePowerup));
    }

    // The source enciphered by the sample-data tool into the bundle's data folder.
    bool PutScript(const std::string& name, const char* source) {
        const std::string sourcePath = home_.file("source.lua");
        std::ofstream(sourcePath, std::ios::binary) << source;
        std::vector<std::string> arguments = {SAMPLE_DATA_TOOL, "script", sourcePath,
                                              home_.file("bundle/data/" + name)};
        pid_t tool = 0;
        int status = 0;
        return posix_spawn(&tool, SAMPLE_DATA_TOOL, nullptr, nullptr, pointers(arguments).data(), environ) ==
                   0 &&
               waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

TEST_F(HostileScriptRunTest, EachHostileScriptEndsInItsLineTheBattleGoesOnAndLeavingDoesNotFreeze) {
    // The battle key works on the island of a player past the tutorial.
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const GameRun run = RunGame({kDevelopmentSetting}, kBattleFrames, {"--press", kKeyAfterIsland});
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_NE(run.output.find(kNestedLine), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, kEndlessInitLine), 1u) << run.output;
    EXPECT_EQ(Count(run.output, kRefusedLine), 3u) << "one line for each of the three powerups\n"
                                                   << run.output;
    EXPECT_EQ(Count(run.output, kRefusedInitLine), 3u) << run.output;
    EXPECT_NE(run.output.find(kBattleGoesOn), std::string::npos) << run.output;
}

TEST_F(HostileScriptRunTest, LeavingTheIslandWhileTheWorkerLoadsTheHostileScriptsDoesNotFreeze) {
    const GameRun run = RunGame({kDevelopmentSetting}, kBattleFrames, {"--press", kKeyBeforeLeaving});
    EXPECT_EQ(0, run.status) << run.log;
}

} // namespace
