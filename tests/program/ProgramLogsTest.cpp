// After all the other program tests, the logs of all their runs: no run asked the HUD for a clip its
// movie lacks, no movie called a method its clip does not define, no picture the menus name was
// missing, and no game script failed.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The runs over movies damaged on purpose, which lack what the game reaches for, and the runs of
// scripts made to fail: hostile ones, and one deciphered with another key.
constexpr char kDamagedMoviesRuns[] = "DamagedMenusRunTest.";
constexpr char kHostileScriptRuns[] = "HostileScriptRunTest.";
constexpr char kWrongKeyScriptRuns[] = "ScriptRunTest.UnderAnotherScriptKey";

// A line a run writes when the game or a movie reaches for what the data does not hold, or when a
// script of the game fails; the runs whose logs start with one of `excused` write it on purpose.
struct Mark {
    const char* text;
    std::vector<const char*> excused;
};
const Mark kMarks[] = {{"HUD: no clip", {kDamagedMoviesRuns}},
                       {"is undefined", {kDamagedMoviesRuns}},
                       {"Could not find texture file", {kDamagedMoviesRuns}},
                       {"[Script] Error", {kHostileScriptRuns, kWrongKeyScriptRuns}}};

bool excused(const Mark& mark, const std::string& log) {
    for (const char* runs : mark.excused)
        if (log.rfind(runs, 0) == 0) return true;
    return false;
}

TEST(ProgramLogsTest, NoRunReachedForAClipMethodOrPictureTheMoviesLackNorHadAScriptFail) {
    // Run by the tests' runner after all the others, which sets this entry; alone it has nothing to
    // look at.
    if (!std::getenv("ProgramLogsTest")) GTEST_SKIP() << "runs after the other program tests";
    std::vector<fs::path> logs;
    if (fs::is_directory(PROGRAM_LOG_DIR))
        for (const fs::directory_entry& entry : fs::directory_iterator(PROGRAM_LOG_DIR))
            if (entry.path().extension() == ".log") logs.push_back(entry.path());
    ASSERT_FALSE(logs.empty()) << "no program test left a log in " << PROGRAM_LOG_DIR;
    for (const fs::path& log : logs) {
        const std::string name = log.filename().string();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            for (const Mark& mark : kMarks)
                if (line.find(mark.text) != std::string::npos && !excused(mark, name))
                    ADD_FAILURE() << name << ": " << line;
    }
}

} // namespace
