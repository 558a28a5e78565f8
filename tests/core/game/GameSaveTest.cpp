#include "support/game/GameFixture.h"
#include "support/game/SavedProfile.h"

#include "core/cipher/CipherKeys.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/MonsterManager.h"
#include "game/data/save/CoreRecords.h"
#include "game/economy/Inventory.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/tutorial/TutorialSequence.h"
#include "online/cloudsave/SaveGameManager.h"
#include "online/nexa/Nexa.h"
#include "sampledata/DataBin.h"
#include "support/Base64Text.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"
#include "support/ScopedSetting.h"
#include "support/TutorialSteps.h"
#include "support/WebToolsFixture.h"
#include "twwebtools/TwWebTools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

using gametest::GameFixture;

std::vector<uint8_t> streamBytes(const SaveArchive& archive, uint32_t index) {
    const uint8_t* data = archive.GetStreamData(index);
    return std::vector<uint8_t>(data, data + archive.GetStreamSize(index));
}

class GameSaveTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game_->UnlockSave(); // as the last loading step does
        game_->playerProfile = new PlayerProfile();
        game_->playerProfile->softAccount.SetBalance(7);
        // The pack lists of a data.bin of the bundle's own: two installed, one not.
        std::string error;
        ASSERT_TRUE(sampledata::WriteDataBinFile(
            environment_.bundlePath() + "/data.bin",
            {{"PACK_FOREST", 1, 0}, {"PACK_LANG", 0, 1}, {"PACK_MISSING", 0, 0}}, error))
            << error;
        ASSERT_TRUE(game_->GetPackManager().LoadFromDataBin());
        for (const char* installed : {"PACK_FOREST", "PACK_LANG"})
            SettingsStore::GetInstance().Set(installed, "HASH");
        game_->GetOptions().languageIndex = 2;
    }

    void TearDown() override {
        for (const char* installed : {"PACK_FOREST", "PACK_LANG"})
            SettingsStore::GetInstance().Remove(installed);
        GameFixture::TearDown();
    }

    // The save file read back, each stream rewound.
    bool ReadBack(SaveArchive& archive) {
        const bool read = CloudSaveGlue().Load(archive, false);
        archive.Reset();
        return read;
    }
};

TEST_F(GameSaveTest, RecordsGoToTheirStreamsInOrder) {
    const time_t before = std::time(nullptr);
    Lottery& lottery = game_->lottery;
    lottery = Lottery();
    lottery.SetClock([] { return time_t(0x01020304); });
    lottery.AddGift(LotteryGift{"card", "SAMPLE_GIFT", {1.0f, 0.0f, 0.0f}});
    lottery.PickGift(0); // the free pick taken: its countdown starts now
    game_->SaveGame(true, false);
    SaveArchive archive(false);
    ASSERT_TRUE(ReadBack(archive));
    EXPECT_EQ(17u, archive.ReadVersion());

    uint32_t packCount = 0;
    std::string pack;
    time_t savedAt = 0;
    archive.Apply(SaveArchive::Stream1).ReadSize(packCount).ReadString(pack).ReadTime(savedAt);
    EXPECT_EQ(1u, packCount) << "the language pack and packs not installed are left out";
    EXPECT_EQ("PACK_FOREST", pack);
    EXPECT_GE(savedAt, before);
    EXPECT_LE(savedAt, std::time(nullptr));
    int32_t boughtTiles = -1;
    archive.ReadInt(boughtTiles);
    EXPECT_EQ(0, boughtTiles) << "without the home island the land-tile record is empty";
    int32_t unlockedMission = -1;
    archive.ReadInt(unlockedMission);
    EXPECT_EQ(0, unlockedMission) << "the campaign's index, before the lottery";
    time_t lastFreePick = 0;
    bool freePick = true;
    archive.ReadTime(lastFreePick).ReadBool(freePick);
    EXPECT_EQ(time_t(0x01020304), lastFreePick) << "the lottery's block, before the usage timers";
    EXPECT_FALSE(freePick);
    float seconds = -1;
    for (int timer = 0; timer < UsageTimers::kCount; ++timer)
        archive.ReadFloat(seconds);
    uint32_t messages = 1;
    archive.ReadSize(messages);
    EXPECT_EQ(0u, messages);
    EXPECT_FALSE(archive.HasReadError());
    lottery = Lottery();
    EXPECT_EQ(archive.GetStreamSize(1), 4u + 4 + 11 + 4 + 4 + 4 + 5 + 4 * UsageTimers::kCount + 4)
        << "nothing else in stream 1";

    EXPECT_EQ(7, gametest::SavedSoftBalance(archive));
    // Stream 4 starts with the version of the program that saved: the sample constants' "1.0.0".
    int32_t major = -1, minor = -1, patch = -1;
    std::string suffix = "x";
    archive.Apply(SaveArchive::Stream4).ReadInt(major).ReadInt(minor).ReadInt(patch).ReadString(suffix);
    EXPECT_EQ(1, major);
    EXPECT_EQ(0, minor);
    EXPECT_EQ(0, patch);
    EXPECT_EQ("", suffix);
    archive.Reset();
    GameOptions options;
    archive.Apply(SaveArchive::Stream4) >> options;
    EXPECT_EQ(2, options.languageIndex);
    EXPECT_FALSE(archive.HasReadError());
}

