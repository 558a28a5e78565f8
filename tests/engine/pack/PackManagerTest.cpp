/*
 * Checks how a PackManager sorts the records of a data.bin into startup, background and language
 * packs, works out the state of a pack, and tells the game about downloads and installs. A pack's
 * state is drawn from three places the tests set up in turn: its key in the shared SettingsStore,
 * its file on disk, and the current pack of a download thread. Posted events are queued, so a test
 * sees them through Delivered. Save lists are written to a SaveArchive stream, which is Reset and
 * applied again before it is read back. Damaged files, unknown names and the switch that turns
 * downloads off come last.
 */
#include "engine/PackFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/pack/PackEvent.h"
#include "engine/pack/PackFiles.h"
#include "engine/save/SaveArchive.h"
#include "sampledata/DataFile.h"

#include <filesystem>
#include <fstream>

namespace {

using packtest::PackTest;

// The folders are made first because an ofstream does not create them. The stream is a temporary,
// so the file is written and closed when the statement ends and the manager can find it at once.
void makeFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "pack";
}

class PackManagerTest : public PackTest {
protected:
    // Each record is a name, a startup flag and a language flag. A record with neither flag is a
    // background pack, so these four give one startup pack, one language pack and two background
    // packs.
    PackManagerTest() {
        WritePacks({{"PACK_START", 1, 0}, {"PACK_LANG", 0, 1}, {"PACK_BACK", 0, 0}, {"PACK_MORE", 0, 0}});
    }
};

TEST_F(PackManagerTest, DataBinRecordsFillTheListsByTheirFlags) {
    EXPECT_EQ(PackManager::PackList{"PACK_START"}, packs_.GetStartupPacks());
    // The list keeps the order of the records, and the language pack is in neither list.
    EXPECT_EQ((PackManager::PackList{"PACK_BACK", "PACK_MORE"}), packs_.GetBackgroundPacks());
    EXPECT_EQ("PACK_LANG", packs_.GetLanguagePackName());
    EXPECT_EQ(PackManager::kNoLanguage, packs_.GetPendingLanguage());
}

TEST_F(PackManagerTest, StatesComeFromTheSettingsKeyThePackFileAndTheThreadsCurrentPack) {
    // A key under the pack's name marks it as installed. PACK_START has no file here, so the key
    // alone is enough.
    SettingsStore::GetInstance().Set("PACK_START", "HASH");
    makeFile(GetPackFilePath("PACK_BACK"));
    EXPECT_EQ(PackManager::AVAILABLE, packs_.GetPackState("PACK_START"));
    // An empty name stands for no pack at all and counts as available.
    EXPECT_EQ(PackManager::AVAILABLE, packs_.GetPackState(""));
    EXPECT_EQ(PackManager::DOWNLOADED, packs_.GetPackState("PACK_BACK"));
    EXPECT_EQ(PackManager::MISSING, packs_.GetPackState("PACK_MORE"));

    // A thread whose downloader has taken up its first pack: steps of its task, run here. The
    // service is not there, so nothing else happens.
    PackDownloadThread thread(clientId_, packs_);
    // The request alone does not make the pack current. That takes updates of the task, which the
    // empty name below confirms.
    thread.GetTask().RequestPack("PACK_MORE");
    packs_.SetDownloadThread(&thread);
    EXPECT_EQ("", thread.GetCurrentPackName());
    // The limit of six steps ends the loop if the task never takes up the pack. It also stops at
    // the first step that shows a name, before a further update could change it.
    for (int step = 0; step < 6 && thread.GetCurrentPackName().empty(); ++step)
        thread.GetTask().OnUpdate();
    EXPECT_EQ("PACK_MORE", thread.GetCurrentPackName());
    EXPECT_EQ(PackManager::DOWNLOADING, packs_.GetPackState("PACK_MORE"));
    EXPECT_EQ(PackManager::DOWNLOADED, packs_.GetPackState("PACK_BACK")) << "a file counts before the thread";
    // The thread is a local object and is destroyed before the fixture's manager, which must not
    // keep a pointer to it.
    packs_.SetDownloadThread(nullptr);
}

