// The shipped game reads the monster values, powerups, element table, player levels, level unlocks
// and data strings of the sample game database (tools/sampledata/tables.tsv), and a damaged database
// ends it with a failure before it can touch the save.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace programtest;

// tables.tsv: values for the three sample monsters, three powerups, one table of five elements, three
// levels, two plus one level unlocks and two data strings.
constexpr char kTablesLine[] = "Tables: 3 monster templates, 3 powerups, 5 elements, 3 player levels, 2 + 1 "
                               "level unlocks, 2 data strings";
constexpr char kDamaged[] = "the file is damaged";
constexpr char kFatal[] = "Fatal error: data.bin is damaged";
// A cut keeps whole cipher words, so the rest deciphers, into bytes that are no records.
constexpr size_t kCipherWord = 4;

class GameDatabaseRunTest : public GameRunTest {
protected:
    std::string DataBin() const { return home_.file("bundle/data.bin"); }
};

TEST_F(GameDatabaseRunTest, TheSampleDatabaseFillsTheTablesWithoutAnError) {
    const GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    const size_t loading = run.output.find("Loading databin");
    ASSERT_NE(std::string::npos, loading) << run.log;
    EXPECT_NE(std::string::npos, run.output.find(kTablesLine, loading)) << run.output;
    EXPECT_EQ(std::string::npos, run.log.find(kDamaged)) << run.log;
    EXPECT_EQ(std::string::npos, run.log.find("data.bin: ")) << run.log;
}

TEST_F(GameDatabaseRunTest, ACutDatabaseEndsTheGameWithAFailureAndLeavesTheSaveAlone) {
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    const std::string saved = readFile(Documents(programtest::kSaveFile));
    ASSERT_FALSE(saved.empty());

    const std::string whole = readFile(DataBin());
    const size_t cut = whole.size() / 2 / kCipherWord * kCipherWord;
    std::ofstream(DataBin(), std::ios::binary | std::ios::trunc) << whole.substr(0, cut);
    const GameRun run = RunGame();
    EXPECT_NE(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(kDamaged)) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(kFatal)) << run.log;
    EXPECT_EQ(std::string::npos, run.output.find("Loading post effects")) << "loading went on";
    EXPECT_EQ(saved, readFile(Documents(programtest::kSaveFile)));
}

TEST_F(GameDatabaseRunTest, AMissingDatabaseEndsTheGameWithAFailure) {
    std::remove(DataBin().c_str());
    const GameRun run = RunGame();
    EXPECT_NE(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("data.bin: missing")) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(kFatal)) << run.log;
}

} // namespace