TEST_F(GameSaveTest, TheLoadReadsWhatTheSaveWrote) {
    game_->GetOptions().optionFlagA = 0;
    game_->GetOptions().switches[8] = 0;
    const std::time_t saved = std::time(nullptr);
    game_->SaveGame(true, false);
    game_->playerProfile->softAccount.SetBalance(1);
    game_->GetOptions().languageIndex = 5;
    game_->LoadGame();
    const std::time_t loaded = std::time(nullptr);
    EXPECT_EQ(7, game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(2, game_->GetOptions().languageIndex);
    EXPECT_EQ(1, game_->GetOptions().switches[8]) << "a load with flag A at 0 turns switch 9 on";
    // Away for the whole seconds between the save and the load: none, unless a second began between.
    EXPECT_GE(game_->timeAway, 0.0f);
    EXPECT_LE(game_->timeAway, float(loaded - saved));
}

TEST_F(GameSaveTest, ASaveUnderTheOldFixedKeyLoadsAndIsWrittenAgainUnderTheIdentity) {
    const CloudSaveGlue glue; // its start-up loads the device identity
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    const nexa::TWUID own = client->GetDeviceTWUID();
    ASSERT_NE(0, std::memcmp(own.bytes, SaveOwnerKey().bytes, sizeof(own.bytes)));
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    manager->SetUserKey(SaveOwnerKey().bytes);
    game_->SaveGame(true, false);
    client->SetDeviceTWUID(own);
    const std::string name = ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString();
    std::vector<uint8_t> block;
    const bool readsNow = manager->BeginLoading(name) == savemanager::RESULT_OK &&
                          manager->ReadBuffer(block) == savemanager::RESULT_OK;
    manager->EndLoading();
    ASSERT_FALSE(readsNow) << "the identity cannot read the old save";
    game_->playerProfile->softAccount.SetBalance(1);
    game_->LoadGame();
    EXPECT_EQ(7, game_->playerProfile->softAccount.GetBalance()) << "the old save loaded";
    ASSERT_EQ(savemanager::RESULT_OK, manager->BeginLoading(name));
    EXPECT_EQ(savemanager::RESULT_OK, manager->ReadBuffer(block)) << "it now reads under the identity";
    manager->EndLoading();
}

TEST_F(GameSaveTest, DeferredRequestsBecomeOneSaveAfterTheDelay) {
    for (int i = 0; i < 3; ++i)
        game_->SaveGame(false, false);
    EXPECT_EQ(3, game_->GetPendingSaves());
    const std::string save =
        DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString());
    EXPECT_FALSE(Exists(save));

    const int32_t delay = ConstantsTable::GetInstance().Get(ConstantId::SaveDelaySeconds).GetInt();
    game_->lastSaveTime = std::time(nullptr) - delay + 5;
    game_->UpdateLoaded(16);
    EXPECT_FALSE(Exists(save)) << "not before the save delay";
    game_->lastSaveTime = std::time(nullptr) - delay - 1;
    game_->UpdateLoaded(16);
    EXPECT_TRUE(Exists(save));
    EXPECT_FALSE(Exists(DocumentsFile("backupSaveFile.dat"))) << "one save, not three";
    EXPECT_EQ(0, game_->GetPendingSaves());
}

