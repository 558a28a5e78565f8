// A player's save whose island records are damaged, beside a good backup: the game keeps the damaged
// save aside, says so, and plays on from the backup; two runs later the backup and the monsters are
// still there.
#include "GameRunFixture.h"
#include "SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kDamagedIslandBackup[] = "backupSaveFile.dat";
constexpr char kDamagedIslandAside[] = "island.sav.unreadable-1";
// An egg on the first nest of the sample island, an adult on open ground of a bought tile.
const lumora::core::vector3df kDamagedIslandNest(2.0f, 0.0f, 2.0f);
const lumora::core::vector3df kDamagedIslandGround(-6.0f, 0.0f, 6.0f);
const std::vector<std::string> kDamagedIslandMonsters = {std::string(kSampleMonsterId) + " 0",
                                                         std::string(kSampleMonsterId) + " 2"};

class DamagedIslandRunTest : public GameRunTest {
protected:
    bool ReplaceIsland(const SaveArchive& records) {
        return replaceIslandRecords(home_.file("Documents/"), kSaveFile, DeviceKey(), records);
    }
    std::vector<std::string> MonstersOf(const char* file) {
        return savedSampleMonsters(readFile(Documents(file)), DeviceKey());
    }
    // A new player's run saves once the tutorial is over: the developer menu skips it.
    void PlayPastTutorial() {
        std::string first;
        EXPECT_TRUE(SkipTutorial(&first)) << first;
    }
    static void ExpectPlayed(const GameRun& run) {
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.log.find("Game mode started"), std::string::npos) << run.log;
    }
};

TEST_F(DamagedIslandRunTest, TheBackupIsLoadedAndKeptAndTheMonstersStay) {
    PlayPastTutorial();
    SaveArchive monsters(true);
    writeSampleMonsters({{0, kDamagedIslandNest}, {2, kDamagedIslandGround}}, monsters);
    ASSERT_TRUE(ReplaceIsland(monsters));
    // Monster counts that cannot be: each save of them leaves the one before as the backup.
    for (const uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        SaveArchive damaged(true);
        damaged.Apply(SaveArchive::Stream2).WriteUInt(count);
        damaged.Apply(SaveArchive::Stream3).WriteInt(0);
        ASSERT_TRUE(ReplaceIsland(damaged));
        ASSERT_EQ(kDamagedIslandMonsters, MonstersOf(kDamagedIslandBackup));
        const std::string damagedBytes = readFile(Documents(kSaveFile));

        const GameRun fallback = RunGame();
        ExpectPlayed(fallback);
        EXPECT_NE(fallback.log.find("Island save unreadable: monster count\n"), std::string::npos)
            << fallback.log;
        EXPECT_NE(fallback.log.find("Error: the island of island.sav does not read: the backup "
                                    "backupSaveFile.dat is loaded instead\n"),
                  std::string::npos)
            << fallback.log;
        for (const std::string& monster : kDamagedIslandMonsters)
            EXPECT_NE(fallback.output.find("Monster " + monster + " on screen at"), std::string::npos)
                << monster << "\n"
                << fallback.output;
        EXPECT_EQ(damagedBytes, readFile(Documents(kDamagedIslandAside)));

        const GameRun next = RunGame();
        ExpectPlayed(next);
        EXPECT_EQ(next.log.find("does not read"), std::string::npos) << next.log;
        EXPECT_EQ(kDamagedIslandMonsters, MonstersOf(kSaveFile));
        EXPECT_EQ(kDamagedIslandMonsters, MonstersOf(kDamagedIslandBackup));
        EXPECT_EQ(damagedBytes, readFile(Documents(kDamagedIslandAside)));
        fs::remove(Documents(kDamagedIslandAside));
    }
}

// The new game's island (tools/sampledata/templates/world/island_new.xml).
const char* const kDamagedIslandStartingItems[] = {"ITEM_HUT", "ITEM_MILL", "ITEM_FLOWERBED"};

TEST_F(DamagedIslandRunTest, WithoutABackupWhoseIslandReadsTheNewGamesIslandIsLaidOut) {
    PlayPastTutorial();
    SaveArchive damaged(true);
    damaged.Apply(SaveArchive::Stream2).WriteInt(0);
    damaged.Apply(SaveArchive::Stream3).WriteUInt(0x7FFFFFFFu); // an item count that cannot be
    ASSERT_TRUE(ReplaceIsland(damaged));
    ASSERT_TRUE(ReplaceIsland(damaged)); // the backup as damaged as the save

    const GameRun run = RunGame();
    ExpectPlayed(run);
    EXPECT_NE(run.log.find("Error: the island of island.sav does not read, nor that of a backup: a new "
                           "island is laid out\n"),
              std::string::npos)
        << run.log;
    for (const char* item : kDamagedIslandStartingItems)
        EXPECT_NE(run.output.find("Item " + std::string(item) + " on screen at"), std::string::npos)
            << item << "\n"
            << run.output;
    EXPECT_TRUE(fs::exists(Documents(kDamagedIslandAside)));
    EXPECT_TRUE(fs::exists(Documents("backupSaveFile.dat.unreadable-1")));
}

} // namespace