TEST_F(PackManagerTest, LanguagesSixToNineWaitForTheLanguagePackOnce) {
    // 5 and 10 are the neighbours of the range 6 to 9 that needs the pack. They are served at
    // once, so the startup list keeps its single entry.
    EXPECT_TRUE(packs_.RequestLanguagePack(5));
    EXPECT_TRUE(packs_.RequestLanguagePack(10));
    EXPECT_EQ(1u, packs_.GetStartupPacks().size()) << "nothing queued for languages that need no pack";
    EXPECT_FALSE(packs_.RequestLanguagePack(7));
    // The second request neither replaces the waiting language 7 nor queues PACK_LANG twice.
    EXPECT_FALSE(packs_.RequestLanguagePack(8));
    EXPECT_EQ(7, packs_.GetPendingLanguage());
    EXPECT_EQ((PackManager::PackList{"PACK_START", "PACK_LANG"}), packs_.GetStartupPacks());

    // The startup pack goes first while language 7 is still waiting. If any install ended the
    // wait, the event would name PACK_START instead of PACK_LANG.
    packs_.OnPackInstalled("PACK_START");
    packs_.OnPackInstalled("PACK_LANG");
    EXPECT_EQ(PackManager::kNoLanguage, packs_.GetPendingLanguage());
    // Only the language pack leaves the list when it is installed. PACK_START was reported too and
    // stays.
    EXPECT_EQ(PackManager::PackList{"PACK_START"}, packs_.GetStartupPacks());
    EXPECT_TRUE(receiver_.records.empty()) << "queued: seen in the next frame";
    const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
    ASSERT_EQ(1u, events.size()) << "a pack other than the language pack posts nothing";
    EXPECT_EQ(uint32_t(PackEvent::LANGUAGE_INSTALLED), events[0].kind);
    // The event carries the language that was waiting, so its receiver can switch to it although
    // the pending language is already cleared.
    EXPECT_EQ(7u, events[0].code);
    EXPECT_EQ("PACK_LANG", events[0].GetPackName());

    SettingsStore::GetInstance().Set("PACK_LANG", "HASH");
    EXPECT_TRUE(packs_.RequestLanguagePack(9)) << "an installed language pack serves at once";
}

TEST_F(PackManagerTest, ACancelledLanguagePackLeavesTheStartupPacksAndNothingWaits) {
    EXPECT_FALSE(packs_.RequestLanguagePack(6));
    // Cancelling undoes both effects of the request: the queued PACK_LANG and the pending language
    // 6.
    packs_.CancelLanguagePack();
    EXPECT_EQ(PackManager::PackList{"PACK_START"}, packs_.GetStartupPacks());
    EXPECT_EQ(PackManager::kNoLanguage, packs_.GetPendingLanguage());
}

TEST_F(PackManagerTest, EventNamesAreCutAtThirtyOneCharacters) {
    // 40 characters go in and the first 31 come back. The cut name is still posted, not dropped.
    const std::string name(40, 'n');
    PackManager::PostDownloadFailed(name);
    PackManager::PostDownloaded("PACK_START");
    const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events[0].kind);
    EXPECT_EQ(std::string(31, 'n'), events[0].GetPackName());
    EXPECT_EQ(PackEvent::kNoLanguage, events[0].code);
    EXPECT_EQ(uint32_t(PackEvent::DOWNLOADED), events[1].kind);
}