TEST_F(GameSaveTest, NothingIsSavedOrCountedWhileLocked) {
    testsupport::AddWaitingStep(game_->tutorialSequence);
    game_->tutorialSequence.Start();
    game_->SaveGame(false, false);
    game_->SaveGame(true, false);
    EXPECT_EQ(0, game_->GetPendingSaves());
    EXPECT_FALSE(
        Exists(DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString())));
    game_->tutorialSequence.SkipToEnd();
    EXPECT_EQ(0, game_->GetSaveLock());
}

TEST_F(GameSaveTest, AVisitKeepsTheIslandStreamsAndReplacesProfileAndGoals) {
    game_->SaveGame(true, false);
    SaveArchive home(false);
    ASSERT_TRUE(ReadBack(home));
    // The home island's goals, which a visit's save must not keep.
    home.BeginWrite();
    home.Apply(SaveArchive::Stream6).WriteInt(42);
    ASSERT_TRUE(CloudSaveGlue().Save(home, false));
    ASSERT_TRUE(ReadBack(home));
    ASSERT_GT(home.GetStreamSize(6), 0u);

    game_->gameStateKind = 1;
    game_->playerProfile->softAccount.SetBalance(9);
    game_->GetOptions().languageIndex = 4;
    SettingsStore::GetInstance().Remove("PACK_FOREST");
    game_->SaveGame(true, false);
    SaveArchive visit(false);
    ASSERT_TRUE(ReadBack(visit));
    for (uint32_t stream = 0; stream <= 4; ++stream)
        EXPECT_EQ(streamBytes(home, stream), streamBytes(visit, stream)) << "stream " << stream;
    EXPECT_EQ(9, gametest::SavedSoftBalance(visit));
    // The goal record without active goals (a count and four chain indices) and an empty achievement list.
    EXPECT_EQ(6u * sizeof(int32_t), visit.GetStreamSize(6));
}

TEST_F(GameSaveTest, AVisitSaveWithoutASaveIsSkipped) {
    game_->gameStateKind = 2;
    testing::internal::CaptureStdout();
    game_->SaveGame(true, false);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("skipped"));
    EXPECT_FALSE(
        Exists(DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString())));
}

TEST_F(GameSaveTest, AnUnreadableSaveEndsTheProgramWithAFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The line goes to standard output, which the death test does not read: send it to the error stream.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            game_->LoadGame();
        },
        testing::ExitedWithCode(1), "Fatal error while loading save");
}

// The save file's name in the sample constants and what the manager names the files beside it.
const char kSave[] = "island.sav";
const char kBackup[] = "backupSaveFile.dat";
const char kFirstAside[] = "island.sav.unreadable-1";

