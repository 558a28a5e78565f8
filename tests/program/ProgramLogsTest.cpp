// After all the other program tests, the logs of all their runs: no run asked the HUD for a clip its
// movie lacks, and no movie called a method its clip does not define.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines a run writes when the game or a movie reaches for what the movies do not hold.
const char* const kMissingMarks[] = {"HUD: no clip", "is undefined"};
// The runs whose lines are not looked at, each with its reason.
const char* const kUnlookedRuns[] = {
    "DamagedMenusRunTest.", // over a menu movie cut short on purpose, whose methods are gone
};
// The lines not counted, each with its reason.
const char* const kUncountedLines[] = {
    "method 'onShowOpponent' is undefined", // the battle's screens are the battle work's
};

bool listed(const std::string& text, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (text.find(list[i]) != std::string::npos) return true;
    return false;
}

TEST(ProgramLogsTest, NoRunReachedForAClipOrMethodTheMoviesLack) {
    // Run by the tests' runner after all the others, which sets this entry; alone it has nothing to
    // look at.
    if (!std::getenv("ProgramLogsTest")) GTEST_SKIP() << "runs after the other program tests";
    std::vector<fs::path> logs;
    if (fs::is_directory(PROGRAM_LOG_DIR))
        for (const fs::directory_entry& entry : fs::directory_iterator(PROGRAM_LOG_DIR))
            if (entry.path().extension() == ".log") logs.push_back(entry.path());
    ASSERT_FALSE(logs.empty()) << "no program test left a log in " << PROGRAM_LOG_DIR;
    for (const fs::path& log : logs) {
        if (listed(log.filename().string(), kUnlookedRuns, std::size(kUnlookedRuns))) continue;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if (listed(line, kMissingMarks, std::size(kMissingMarks)) &&
                !listed(line, kUncountedLines, std::size(kUncountedLines)))
                ADD_FAILURE() << log.filename().string() << ": " << line;
    }
}

} // namespace
