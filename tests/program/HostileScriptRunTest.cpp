// The game with hostile fight and powerup scripts in its data, enciphered by the sample-data tool as
// the build enciphers its own: a battle is entered with the development key, the combat worker loads
// them, each ends in a Lua error with its line, the battle screen goes on, and the player can leave
// the island (the run ends) without the game freezing, also while the worker is still loading. The
// island's own scripts damaged, handing over to what does not load or reaching outside the data
// folders: the island comes up all the same, with one line for each.
#include "BattleRun.h"
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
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

// On the worker: a pattern that backtracks for years in C, where no instruction is counted.
constexpr char kBacktrackingFight[] =
    "function init() string.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\") end\n";
constexpr char kBacktrackingLine[] = "[Script] Error calling init(): [string \"loadFile()\"]:1: instruction "
                                     "budget of 1000000 spent\nin script scripts/fight.lua\n";

constexpr char kFirstScript[] = "scripts/gameplay.lua";
constexpr char kIslandScript[] = "scripts/gameplay_island.lua";
// The island's first script, before it hands over: once, however its successor fares.
constexpr char kFirstScriptStarted[] = "gameplay: initialize\n";

class HostileScriptRunTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        runDeadline_ = kHung;
        ASSERT_TRUE(PutScript("scripts/fight.lua", kHostileFight));
        ASSERT_TRUE(PutScript("scripts/powerup.lua", kHostilePowerup));
    }

    // The source enciphered by the sample-data tool into the bundle's data folder.
    bool PutScript(const std::string& name, const std::string& source) {
        return Encipher(source, DataFile(name));
    }
    std::string DataFile(const std::string& name) const { return home_.file("bundle/data/" + name); }

    bool Encipher(const std::string& source, const std::string& path) {
        const std::string sourcePath = home_.file("source.lua");
        std::ofstream(sourcePath, std::ios::binary) << source;
        std::vector<std::string> arguments = {SAMPLE_DATA_TOOL, "script", sourcePath, path};
        pid_t tool = 0;
        int status = 0;
        return posix_spawn(&tool, SAMPLE_DATA_TOOL, nullptr, nullptr, pointers(arguments).data(), environ) ==
                   0 &&
               waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A run of the usual frames; `errors` gets the lines it wrote at error or fatal level.
    GameRun RunWithSeverities(std::vector<std::string>& errors) {
        const std::string path = home_.file("severity" + std::to_string(++severityFiles_) + ".log");
        const GameRun run = RunGame({kSeveritySetting + path});
        std::istringstream lines(readFile(path));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("error\t", 0) == 0 || line.rfind("fatal\t", 0) == 0) errors.push_back(line);
        return run;
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    int severityFiles_ = 0;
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

// Leaving the island while the worker matches the pattern, and after the battle screen has shown.
TEST_F(HostileScriptRunTest, APatternThatBacktracksForYearsEndsInItsLineAndLeavingDoesNotFreeze) {
    ASSERT_TRUE(PutScript("scripts/fight.lua", kBacktrackingFight));
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    for (const char* key : {kKeyBeforeLeaving, kKeyAfterIsland}) {
        SCOPED_TRACE(key);
        const GameRun run = RunGame({kDevelopmentSetting}, kBattleFrames, {"--press", key});
        ASSERT_EQ(0, run.status) << run.log;
        if (key == kKeyAfterIsland) {
            EXPECT_GE(Count(run.output, kBacktrackingLine), 1u) << run.output;
            EXPECT_NE(run.output.find(kBattleGoesOn), std::string::npos) << run.output;
        }
    }
}

struct DamagedIslandScript {
    const char* what;
    const char* file;   // the script replaced
    const char* source; // what it holds, enciphered; null: the file is gone; "" cut in half
    const char* failed; // the end of the file name that the one line names
};

// The first script hands over to the island script, as the sample data's does.
const DamagedIslandScript kDamagedIslandScripts[] = {
    {"a missing island script", kIslandScript, nullptr, kIslandScript},
    {"an island script that does not compile", kIslandScript, "function initialize(\n", kIslandScript},
    {"an island script cut in half", kIslandScript, "", kIslandScript},
    {"an island script failing as it runs", kIslandScript, "error(\"damaged\")\n", kIslandScript},
    {"a handover to a missing file", kFirstScript,
     "function initialize() print(\"gameplay: initialize\") State_ChangeScript(\"scripts/missing.lua\") end\n"
     "function update(dt) end\n",
     "scripts/missing.lua"},
    {"a handover to nil", kFirstScript,
     "function initialize() print(\"gameplay: initialize\") State_ChangeScript(nil) end\n"
     "function update(dt) end\n",
     "nil"},
    {"a handover to NaN", kFirstScript,
     "function initialize() print(\"gameplay: initialize\") State_ChangeScript(0/0) end\n"
     "function update(dt) end\n",
     "nan"},
    {"a missing first script", kFirstScript, nullptr, kFirstScript},
};

// Each leaves loading with its one line; the first script is initialized once, never asked again for
// the file that does not load.
TEST_F(HostileScriptRunTest, ADamagedIslandScriptLeavesLoadingWithOneLine) {
    const std::string island = readFile(DataFile(kIslandScript));
    const std::string firstScript = readFile(DataFile(kFirstScript));
    for (const DamagedIslandScript& damaged : kDamagedIslandScripts) {
        SCOPED_TRACE(damaged.what);
        const std::string path = DataFile(damaged.file);
        if (!damaged.source)
            std::filesystem::remove(path);
        else if (*damaged.source)
            ASSERT_TRUE(PutScript(damaged.file, damaged.source));
        else
            std::ofstream(path, std::ios::binary) << island.substr(0, island.size() / 2);
        std::vector<std::string> errors;
        const GameRun run = RunWithSeverities(errors);
        ASSERT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.output.find(kIslandStarted), std::string::npos) << run.output;
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_EQ(errors[0].rfind("error\t[Script] Cannot load ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(std::string(damaged.failed) + ": "), std::string::npos) << errors[0];
        EXPECT_EQ(Count(run.output, kFirstScriptStarted),
                  std::string(damaged.failed) == kFirstScript ? 0u : 1u)
            << run.output;
        std::ofstream(DataFile(kIslandScript), std::ios::binary) << island;
        std::ofstream(DataFile(kFirstScript), std::ios::binary) << firstScript;
    }
}

// The island script requires files outside the data folders: an absolute name, one through "..", and
// one through a symbolic link in the data folder. None runs; each is a line, and the script goes on.
TEST_F(HostileScriptRunTest, ARequireOutsideTheDataFoldersRunsNothingAndIsALine) {
    const std::string outside = home_.file("outside.lua");
    ASSERT_TRUE(Encipher("print(\"outside ran\")\n", outside));
    ASSERT_EQ(symlink(outside.c_str(), DataFile("scripts/linked.lua").c_str()), 0);
    ASSERT_TRUE(PutScript(kIslandScript, "require \"" + outside +
                                             "\"\nrequire \"../../outside\"\n"
                                             "require \"scripts/linked\"\n"
                                             "function initialize() print(\"island script goes on\") end\n"));
    std::vector<std::string> errors;
    const GameRun run = RunWithSeverities(errors);
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_EQ(run.output.find("outside ran"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("island script goes on\n"), std::string::npos) << run.output;
    const std::vector<std::string> refused = {
        "error\t[Script] Cannot load " + outside + ": refused: an absolute path",
        "error\t[Script] Cannot load ../../outside: refused: a folder named",
        "error\t[Script] Cannot load scripts/linked.lua: refused: a symbolic link"};
    ASSERT_EQ(errors.size(), refused.size()) << testing::PrintToString(errors);
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(errors[i].rfind(refused[i], 0), 0u) << errors[i];
}

} // namespace