class SaveFallbackTest : public GameSaveTest {
protected:
    std::string Bytes(const char* name) const { return ReadBytes(DocumentsFile(name)); }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const char* name, const std::string& bytes) const {
        std::ofstream(DocumentsFile(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    int32_t LoadedSoftBalance() {
        SaveArchive archive(false);
        if (!ReadBack(archive)) return -1;
        return gametest::SavedSoftBalance(archive);
    }
    // A start as the game's, with save files of its own: the save looked for, then loaded over a
    // balance of 1; the balance loaded, or -1 when a new game would start, or the program end as a
    // found save does not read again.
    int32_t StartedSoftBalance() {
        game_->saveFiles.reset();
        game_->CheckSaveGame();
        SaveArchive archive(false);
        if (!game_->HasSaveGame() || !game_->ReadSaveFile(archive)) return -1;
        game_->playerProfile->softAccount.SetBalance(1);
        game_->LoadGame();
        return game_->playerProfile->softAccount.GetBalance();
    }
    // A save of soft balance 7 as the backup and one of 8 as the save file.
    void SaveTwice() {
        game_->SaveGame(true, false);
        game_->playerProfile->softAccount.SetBalance(8);
        game_->SaveGame(true, false);
    }
};

std::string flipped(std::string bytes, size_t at) {
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

TEST_F(SaveFallbackTest, ADamagedSaveIsKeptAsideAndTheBackupTakesItsPlace) {
    SaveTwice();
    const std::string good = Bytes(kSave);
    const std::string backup = Bytes(kBackup);
    const std::string damaged[] = {flipped(good, 40), flipped(good, good.size() - 1), good.substr(0, 10), ""};
    for (const std::string& bytes : damaged) {
        Put(kSave, bytes);
        Put(kBackup, backup);
        std::remove(DocumentsFile(kFirstAside).c_str());
        testing::internal::CaptureStdout();
        EXPECT_EQ(7, LoadedSoftBalance()) << bytes.size();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("kept as island.sav.unreadable-1"), std::string::npos) << log;
        EXPECT_NE(log.find("The backup backupSaveFile.dat is loaded instead"), std::string::npos) << log;
        EXPECT_EQ(bytes, Bytes(kFirstAside));
        EXPECT_EQ(backup, Bytes(kSave)) << "later loads find the backup in the save's place";
        EXPECT_EQ(backup, Bytes(kBackup));
        EXPECT_EQ(7, LoadedSoftBalance());
    }
}

TEST_F(SaveFallbackTest, WithoutAReadableBackupANewGameNeverReplacesTheKeptFiles) {
    SaveTwice();
    const std::string first = flipped(Bytes(kSave), 30);
    const std::string oldBackup = flipped(Bytes(kBackup), 30);
    Put(kSave, first);
    Put(kBackup, oldBackup);
    testing::internal::CaptureStdout();
    game_->CheckSaveGame();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game_->HasSaveGame());
    EXPECT_NE(log.find("No readable backup either: a new game starts"), std::string::npos) << log;
    EXPECT_EQ(first, Bytes(kFirstAside));
    EXPECT_EQ(oldBackup, Bytes("backupSaveFile.dat.unreadable-1"));

    // The new game's saves, and a second damaged save, leave the kept files as they are.
    game_->SaveGame(true, false);
    game_->SaveGame(true, false);
    const std::string second = Bytes(kSave).substr(0, 10);
    Put(kSave, second);
    testing::internal::CaptureStdout();
    game_->CheckSaveGame();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game_->HasSaveGame()) << "the backup of the new game reads";
    game_->SaveGame(true, false);
    EXPECT_EQ(first, Bytes(kFirstAside));
    EXPECT_EQ(second, Bytes("island.sav.unreadable-2"));
    EXPECT_EQ(oldBackup, Bytes("backupSaveFile.dat.unreadable-1"));
}

// A start that set the damaged save aside and could not copy the backup into its place (a full disk)
// leaves the backup beside no save: the next start loads the backup, and puts it in the save's place.
TEST_F(SaveFallbackTest, AMissingSaveBesideItsBackupLoadsTheBackup) {
    SaveTwice();
    const std::string backup = Bytes(kBackup);
    std::remove(DocumentsFile(kSave).c_str());
    testsupport::LogCapture log;
    EXPECT_EQ(7, StartedSoftBalance()) << "a new game would be saved over the backup";
    EXPECT_TRUE(
        log.contains(twf::kStandardOutput, "[TWSG_MAJOR] The backup backupSaveFile.dat is loaded instead\n"));
    EXPECT_EQ(backup, Bytes(kSave));
    EXPECT_EQ(backup, Bytes(kBackup));
    EXPECT_FALSE(Exists(DocumentsFile(kFirstAside))) << "there was nothing to keep aside";
}

TEST_F(SaveFallbackTest, AWipeTakesTheBackupWithTheSave) {
    SaveTwice();
    game_->Wipe();
    EXPECT_FALSE(Exists(DocumentsFile(kSave)));
    EXPECT_FALSE(Exists(DocumentsFile(kBackup)));
    testsupport::LogCapture log;
    EXPECT_EQ(-1, LoadedSoftBalance()) << "a wipe stays a wipe";
    EXPECT_FALSE(Exists(DocumentsFile(kFirstAside)));
}