TEST_F(PackManagerTest, TheSaveListHoldsTheInstalledPacksButTheLanguagePack) {
    // The keys are set in another order than the one expected below, so the saved order cannot
    // come from the order of installing. PACK_BACK has no key and is left out.
    for (const char* installed : {"PACK_LANG", "PACK_MORE", "PACK_START"})
        SettingsStore::GetInstance().Set(installed, "HASH");
    SaveArchive archive(true);
    packs_.Save(archive.Apply(SaveArchive::Stream1));
    // Reset takes the archive from writing back to the start for reading, and the stream has to be
    // applied again before the list is read.
    archive.Reset();
    archive.Apply(SaveArchive::Stream1);
    EXPECT_EQ((PackManager::PackList{"PACK_START", "PACK_MORE"}), PackManager::ReadPackList(archive));
}

TEST_F(PackManagerTest, AFriendsPackThatNoListNamesIsMissingAndNoFileIsLookedFor) {
    // A file lies where the name would lead: it must not count.
    makeFile(GetPackFilePath("../x"));
    SaveArchive archive(true);
    // A pack list is a count followed by that many names.
    archive.Apply(SaveArchive::Stream1).WriteSize(2).WriteString("PACK_BACK").WriteString("../x");
    archive.Reset();
    // With PACK_BACK installed, the unknown name is the only thing that can make the comparison
    // fail.
    SettingsStore::GetInstance().Set("PACK_BACK", "HASH");
    EXPECT_FALSE(packs_.CompareWithFriend(archive.Apply(SaveArchive::Stream1)));
    EXPECT_EQ("../x", packs_.GetMissingFriendPack());
    EXPECT_EQ(PackManager::MISSING, packs_.GetPackState("../x"));
}

TEST_F(PackManagerTest, AFriendWithoutPacksCanBeVisited) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WriteSize(0);
    archive.Reset();
    EXPECT_TRUE(packs_.CompareWithFriend(archive.Apply(SaveArchive::Stream1)));
    EXPECT_FALSE(packs_.HasMissingFriendPack());
}

TEST_F(PackManagerTest, AFriendsListWithAHugeCountEndsAtTheStreamsEnd) {
    SaveArchive archive(true);
    // The count promises over two billion names but only one follows. The reader has to stop when
    // the stream runs out, keep the name it has read, and leave the read error set.
    archive.Apply(SaveArchive::Stream1).WriteSize(0x7FFFFFFF).WriteString("PACK_BACK");
    archive.Reset();
    EXPECT_EQ(PackManager::PackList{"PACK_BACK"},
              PackManager::ReadPackList(archive.Apply(SaveArchive::Stream1)));
    EXPECT_TRUE(archive.HasReadError());
}

