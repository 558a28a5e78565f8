// Runs the game program over the build's sample scripts: the gameplay script of the home island,
// deciphered with the script key, and the campaign's index in the save.
#include "GameRunFixture.h"
#include "SaveFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

constexpr uint32_t kIslandStream = 1;
// The sample campaign's last mission (tools/sampledata/campaign.tsv holds three).
constexpr uint32_t kLastMission = 2;
constexpr char kInitializeLine[] = "gameplay: initialize\n";
constexpr char kFinalizeLine[] = "gameplay: finalize\n";
constexpr char kHandedOverLine[] = "gameplay: island script, step 3\n";

// The campaign's index of stream 1; -1 when the stream is not laid out as the game writes it.
int64_t UnlockedIndexOf(const std::string& stream) {
    const IslandRecords records = islandRecordsOf(stream);
    return records.read ? int64_t(records.campaignIndex) : -1;
}

class ScriptRunTest : public GameRunTest {};

TEST_F(ScriptRunTest, TheGameplayScriptRunsAndTheCampaignIndexSitsBeforeTheUsageTimers) {
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    const GameRun first = RunGame();
    ASSERT_EQ(0, first.status) << first.log;
    EXPECT_NE(first.output.find(kInitializeLine), std::string::npos) << first.log;
    EXPECT_EQ(first.log.find("[Script]"), std::string::npos) << first.log;
    // The sample database (tools/sampledata/campaign.tsv): three missions, two encounters, a cutscene.
    EXPECT_NE(first.output.find("Campaign: 3 missions, 2 encounters, 1 cutscenes\n"), std::string::npos)
        << first.log;
    const std::string firstStream =
        block(readFile(Documents(programtest::kSaveFile)), kIslandStream, DeviceKey());
    EXPECT_EQ(1, UnlockedIndexOf(firstStream))
        << "the skip passes the tutorial's battle, the first mission: the second is current";

    // A player who has come to the last mission keeps it across a restart.
    ASSERT_TRUE(
        replaceCampaignIndex(home_.file("Documents/"), programtest::kSaveFile, DeviceKey(), kLastMission));
    const std::string patched = readFile(Documents(programtest::kSaveFile));
    const GameRun second = RunGame();
    ASSERT_EQ(0, second.status) << second.log;
    EXPECT_NE(second.log.find("Loading save file"), std::string::npos) << second.log;
    EXPECT_NE(second.output.find(kInitializeLine), std::string::npos) << second.log;
    ASSERT_NE(readFile(Documents(programtest::kSaveFile)), patched) << "the second run saved again";
    EXPECT_EQ(int64_t(kLastMission), UnlockedIndexOf(block(readFile(Documents(programtest::kSaveFile)),
                                                           kIslandStream, DeviceKey())));
}

// The first script registers step, sets it to 3 and hands over; the next file's chunk sets it to 0.
TEST_F(ScriptRunTest, OnAFreshSaveTheGameplayScriptHandsOverAndTheNextOneKeepsTheStep) {
    const GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    const size_t initialized = run.output.find(kInitializeLine);
    const size_t finalized = run.output.find(kFinalizeLine);
    const size_t handedOver = run.output.find(kHandedOverLine);
    ASSERT_NE(handedOver, std::string::npos) << run.log;
    EXPECT_LT(initialized, finalized) << run.log;
    EXPECT_LT(finalized, handedOver) << run.log;
    EXPECT_EQ(run.log.find("[Script]"), std::string::npos) << run.log;
}

// The file deciphers to noise, which is named as such rather than compiled into syntax errors.
TEST_F(ScriptRunTest, UnderAnotherScriptKeyTheScriptFailsToLoadAsSuchAndTheGameRunsOn) {
    const GameRun run = RunGame({"FABLEMOOR_SCRIPT_KEY=wrongscriptkeyab"});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(run.output.find("[Script] Cannot load scripts/gameplay.lua: does not decipher to source text "
                              "under the script key (FABLEMOOR_SCRIPT_KEY): a wrong key or a damaged file\n"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.output.find("loadFile()"), std::string::npos) << "no syntax error of the noise\n"
                                                                << run.log;
    EXPECT_EQ(run.output.find(kInitializeLine), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Game mode started"), std::string::npos) << run.log;
}

// A key setting that is no key is said to be so; the default key, the build's, reads the scripts.
TEST_F(ScriptRunTest, AScriptKeySettingThatIsNoKeyIsLoggedAndTheDefaultKeyIsUsed) {
    const GameRun run = RunGame({"FABLEMOOR_SCRIPT_KEY=Short-Key"});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(run.output.find("FABLEMOOR_SCRIPT_KEY is not 16 lower-case letters: the default key is used\n"),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.output.find(kInitializeLine), std::string::npos) << run.log;
}

} // namespace