// A full disk: the damaged save is set aside, but neither the backup's copy nor a save can be written.
// The backup is read where it stands, at this start and the next, and stays as it is; once there is
// room, it takes the save's place.
TEST_F(SaveFallbackTest, OnAFullDiskTheBackupIsReadWhereItStandsAtEveryStart) {
    SaveTwice();
    const std::string backup = Bytes(kBackup);
    const std::string damaged = flipped(Bytes(kSave), 40);
    Put(kSave, damaged);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        testsupport::LogCapture log;
        int32_t balance = -1;
        {
            const testsupport::FileSizeLimit full(0);
            balance = StartedSoftBalance();
            game_->SaveGame(true, false);
        }
        EXPECT_EQ(7, balance);
        EXPECT_TRUE(log.contains(
            twf::kStandardOutput,
            "[TWSG_MAJOR] Could not put the backup in place of the save file: File too large\n"));
        EXPECT_FALSE(Exists(DocumentsFile(kSave)));
        EXPECT_EQ(backup, Bytes(kBackup));
        EXPECT_EQ(damaged, Bytes(kFirstAside));
        EXPECT_FALSE(Exists(DocumentsFile("tempSaveFile.dat")));
    }
    EXPECT_EQ(7, StartedSoftBalance());
    EXPECT_EQ(backup, Bytes(kSave));
    game_->SaveGame(true, false);
    EXPECT_EQ(backup, Bytes(kBackup));
    EXPECT_EQ(damaged, Bytes(kFirstAside));
}

// A damaged save that cannot be set aside (as in a read-only documents folder; here every name it could
// take is taken, which binds root too) stays in place: the backup is read where it stands, and no save
// is written until the damaged one is kept aside, which would make it the backup and then drop it.
TEST_F(SaveFallbackTest, ADamagedSaveThatCannotBeSetAsideHoldsTheSavesBackAndTheBackupLoads) {
    constexpr int kAsideNames = 1000; // as many as the manager tries
    SaveTwice();
    const std::string backup = Bytes(kBackup);
    const std::string damaged = flipped(Bytes(kSave), 40);
    Put(kSave, damaged);
    const std::string lastAside = "island.sav.unreadable-" + std::to_string(kAsideNames);
    for (int number = 1; number <= kAsideNames; ++number)
        Put(("island.sav.unreadable-" + std::to_string(number)).c_str(), "");
    testsupport::LogCapture log;
    EXPECT_EQ(7, StartedSoftBalance()) << "a new game would show though the backup reads";
    game_->SaveGame(true, false);
    EXPECT_EQ(damaged, Bytes(kSave));
    EXPECT_EQ(backup, Bytes(kBackup));

    std::remove(DocumentsFile(lastAside).c_str());
    game_->SaveGame(true, false);
    EXPECT_EQ(damaged, Bytes(lastAside.c_str()));
    EXPECT_EQ(backup, Bytes(kBackup));
    EXPECT_EQ(7, LoadedSoftBalance()) << "the save holds the backup's island";
}

// A save of a newer format, with a record this build does not know, as the save and as its backup: it
// is read with a line, and neither file is written over, so that the newer build finds its records.
TEST_F(SaveFallbackTest, ASaveOfANewerFormatIsReadAndNeverWrittenOver) {
    game_->SaveGame(true, false);
    SaveArchive newer(false);
    ASSERT_TRUE(ReadBack(newer));
    const uint32_t format = SaveArchive::kFormatVersion + 1;
    const uint8_t version[4] = {uint8_t(format), 0, 0, 0};
    newer.SetStreamData(0, version, sizeof(version));
    std::vector<uint8_t> goals = streamBytes(newer, 6);
    goals.insert(goals.end(), {42, 0, 0, 0});
    newer.SetStreamData(6, goals.data(), uint32_t(goals.size()));
    ASSERT_TRUE(CloudSaveGlue().Save(newer, false));
    ASSERT_TRUE(CloudSaveGlue().Save(newer, false));
    const std::string save = Bytes(kSave);
    ASSERT_EQ(save, Bytes(kBackup));

    testsupport::LogCapture log;
    EXPECT_EQ(7, StartedSoftBalance()) << "what this build knows is read";
    game_->SaveGame(true, false);
    game_->gameStateKind = 1; // a visit's save too
    game_->SaveGame(true, false);
    EXPECT_EQ(save, Bytes(kSave));
    EXPECT_EQ(save, Bytes(kBackup));
    const std::string line = "[TWSG_MAJOR] The save file island.sav is of format " + std::to_string(format) +
                             ", newer than this game's 17: it is read, and neither it nor its backup is "
                             "written over\n";
    const std::vector<std::string> lines = log.textsOf(twf::kStandardOutput);
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), line)) << "one line for the run";
}