// Damaged data.bin files: each read fails cleanly and keeps the whole records before the damage.
TEST_F(PackManagerTest, ADamagedDataBinFailsCleanly) {
    const std::string plain = sampledata::FormatDataBin({{"PACK_ONE", 1, 0}, {"PACK_TWO", 0, 0}});
    struct Case {
        const char* what;
        std::string bytes;
        size_t startupKept;
    };
    std::string hugeName = plain;
    // The first record starts at byte 4, and its type byte and four-byte length take 5 more, so
    // its name begins at byte 9.
    hugeName[4 + 5] = char(0xFF); // the first name's length
    const Case cases[] = {
        {"cut inside the second record", plain.substr(0, plain.size() - 6), 1},
        {"cut inside the first name", plain.substr(0, 12), 0},
        {"a name longer than 255 bytes", hugeName, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(sampledata::WriteEncipheredFile(environment_.bundlePath() + "/data.bin", c.bytes,
                                                    DataBinKey(), error));
        EXPECT_FALSE(packs_.LoadFromDataBin());
        // Each load starts from empty lists: the second case expects 0 although the first one left
        // PACK_ONE behind. PACK_TWO has no startup flag and would not count here.
        EXPECT_EQ(c.startupKept, packs_.GetStartupPacks().size());
    }
    std::ofstream(environment_.bundlePath() + "/data.bin", std::ios::trunc) << "abc"; // not whole words
    EXPECT_FALSE(packs_.LoadFromDataBin());
    std::filesystem::remove(environment_.bundlePath() + "/data.bin");
    EXPECT_FALSE(packs_.LoadFromDataBin());
    EXPECT_TRUE(packs_.GetStartupPacks().empty());
}

// A data.bin that deciphers to garbage is not a file without packs: the read fails and says why.
TEST_F(PackManagerTest, ADataBinThatDeciphersToGarbageFailsWithItsLine) {
    const std::string plain = sampledata::FormatDataBin({{"PACK_ONE", 1, 0}});
    // The first four bytes stay as they were, so the failure comes from the record that follows
    // them.
    std::string notRecords = plain.substr(0, 4);
    for (int i = 0; i < 64; ++i)
        notRecords += char(0xA0 + i % 7); // type 0xA0, length 0xA1A2A3A4
    const CipherKey otherKey = {
        {'b', 'r', 'a', 'c', 'k', 'i', 's', 'h', 'w', 'a', 't', 'e', 'r', 'f', 'e', 'n'}};
    struct Case {
        const char* what;
        std::string bytes;
        CipherKey key;
    };
    const Case cases[] = {
        {"records whose lengths run past the end", notRecords, DataBinKey()},
        {"enciphered with another key", plain + std::string(60, 'x'), otherKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(
            sampledata::WriteEncipheredFile(environment_.bundlePath() + "/data.bin", c.bytes, c.key, error));
        // Only the load runs while the output is captured. Its result is kept in a variable and
        // checked after the capture has ended, so that failure messages are printed as usual.
        testing::internal::CaptureStdout();
        const bool read = packs_.LoadFromDataBin();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(read);
        EXPECT_TRUE(packs_.GetStartupPacks().empty());
        EXPECT_NE(std::string::npos, printed.find("data.bin: no record at byte 4: the file is damaged or "
                                                  "enciphered with another key\n"))
            << printed;
    }
    // A tail too short for a record after the last one is no damage.
    std::string error;
    // A record opens with a type byte and a four-byte length, 5 bytes in all, and "tail" has only
    // 4.
    ASSERT_TRUE(sampledata::WriteEncipheredFile(environment_.bundlePath() + "/data.bin", plain + "tail",
                                                DataBinKey(), error));
    EXPECT_TRUE(packs_.LoadFromDataBin());
    EXPECT_EQ(PackManager::PackList{"PACK_ONE"}, packs_.GetStartupPacks());
}

// "data/NODLC" switches downloads off: every pack is available and the save lists every pack but
// the language pack. A bundle of its own, since the switch is tested once per bundle.
TEST(PackSwitchTest, WithNoDlcEveryPackIsAvailable) {
    testsupport::AppEnvironment environment;
    // The switch file has to lie in the bundle before the first query, because the answer is not
    // looked up again.
    std::ofstream(environment.bundlePath() + "/data/NODLC") << "";
    testsupport::TestApp app;
    ConstantsTable::GetInstance().Load();
    PackManager packs;
    std::string error;
    ASSERT_TRUE(sampledata::WriteDataBinFile(environment.bundlePath() + "/data.bin",
                                             {{"PACK_START", 1, 0}, {"PACK_LANG", 0, 1}}, error));
    ASSERT_TRUE(packs.LoadFromDataBin());
    EXPECT_EQ(PackManager::AVAILABLE, packs.GetPackState("PACK_START"));
    // With downloads on, a name outside the lists is missing. Here even that one is available.
    EXPECT_EQ(PackManager::AVAILABLE, packs.GetPackState("../anything"));
    EXPECT_TRUE(packs.RequestLanguagePack(7));
    SaveArchive archive(true);
    packs.Save(archive.Apply(SaveArchive::Stream1));
    archive.Reset();
    // No settings key was set in this test, so PACK_START is listed because of the switch alone.
    EXPECT_EQ(PackManager::PackList{"PACK_START"},
              PackManager::ReadPackList(archive.Apply(SaveArchive::Stream1)));
    // The table is a singleton shared by the whole test program, so what Load put there is removed
    // again.
    ConstantsTable::GetInstance().Clear();
}

} // namespace
