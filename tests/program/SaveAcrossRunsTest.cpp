// Runs the game program twice or three times over one home folder (the bundle beside its own
// Documents and caches folders), as a player who quits and comes back, and looks at the save it
// leaves on disk.
#include "GameRunFixture.h"
#include "SaveBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// Names from the sample constants (position 23) and the save-game manager.
constexpr char kBackup[] = "backupSaveFile.dat";
constexpr char kAside[] = "island.sav.unreadable-1";
constexpr uint32_t kOptionsBlock = 4; // the options record's stream

// Any line of the save manager: offline it has nothing to say (the platform client's start is the
// game's, not its own).
bool complainsAboutSaves(const std::string& log) {
    return log.find("[TWSG_") != std::string::npos;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SaveAcrossRunsTest : public GameRunTest {
protected:
    // Damages the save on disk and runs the game over it: the damaged bytes must be kept aside and
    // the run go on as `fallback` says: from the backup, which it saves again, or as a new game, whose
    // tutorial saves nothing. Returns the damaged bytes.
    std::string RunOverDamagedSave(void (*damage)(std::string& bytes), const char* fallback, bool anew) {
        std::string damaged = readFile(Documents(programtest::kSaveFile));
        damage(damaged);
        writeFile(Documents(programtest::kSaveFile), damaged);
        const GameRun run = RunGame();
        if (anew)
            ExpectNewGame(run);
        else
            ExpectSaved(run);
        EXPECT_NE(run.log.find("does not read: it is kept as island.sav.unreadable-1"), std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find(fallback), std::string::npos) << run.log;
        EXPECT_EQ(damaged, readFile(Documents(kAside)));
        return damaged;
    }

    // A run that ended well in the tutorial of a new game, which leaves no save.
    void ExpectNewGame(const GameRun& run) const {
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.log.find(kTutorialStarted), std::string::npos) << run.log;
        EXPECT_FALSE(fs::exists(Documents(programtest::kSaveFile))) << run.log;
    }

    // A run that ended well and left a save behind.
    void ExpectSaved(const GameRun& run) const {
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.log.find("Game mode started"), std::string::npos) << run.log;
        EXPECT_TRUE(fs::is_regular_file(Documents(programtest::kSaveFile))) << run.log;
    }
};

TEST_F(SaveAcrossRunsTest, TheSecondRunLoadsTheSaveTheFirstLeftAndADamagedOneFallsBackToIt) {
    ASSERT_FALSE(fs::exists(home_.file("Documents")));
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    const GameRun first = RunGame();
    ExpectSaved(first);
    EXPECT_TRUE(fs::is_directory(home_.file("Library/Caches")));
    EXPECT_EQ(first.log.find("Could not write the save"), std::string::npos) << first.log;

    // Stream 4 opens with the version of the program: the sample constants say 1.0.0.
    const std::string saved = readFile(Documents(programtest::kSaveFile));
    const std::string options = block(saved, kOptionsBlock, DeviceKey());
    ASSERT_GE(options.size(), 12u);
    EXPECT_EQ(1u, le32(options, 0));
    EXPECT_EQ(0u, le32(options, 4));
    EXPECT_EQ(0u, le32(options, 8));

    const GameRun second = RunGame();
    ExpectSaved(second);
    EXPECT_NE(second.log.find("Loading save file"), std::string::npos) << second.log;
    EXPECT_EQ(second.log.find("Could not load save file"), std::string::npos) << second.log;
    EXPECT_FALSE(complainsAboutSaves(second.log)) << second.log;
    EXPECT_EQ(saved, readFile(Documents(kBackup))) << "the second run saved over the first run's save";

    // The second run's save damaged: the third run goes on from the first run's save.
    RunOverDamagedSave([](std::string& bytes) { bytes[kBlockHeader] = char(bytes[kBlockHeader] ^ 0x01); },
                       "The backup backupSaveFile.dat is loaded instead", false);
    EXPECT_EQ(saved, readFile(Documents(kBackup)));
}

// The profile's stream of a player who skipped the tutorial: an empty bag, the balances the skip
// sets (soft 500, hard 10) and the reward of the level it gains (the sample levels' level 2: 100 soft,
// 1 hard) as earnings, the friend points of the sample constants (37: 20), level 2 with the skip's
// 20 XP, and the provider before any log-in.
TEST_F(SaveAcrossRunsTest, TheProfileStreamHoldsThePlayerPastTheTutorialInBothRuns) {
    constexpr uint32_t kProfileBlock = 5;
    std::string expected;
    for (uint32_t word : {0u, 11u, 1u, 0u, 600u, 100u, 0u, 20u, 0u, 0u, 2u, 20u, 0x40000000u})
        for (int shift = 0; shift < 32; shift += 8)
            expected.push_back(char((word >> shift) & 0xFF));
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    for (int run = 1; run <= 2; ++run) {
        ExpectSaved(RunGame());
        EXPECT_EQ(expected, block(readFile(Documents(programtest::kSaveFile)), kProfileBlock, DeviceKey()))
            << "run " << run;
    }
}

// Damage between two runs with no backup: the second run starts anew, the damaged save is kept
// aside byte for byte and a third run, a new game again, leaves it be. (The first run saves when
// its tutorial is skipped and again at its exit, which leaves a backup: it is removed.)
class DamagedSaveTest : public SaveAcrossRunsTest {
protected:
    void DamageBetweenRuns(void (*damage)(std::string& bytes)) {
        std::string why;
        ASSERT_TRUE(SkipTutorial(&why)) << why;
        fs::remove(Documents(kBackup));
        const std::string damaged =
            RunOverDamagedSave(damage, "No readable backup either: a new game starts", true);
        const GameRun third = RunGame();
        ExpectNewGame(third);
        EXPECT_EQ(third.log.find("does not read"), std::string::npos) << third.log;
        EXPECT_EQ(damaged, readFile(Documents(kAside)));
        EXPECT_FALSE(fs::exists(Documents("island.sav.unreadable-2")));
    }
};

TEST_F(DamagedSaveTest, OneByteFlipped) {
    DamageBetweenRuns(
        [](std::string& bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01); });
}

TEST_F(DamagedSaveTest, TruncatedToTenBytes) {
    DamageBetweenRuns([](std::string& bytes) { bytes.resize(10); });
}

} // namespace