// A save the disk cannot hold whole, cut anywhere: the flush and the close are checked too, so the
// save and its backup stay as they were and nothing says the game was saved.
TEST_F(SaveFallbackTest, ASaveTheDiskCannotHoldWholeLeavesTheSaveAndItsBackup) {
    SaveTwice();
    const std::string save = Bytes(kSave);
    const std::string backup = Bytes(kBackup);
    for (const rlim_t room : {rlim_t(0), rlim_t(100), rlim_t(save.size() - 1)}) {
        testsupport::LogCapture log;
        game_->playerProfile->softAccount.SetBalance(9);
        {
            const testsupport::FileSizeLimit full(room);
            game_->SaveGame(true, false);
        }
        EXPECT_EQ(save, Bytes(kSave)) << room;
        EXPECT_EQ(backup, Bytes(kBackup)) << room;
        EXPECT_FALSE(Exists(DocumentsFile("tempSaveFile.dat"))) << room;
        EXPECT_FALSE(log.contains(twf::kStandardOutput, "Game saved\n")) << room;
    }
}

TEST_F(SaveFallbackTest, ASaveThatCannotBeWrittenIsReportedAtTheErrorLevel) {
    ASSERT_EQ(0, rmdir(documents_.file("Documents").c_str()));
    testing::internal::CaptureStdout();
    game_->SaveGame(true, false);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, mkdir(documents_.file("Documents").c_str(), 0700));
    EXPECT_NE(log.find("[TWSG_MAJOR] Could not write the save: " + DocumentsFile("tempSaveFile.dat")),
              std::string::npos)
        << log;
}

TEST_F(GameSaveTest, UploadsWithoutAStorageServiceReportNotSent) {
    int reports = 0;
    bool sent = true;
    const Game::UploadCallback callback = [&](bool result) {
        ++reports;
        sent = result;
    };
    game_->UploadIsland(callback);
    game_->UploadPlayerName(callback);
    game_->UploadAvatar(callback);
    EXPECT_EQ(3, reports);
    EXPECT_FALSE(sent);
}

// The game's cloud save against a storage service of the test's own. The platform client keeps the
// address it started with, so the suite's tests share one service.
class CloudGameSaveTest : public GameSaveTest {
protected:
    static constexpr int32_t kSaveAndUploadKey = 50;
    // The save-and-upload key acts under the development setting only.
    const testsupport::ScopedSetting development_{"FABLEMOOR_DEVELOPMENT", "1"};

    struct Service {
        testsupport::TrustedLoopbackServer trusted;
        testsupport::LoopbackStorage storage{trusted.server()};
        testsupport::LoopbackPlatform platform{trusted.server()};
    };

    static void SetUpTestSuite() { service_ = new Service(); }
    static void TearDownTestSuite() {
        // The manager's platform client, logged in on this service, goes with it, and with the client its
        // connections: later tests start their own.
        savemanager::SaveGameManager::DestroyInstance();
        EXPECT_TRUE(testsupport::WaitUntil(
            [] { return !nexa::Nexa::IsInitialized() || nexa::Nexa::DestroyInstance() == 1; }));
        delete service_;
        service_ = nullptr;
        // Its worker's thread would go on taking pool blocks while the pool tests count them.
        twwt::TwWebTools::GetInstance()->Terminate();
    }
    void SetUp() override {
        GameSaveTest::SetUp();
        const CloudSaveGlue glue;
        // The glue's manager may have started offline in an earlier test of this program; the
        // platform client is initialised as the game's loading does, here at once.
        ASSERT_TRUE(savemanager::SaveGameManager::GetInstance()->Initialize("game:test:1.0.0:ios"));
        ASSERT_EQ(0, nexa::Nexa::GetInstance()->Initialize("game:test:1.0.0:ios", false, nullptr, nullptr));
        service_->storage.Clear();
    }
    // The upload stores its index before its answer comes back: a test that saw it stored would leave the
    // upload still running, and the next test's upload would be turned away as busy.
    void TearDown() override {
        savemanager::SaveGameManager::GetInstance()->WaitForCloudOperations();
        GameSaveTest::TearDown();
    }

