// After all the other program tests, the logs of all their runs: no run asked the HUD for a clip its
// movie lacks, no movie called a method its clip does not define, and no picture the menus name was
// missing.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines a run writes when the game or a movie reaches for what the movies do not hold.
const char* const kMissingMarks[] = {"HUD: no clip", "is undefined", "Could not find texture file"};
// The runs over movies damaged on purpose, which lack what the game reaches for.
constexpr char kDamagedMoviesRuns[] = "DamagedMenusRunTest.";

TEST(ProgramLogsTest, NoRunReachedForAClipMethodOrPictureTheMoviesLack) {
    // Run by the tests' runner after all the others, which sets this entry; alone it has nothing to
    // look at.
    if (!std::getenv("ProgramLogsTest")) GTEST_SKIP() << "runs after the other program tests";
    std::vector<fs::path> logs;
    if (fs::is_directory(PROGRAM_LOG_DIR))
        for (const fs::directory_entry& entry : fs::directory_iterator(PROGRAM_LOG_DIR))
            if (entry.path().extension() == ".log" &&
                entry.path().filename().string().rfind(kDamagedMoviesRuns, 0) != 0)
                logs.push_back(entry.path());
    ASSERT_FALSE(logs.empty()) << "no program test left a log in " << PROGRAM_LOG_DIR;
    for (const fs::path& log : logs) {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            for (const char* mark : kMissingMarks)
                if (line.find(mark) != std::string::npos)
                    ADD_FAILURE() << log.filename().string() << ": " << line;
    }
}

} // namespace