    // The device account's save once its index is stored (the upload's last step).
    static std::string UploadedSave() {
        std::string stored;
        const std::string device = testsupport::LoopbackPlatform::kDeviceToken;
        if (!testsupport::WaitUntil([&] { return service_->storage.Get(device, "TOC.XML", stored); }))
            return "";
        return service_->storage.Get(device, "key1", stored) ? testsupport::FromBase64(stored) : "";
    }

    static Service* service_;
};

CloudGameSaveTest::Service* CloudGameSaveTest::service_ = nullptr;

TEST_F(CloudGameSaveTest, TheSaveAndUploadKeyStoresTheSaveFileInTheCloud) {
    game_->OnDeveloperKey(kSaveAndUploadKey);
    const std::string uploaded = UploadedSave();
    ASSERT_FALSE(uploaded.empty());
    std::ifstream saved(
        DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString()),
        std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), uploaded);
}

TEST_F(CloudGameSaveTest, ALoadAskedToRestoreTakesTheCloudSave) {
    game_->OnDeveloperKey(kSaveAndUploadKey);
    ASSERT_FALSE(UploadedSave().empty());
    game_->playerProfile->softAccount.SetBalance(9);
    game_->SaveGame(true, false);
    game_->restoreCloudSaveOnLoad = true;
    game_->LoadGame();
    EXPECT_EQ(7, game_->playerProfile->softAccount.GetBalance())
        << "the uploaded save replaced the local one";
    EXPECT_FALSE(game_->restoreCloudSaveOnLoad);
}

// The island's monsters go into the save and come back with their templates. A save whose island does
// not read is kept aside and the backup is loaded in its place, whole; without a backup whose island
// reads, the save's other records stay and the new game's island is laid out.
class IslandRecordsSaveTest : public SaveFallbackTest {
protected:
    void SetUp() override {
        SaveFallbackTest::SetUp();
        auto drake = std::make_shared<MonsterTemplate>("drake");
        drake->SetName("drake01");
        monsters().templates.emplace("drake01", drake);
        const MonsterInstancePtr monster(new MonsterInstance(drake));
        monster->SetCustomName("Spike");
        monsters().AddInstance(monster);
    }
    void TearDown() override {
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        SaveFallbackTest::TearDown();
    }
    MonsterManager& monsters() { return *game_->GetManagers().GetMonsterManager(); }
    const MonsterInstance* onlyMonster() {
        if (monsters().instances.size() != 1) return nullptr;
        return dynamic_cast<const MonsterInstance*>(monsters().instances.begin()->second.get());
    }
    Inventory& bag() { return game_->playerProfile->GetInventory(); }

    // The save on disk written again with its monsters' stream damaged as `damage` says, the bag
    // holding 2 eggs and the soft balance 9; the save it replaces becomes the backup. Answers the
    // damaged file.
    std::string SaveDamagedIsland(const std::function<void(std::string&)>& damage) {
        SaveArchive saved(false);
        EXPECT_TRUE(ReadBack(saved));
        std::string island(reinterpret_cast<const char*>(saved.GetStreamData(2)), saved.GetStreamSize(2));
        damage(island);
        PlayerProfile later;
        later.softAccount.SetBalance(9);
        later.GetInventory().Add("egg", 2);
        SaveArchive damaged(true);
        for (uint32_t stream = 1; stream < saved.GetStreamCount(); ++stream)
            damaged.SetStreamData(stream, saved.GetStreamData(stream), saved.GetStreamSize(stream));
        later.Save(damaged.Apply(SaveArchive::Stream5).Apply(SaveArchive::ClearStream));
        damaged.SetStreamData(2, reinterpret_cast<const uint8_t*>(island.data()), uint32_t(island.size()));
        EXPECT_TRUE(CloudSaveGlue().Save(damaged, false));
        return Bytes(kSave);
    }

    // The game as it starts: no monsters yet, an empty bag.
    void Restart() {
        game_->GetManagers().ClearInstances();
        bag() = Inventory();
    }
};

// The island records as damage reaches them: counts that cannot be, a template the game lacks and a
// record cut in half.
const std::pair<const char*, std::function<void(std::string&)>> kIslandDamage[] = {
    {"count 2^31 - 1", [](std::string& island) { island.replace(0, 4, "\xFF\xFF\xFF\x7F"); }},
    {"count -1", [](std::string& island) { island.replace(0, 4, "\xFF\xFF\xFF\xFF"); }},
    {"unknown template", [](std::string& island) { island.replace(island.find("drake01"), 7, "dragon7"); }},
    {"record cut in half", [](std::string& island) { island.resize(island.size() / 2); }},
};

TEST_F(IslandRecordsSaveTest, TheLoadGivesBackTheSavedMonster) {
    game_->SaveGame(true, false);
    game_->GetManagers().ClearInstances();
    game_->LoadGame();
    const MonsterInstance* loaded = onlyMonster();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("Spike", loaded->GetCustomName());
    EXPECT_EQ(monsters().templates.at("drake01"), loaded->GetTemplate());
    EXPECT_TRUE(game_->hasSavedIsland);
    EXPECT_FALSE(std::ifstream(DocumentsFile(kFirstAside)).good());
}

TEST_F(IslandRecordsSaveTest, ADamagedIslandLoadsTheBackupWholeAndKeepsIt) {
    for (const auto& [what, damage] : kIslandDamage) {
        bag().Add("egg", 1);
        game_->SaveGame(true, false); // Spike, one egg and a balance of 7
        const std::string good = Bytes(kSave);
        const std::string damaged = SaveDamagedIsland(damage);
        ASSERT_EQ(good, Bytes(kBackup)) << what;
        Restart();
        std::remove(DocumentsFile(kFirstAside).c_str());
        testsupport::LogCapture log;
        game_->LoadGame();
        const MonsterInstance* loaded = onlyMonster();
        ASSERT_NE(nullptr, loaded) << what;
        EXPECT_EQ("Spike", loaded->GetCustomName()) << what;
        EXPECT_TRUE(game_->hasSavedIsland) << what;
        EXPECT_EQ(7, game_->playerProfile->softAccount.GetBalance()) << what << ": the backup, whole";
        EXPECT_EQ(1, bag().GetCount("egg")) << what << ": the backup's bag, not both";
        EXPECT_TRUE(log.contains(twf::kStandardError, "Error: the island of island.sav does not read: the "
                                                      "backup backupSaveFile.dat is loaded instead\n"))
            << what;
        EXPECT_EQ(damaged, Bytes(kFirstAside)) << what;
        EXPECT_EQ(good, Bytes(kSave)) << what;
        EXPECT_EQ(good, Bytes(kBackup)) << what;
        // The next save keeps the good save as the backup.
        game_->SaveGame(true, false);
        EXPECT_EQ(good, Bytes(kBackup)) << what;
        Restart();
        game_->LoadGame();
        EXPECT_NE(nullptr, onlyMonster()) << what;
        std::remove(DocumentsFile(kFirstAside).c_str());
        bag() = Inventory();
    }
}

TEST_F(IslandRecordsSaveTest, WithoutABackupWhoseIslandReadsTheNewIslandIsLaidOut) {
    game_->SaveGame(true, false);
    const std::string firstDamage = SaveDamagedIsland(kIslandDamage[0].second);
    const std::string secondDamage = SaveDamagedIsland(kIslandDamage[2].second);
    ASSERT_EQ(firstDamage, Bytes(kBackup));
    Restart();
    testsupport::LogCapture log;
    game_->LoadGame();
    EXPECT_TRUE(monsters().instances.empty());
    EXPECT_FALSE(game_->hasSavedIsland);
    EXPECT_EQ(9, game_->playerProfile->softAccount.GetBalance()) << "the save's other records are read";
    EXPECT_EQ(2, bag().GetCount("egg"));
    EXPECT_TRUE(log.contains(twf::kStandardError, "Error: the island of island.sav does not read, nor that "
                                                  "of a backup: a new island is laid out\n"));
    EXPECT_EQ(secondDamage, Bytes(kFirstAside));
    EXPECT_EQ(firstDamage, Bytes("backupSaveFile.dat.unreadable-1"));
    game_->SaveGame(true, false);
    EXPECT_EQ(secondDamage, Bytes(kFirstAside)) << "the next save leaves the kept ones alone";
    EXPECT_EQ(firstDamage, Bytes("backupSaveFile.dat.unreadable-1"));
}

} // namespace
