/*
 * Runs PackInstaller over real pack files in a test's own folders and checks what it leaves in the
 * caches folder, the settings store, the log and the progress callback. A test writes the pack
 * lists, places pack files and calls Update until it answers 1; after that the same installer can
 * start another run. An installed pack is recorded by its digest and deleted, a damaged or refused
 * one is deleted unrecorded, and one whose entries can't be written stays in place. The settings
 * store is shared by the whole process, so the fixture empties it before and after each test.
 */
#include "engine/pack/PackInstaller.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "engine/pack/PackFile.h"
#include "engine/pack/PackFiles.h"
#include "engine/pack/PackManager.h"
#include "sampledata/DataBin.h"
#include "support/AppFixture.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/OversizedPacks.h"
#include "support/PackFileWriter.h"
#include "support/Sha256Hex.h"
#include "support/TempDir.h"
#include "support/TestApp.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace {

using testsupport::PackFileWriter;
using testsupport::Sha256Hex;

// Name and content both follow from the index, so a test can work out what each unpacked file must
// hold without keeping a list.
std::string entryName(int index) {
    return "data/entry" + std::to_string(index) + ".bin";
}

std::string entryContent(int index) {
    return "content of entry " + std::to_string(index);
}

// A count of 0 gives a well-formed pack without entries, which is a case of its own for the
// installer.
std::string packOf(int count) {
    PackFileWriter writer;
    for (int i = 0; i < count; ++i)
        writer.add(entryName(i), entryContent(i));
    return writer.finish();
}

// An application with its Documents folder, the main settings store emptied and a data.bin whose
// startup and background lists the test writes.
class PackInstallerTest : public ::testing::Test {
protected:
    // The constructor's body runs after the members are built, so the environment and the
    // application exist before the constants are loaded and the settings emptied.
    PackInstallerTest() : app_(new testsupport::TestApp()) {
        ConstantsTable::GetInstance().Load();
        SettingsStore::GetInstance().Reset();
    }
    ~PackInstallerTest() override {
        // Digests recorded by one test would make Has answer true in the next. The body runs
        // before the members are destroyed, so the environment is still there.
        SettingsStore::GetInstance().Reset();
        ConstantsTable::GetInstance().Clear();
    }

    // Writes data.bin anew and has packs_ read it, so it must come before the run that is to see
    // these lists. Listing a pack does not place its file; PlacePack does that.
    void ListPacks(const std::vector<sampledata::PackRecord>& records) {
        std::string error;
        ASSERT_TRUE(sampledata::WriteDataBinFile(environment_.bundlePath() + "/data.bin", records, error))
            << error;
        ASSERT_TRUE(packs_.LoadFromDataBin());
    }
    static std::string CachesPath(const std::string& relative) {
        // The caches folder is reached from the Documents folder's parent. Nothing is put between
        // the two parts, so this relies on the documents path ending in a separator.
        return std::string(twf::Fs::get()->getDocumentsPath()) + "../Library/Caches/" + relative;
    }
    // Replaces what the file held. It makes no folders, and a failed open goes unnoticed, so a
    // test creates the parent folder first where it may be absent.
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Follows links: a link whose target is gone counts as absent.
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // A missing file reads as an empty text, so this can't tell the two apart; where it matters a
    // test also asks Exists or checks that the text isn't empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void PlacePack(const std::string& name, const std::string& bytes) {
        WriteFile(GetPackFilePath(name), bytes);
    }
    // Places a pack of the one entry as PACK_MADE and reads its table.
    void OpenMadePack(const std::string& entry, const std::string& content, PackFile& pack) {
        PackFileWriter writer;
        writer.add(entry, content);
        PlacePack("PACK_MADE", writer.finish());
        // ASSERT_TRUE leaves this function but not the test that called it, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(PackReader().Open(GetPackFilePath("PACK_MADE"), pack));
    }
    // Calls Update until it answers 1 (at most `limit` calls); the number of calls, or 0.
    int RunToEnd(int limit = 1000) {
        // Counting from 1 keeps 0 free to mean that the run did not end. The limit turns an
        // installer that never finishes into a failed check instead of a hanging test.
        for (int call = 1; call <= limit; ++call)
            if (installer_.Update() == 1) return call;
        return 0;
    }

    testsupport::AppEnvironment environment_;
    std::unique_ptr<testsupport::TestApp> app_;
    PackManager packs_;
    std::vector<int32_t> progress_;
    // Declared after packs_ and progress_, which it uses, so it is built after them and destroyed
    // before them. The progress list is not cleared between runs of one test.
    PackInstaller installer_{packs_, [this](int32_t percent) { progress_.push_back(percent); }};
};

TEST_F(PackInstallerTest, APackOf85EntriesTakesThreeBatchesThenIsRecordedAndDeleted) {
    ListPacks({{"PACK_BIG", 1, 0}});
    // The bytes are kept because the installer deletes the file, and the digest is checked
    // afterwards.
    const std::string pack = packOf(85);
    PlacePack("PACK_BIG", pack);
    EXPECT_EQ(10, RunToEnd()) << "list, count, choose, 40, 40, 5, record, gone, none left, finish";
    for (int i = 0; i < 85; ++i)
        EXPECT_EQ(entryContent(i), Read(CachesPath(entryName(i)))) << i;
    // The value recorded under the pack's name is the SHA-256 of the whole pack file, not of its
    // entries.
    EXPECT_EQ(Sha256Hex(pack), SettingsStore::GetInstance().Get("PACK_BIG"));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_BIG")));
    EXPECT_TRUE(installer_.HasInstalledEntries());
    // Percentages are cut to whole numbers: 40 of 85 gives 47, 80 of 85 gives 94 and 85 of 85
    // gives 100, which is reported once more before the run ends.
    EXPECT_EQ((std::vector<int32_t>{0, 47, 94, 100, 100}), progress_);
}

TEST_F(PackInstallerTest, ProgressCountsTheEntriesOfEveryPresentPack) {
    // The absent pack adds nothing to the total, which is 20 + 65 = 85. If it did, or if each pack
    // were counted by itself, the figure after the first batch would differ.
    ListPacks({{"PACK_A", 1, 0}, {"PACK_B", 0, 0}, {"PACK_ABSENT", 1, 0}});
    PlacePack("PACK_A", packOf(20));
    PlacePack("PACK_B", packOf(65));
    ASSERT_NE(0, RunToEnd());
    ASSERT_GE(progress_.size(), 2u);
    // A batch takes up to 40 entries but stops at the end of its pack, so the first one covers
    // just the 20 of PACK_A: 2000 / 85 gives 23.
    EXPECT_EQ(23, progress_[1]) << "20 of 85 entries after the first batch";
    EXPECT_EQ(100, progress_.back());
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_A"));
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_B"));
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_ABSENT"));
}

TEST_F(PackInstallerTest, EntriesLandInTheirFolders) {
    ListPacks({{"PACK_PATHS", 1, 0}});
    std::filesystem::create_directories(CachesPath("data/a"));
    // Longer than the entry that replaces it, so a write that did not cut the old file would leave
    // its tail behind and fail the comparison.
    WriteFile(CachesPath("data/a/b.bin"), "an older and longer b file");
    PackFileWriter writer;
    writer.add("data/a/b.bin", "the b file");
    // A record of another kind writes nothing, not even a folder, and the entries after it are
    // still unpacked.
    writer.addOther('D', "data/folder-record");
    writer.add("later.bin", "after the record");
    // A path part is refused when it is exactly "." or "..". Parts that merely begin with dots,
    // like these two, are ordinary names, and the missing folder is made on the way.
    writer.add("..data/.hidden", "dots inside names are plain names");
    const std::string pack = writer.finish();
    PlacePack("PACK_PATHS", pack);
    ASSERT_NE(0, RunToEnd());
    EXPECT_EQ("the b file", Read(CachesPath("data/a/b.bin")));
    EXPECT_EQ("after the record", Read(CachesPath("later.bin")));
    EXPECT_EQ("dots inside names are plain names", Read(CachesPath("..data/.hidden")));
    EXPECT_FALSE(Exists(CachesPath("data/folder-record")));
    EXPECT_EQ(Sha256Hex(pack), SettingsStore::GetInstance().Get("PACK_PATHS"));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_PATHS")));
}

// A pack with one entry that could write outside the caches folder, through a folder that is no plain
// name, or over a file the game keeps there is refused whole: nothing of it is written, it is not
// recorded as installed, and the settings file stays as it was.
TEST_F(PackInstallerTest, APackWithAHostileEntryNameIsRefusedWhole) {
    // The second text of each pair is the reason expected word for word in the log, so a new
    // reason or a changed wording has to be carried over here.
    const char* const outside = "a folder named \"\", \".\" or \"..\"";
    const std::pair<std::string, const char*> hostile[] = {
        {"../x.bin", outside},
        {"/x.bin", "an absolute path"},
        {"data/../../y.bin", outside},
        {"3D/./x.bin", outside},
        {".", outside},
        {"data\\x.bin", "a backslash"},
        {"data//x.bin", outside},
        {"data/", outside},
        {"", "an empty name"},
        {std::string("a\0b", 3), "a zero byte"},
        {"settings.dat", "a settings file of the caches folder"},
        {"timestamps.dat", "a settings file of the caches folder"},
        {"settings.dat.tmp", "a settings file of the caches folder"},
        {"PACK_OTHER.pack", "a pack file"},
    };
    ListPacks({{"PACK_HOSTILE", 1, 0}});
    // Puts something into the settings file, so that the comparison at the end of each round would
    // notice an entry written over it.
    SettingsStore::GetInstance().Set("PACK_EARLIER", "DIGEST");
    const std::string settingsPath = SettingsStore::GetInstance().GetPath();
    const std::string settings = Read(settingsPath);
    ASSERT_FALSE(settings.empty());
    for (const auto& [name, why] : hostile) {
        SCOPED_TRACE(name);
        PackFileWriter writer;
        // The refused entry stands between two good ones. That first.bin is missing afterwards
        // shows that the names are checked for the whole pack before the first entry is unpacked.
        writer.add("first.bin", "before the hostile entry");
        writer.add(name, "hostile");
        writer.add("later.bin", "after it");
        // The pack is placed again in each round because the refusal deletes it.
        PlacePack("PACK_HOSTILE", writer.finish());
        testsupport::LogCapture log;
        ASSERT_NE(0, RunToEnd());
        // c_str() ends the name at a zero byte, as the log line does: the name of three characters
        // is expected there as "a".
        EXPECT_TRUE(log.contains(twf::kStandardError, "Pack " + GetPackFilePath("PACK_HOSTILE") +
                                                          ": entry \"" + name.c_str() + "\" refused: " + why +
                                                          "\n"));
        EXPECT_TRUE(
            log.contains(twf::kStandardError, "Pack PACK_HOSTILE not installed: it will be fetched again\n"));
        EXPECT_FALSE(Exists(CachesPath("first.bin")));
        EXPECT_FALSE(Exists(CachesPath("later.bin")));
        EXPECT_FALSE(Exists(CachesPath("../x.bin")));
        EXPECT_FALSE(Exists(CachesPath("3D/x.bin")));
        EXPECT_FALSE(Exists(GetPackFilePath("PACK_OTHER")));
        EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_HOSTILE"));
        EXPECT_FALSE(Exists(GetPackFilePath("PACK_HOSTILE")));
        EXPECT_EQ(settings, Read(settingsPath));
    }
}

// PACK_NAMED is in no list, so a name given through SetPackName is enough to install a pack. The
// name holds for one run; the listed pack waits for the run after it.
TEST_F(PackInstallerTest, TheNamedPackAloneIsInstalledAndTheNameIsForgotten) {
    ListPacks({{"PACK_LISTED", 1, 0}});
    PlacePack("PACK_LISTED", packOf(1));
    PlacePack("PACK_NAMED", packOf(2));
    installer_.SetPackName("PACK_NAMED");
    ASSERT_NE(0, RunToEnd());
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_NAMED"));
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_LISTED"));
    ASSERT_NE(0, RunToEnd());
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_LISTED")) << "the next run takes the lists again";
}

TEST_F(PackInstallerTest, AbsentPacksEndTheRunAfterOneCallEachAndInstallNothing) {
    ListPacks({{"PACK_ONE", 1, 0}, {"PACK_TWO", 0, 0}, {"PACK_THREE", 0, 0}});
    // One call for each of the three absent packs, and four for listing, counting, finding none
    // left and finishing.
    EXPECT_EQ(3 + 4, RunToEnd());
    EXPECT_FALSE(installer_.HasInstalledEntries());
}

TEST_F(PackInstallerTest, AnEmptyPackIsRecordedAndDeletedAtItsFirstUnpackingCall) {
    ListPacks({{"PACK_EMPTY", 1, 0}});
    const std::string pack = packOf(0);
    PlacePack("PACK_EMPTY", pack);
    // Without entries there is no batch call, so recording follows straight after the pack is
    // chosen.
    EXPECT_EQ(7, RunToEnd()) << "list, count, choose, record, gone, none left, finish";
    EXPECT_EQ(Sha256Hex(pack), SettingsStore::GetInstance().Get("PACK_EMPTY"));
    // The pack is recorded as installed, yet this stays false: it tells whether entries were
    // unpacked, not whether a pack was completed.
    EXPECT_FALSE(installer_.HasInstalledEntries());
}

TEST_F(PackInstallerTest, AnUncompressedSizeAbove4GiBCountsByItsLow32Bits) {
    ListPacks({{"PACK_HIGH", 1, 0}});
    std::string stream = testsupport::LzmaAloneStream("twelve bytes");
    // An LZMA-alone header has one property byte, four bytes of dictionary size and then eight
    // bytes of uncompressed size, lowest byte first. Byte 9 is the fifth of those eight, so the
    // size reads 4294967296 + 12, and its low 32 bits are the 12 bytes of the text.
    stream[9] = 1; // bit 32 of the size
    PackFileWriter writer;
    // addStored takes the stream as it is, so the changed header reaches the pack; add would
    // compress the bytes itself.
    writer.addStored("high.bin", stream);
    PlacePack("PACK_HIGH", writer.finish());
    ASSERT_NE(0, RunToEnd());
    EXPECT_EQ("twelve bytes", Read(CachesPath("high.bin")));
}

// Runs one test body over each damaged pack the support code supplies, so a new kind of damage
// added there is covered without a change here.
class DamagedPackTest : public PackInstallerTest,
                        public ::testing::WithParamInterface<testsupport::DamagedPack> {};

TEST_P(DamagedPackTest, IsLoggedDeletedAndNotRecordedAndTheNextPackStillInstalls) {
    // The damaged pack is listed along with a good one, so the test sees both that the failure is
    // handled and that it doesn't end the run.
    ListPacks({{"PACK_DAMAGED", 1, 0}, {"PACK_GOOD", 1, 0}});
    PlacePack("PACK_DAMAGED", GetParam().bytes());
    PlacePack("PACK_GOOD", packOf(2));
    testsupport::LogCapture log;
    ASSERT_NE(0, RunToEnd());
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_DAMAGED"));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_DAMAGED"))) << "deleted, so that it is fetched again";
    EXPECT_TRUE(
        log.contains(twf::kStandardError, "Pack PACK_DAMAGED not installed: it will be fetched again\n"));
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_GOOD"));
    EXPECT_EQ(entryContent(1), Read(CachesPath(entryName(1))));
}

INSTANTIATE_TEST_SUITE_P(Packs, DamagedPackTest, ::testing::ValuesIn(testsupport::DamagedPacks()),
                         [](const ::testing::TestParamInfo<testsupport::DamagedPack>& info) {
                             // The text becomes part of the test's name, so within one suite each
                             // must be unique and made of letters, digits and underscores.
                             return info.param.what;
                         });

INSTANTIATE_TEST_SUITE_P(Oversized, DamagedPackTest, ::testing::ValuesIn(testsupport::OversizedPacks()),
                         [](const ::testing::TestParamInfo<testsupport::DamagedPack>& info) {
                             return info.param.what;
                         });

// The sizes the streams' headers give refuse the pack whole before anything is decoded or written.
TEST_F(PackInstallerTest, APackUnpackingPastTheBoundsIsRefusedBeforeItsFirstEntry) {
    // Both expected sizes are one byte past their bound: 67108864 + 1 for an entry and 536870912 +
    // 1 for a pack. A size equal to the bound is within what the messages allow.
    const std::string entryLine = "Pack " + GetPackFilePath("PACK_HUGE") +
                                  ": entry \"data/huge/entry.bin\" refused: it unpacks to 67108865 bytes, "
                                  "more than the 67108864 an entry may\n";
    const std::string packLine =
        "Pack " + GetPackFilePath("PACK_HUGE") +
        ": refused: its entries unpack to 536870913 bytes, more than the 536870912 a "
        "pack may\n";
    const std::vector<testsupport::DamagedPack> packs = testsupport::OversizedPacks();
    // The loop below relies on the order: the first pack breaks the bound of an entry, the second
    // that of the whole pack.
    ASSERT_EQ(2u, packs.size());
    ListPacks({{"PACK_HUGE", 1, 0}});
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(packs[i].what);
        PlacePack("PACK_HUGE", packs[i].bytes());
        testsupport::LogCapture log;
        ASSERT_NE(0, RunToEnd());
        EXPECT_TRUE(log.contains(twf::kStandardError, i == 0 ? entryLine : packLine));
        // Not even the folder of the entry was made, so the refusal came before extraction began.
        EXPECT_FALSE(Exists(CachesPath("data")));
        EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_HUGE"));
    }
}

// A link already in the caches folder, to a folder on an entry's way or as the entry's own file, would
// take the entry outside: the pack is refused whole and nothing reaches the link's target.
TEST_F(PackInstallerTest, ALinkOnAnEntrysWayRefusesThePack) {
    struct Case {
        const char* link;  // in the caches folder
        bool toFolder;     // the link names a folder (else a file)
        const char* entry; // the entry that would pass it
    };
    // The link stands as the first folder of the path, as a folder further down, and as the file
    // itself, so each part of an entry's path has to be looked at.
    const Case cases[] = {{"data", true, "data/x.bin"},
                          {"data/a", true, "data/a/b/c.bin"},
                          {"data/x.bin", false, "data/x.bin"}};
    testsupport::TempDir outside;
    const std::string target = outside.file("target");
    ListPacks({{"PACK_LINKED", 1, 0}});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.link);
        // remove_all deletes a link without following it, so the target needs a removal of its
        // own. It has to go because the last case needs a file where the earlier ones had a
        // folder.
        std::filesystem::remove_all(CachesPath("data"));
        std::filesystem::remove_all(target);
        // Makes the folder that will hold the link but not the link's own name, which must be free
        // for create_symlink.
        std::filesystem::create_directories(std::filesystem::path(CachesPath(each.link)).parent_path());
        if (each.toFolder)
            std::filesystem::create_directory(target);
        else
            WriteFile(target, "the link's own file");
        std::filesystem::create_symlink(target, CachesPath(each.link));
        PackFileWriter writer;
        // An ordinary entry ahead of the linked one: its absence afterwards shows that the links
        // were looked for before anything was written.
        writer.add("first.bin", "before the linked entry");
        writer.add(each.entry, "through the link");
        PlacePack("PACK_LINKED", writer.finish());
        testsupport::LogCapture log;
        ASSERT_NE(0, RunToEnd());
        EXPECT_TRUE(log.contains(twf::kStandardError, "Pack " + GetPackFilePath("PACK_LINKED") +
                                                          ": entry \"" + each.entry +
                                                          "\" refused: a link on its way\n"));
        EXPECT_FALSE(Exists(CachesPath("first.bin")));
        EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_LINKED"));
        if (each.toFolder)
            EXPECT_TRUE(std::filesystem::is_empty(target));
        else
            EXPECT_EQ("the link's own file", Read(target));
    }
}

// A link made after the pack was looked over still stops the entry that would pass it.
TEST_F(PackInstallerTest, ExtractionRefusesAnEntryBehindALink) {
    PackFile pack;
    ASSERT_NO_FATAL_FAILURE(OpenMadePack("data/x.bin", "through the link", pack));
    // The check passes because the link doesn't exist yet. ExtractEntry therefore can't rely on an
    // earlier CheckEntries and looks at the path again for its own entry.
    ASSERT_TRUE(PackReader().CheckEntries(pack, PackInstaller::kInstallFolder));
    testsupport::TempDir outside;
    std::filesystem::create_symlink(outside.path(), CachesPath("data"));
    EXPECT_EQ(PackReader::ENTRY_REFUSED, PackReader().ExtractEntry(pack, 0, PackInstaller::kInstallFolder));
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

// An entry that cannot be written (a file stands where its folder must go) fails the pack but keeps
// it, unrecorded, for the next start, which installs it once the way is clear.
TEST_F(PackInstallerTest, AnUnwritableTargetKeepsThePackForTheNextStart) {
    ListPacks({{"PACK_BLOCKED", 1, 0}});
    // The caches folder may not exist before the first install, and WriteFile would not make it.
    std::filesystem::create_directories(CachesPath(""));
    WriteFile(CachesPath("blocked"), "a file where a folder must go");
    PackFileWriter writer;
    writer.add("blocked/inside.bin", "cannot be written");
    PlacePack("PACK_BLOCKED", writer.finish());
    testsupport::LogCapture log;
    ASSERT_NE(0, RunToEnd());
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_BLOCKED"));
    // The pack itself is sound, so it is kept, unlike a damaged or refused one: fetching it again
    // would not clear the way.
    EXPECT_TRUE(Exists(GetPackFilePath("PACK_BLOCKED")));
    EXPECT_TRUE(log.contains(twf::kStandardError, "Pack PACK_BLOCKED not installed: its entries cannot be "
                                                  "written, it stays for the next start\n"));
    std::filesystem::remove(CachesPath("blocked"));
    // A second run of the same installer stands for the next start; it finds the pack still in
    // place and unrecorded.
    ASSERT_NE(0, RunToEnd());
    EXPECT_EQ("cannot be written", Read(CachesPath("blocked/inside.bin")));
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_BLOCKED"));
}

// On a full disk a small entry goes into the write buffer whole and fails only when the file is
// closed: no cut file is left, the pack is neither recorded nor deleted, and the next start with room
// installs it.
TEST_F(PackInstallerTest, OnAFullDiskThePackIsNotRecordedAndStaysForTheNextStart) {
    constexpr size_t kBufferedBytes = 3000; // below the write buffer's size
    // The 3000 bytes fit the buffer, so writing them reports no error; the limit of 1000 is met
    // when closing flushes them. Code that checked the writes but not the close would take the
    // entry as done.
    constexpr rlim_t kRoomLeft = 1000;
    ListPacks({{"PACK_SAMPLE", 1, 0}});
    const std::string content(kBufferedBytes, 'e');
    PackFileWriter writer;
    writer.add("data/sample/readme.txt", content);
    PlacePack("PACK_SAMPLE", writer.finish());
    testsupport::LogCapture log;
    {
        // The limit lasts to the end of this block. The pack is placed before it, and the second
        // run below has room again.
        testsupport::FileSizeLimit full(kRoomLeft);
        ASSERT_NE(0, RunToEnd());
    }
    // A file cut at the limit would look like an installed entry, so the failed one has to be
    // removed.
    EXPECT_FALSE(Exists(CachesPath("data/sample/readme.txt"))) << "no cut entry";
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_SAMPLE"));
    EXPECT_TRUE(Exists(GetPackFilePath("PACK_SAMPLE")));
    EXPECT_TRUE(log.contains(twf::kStandardError, "Pack PACK_SAMPLE not installed: its entries cannot be "
                                                  "written, it stays for the next start\n"));
    ASSERT_NE(0, RunToEnd());
    EXPECT_EQ(content, Read(CachesPath("data/sample/readme.txt")));
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_SAMPLE"));
    EXPECT_FALSE(Exists(GetPackFilePath("PACK_SAMPLE")));
}

TEST_F(PackInstallerTest, APackThatCannotBeDeletedIsPassedOverNotInstalledWithoutEnd) {
    ListPacks({{"PACK_STUCK", 1, 0}});
    std::filesystem::create_directories(GetPackFilePath("PACK_STUCK")); // a folder: unreadable, undeletable
    // The small limit is the point of the test: an installer that chose the same undeletable pack
    // again and again would never answer 1, and RunToEnd would return 0.
    EXPECT_NE(0, RunToEnd(50));
    EXPECT_FALSE(SettingsStore::GetInstance().Has("PACK_STUCK"));
}

TEST(PackReaderTest, ReadsTheTableInOrderWithZeroPlacesForEntriesWithoutData) {
    testsupport::TempDir dir;
    PackFileWriter writer;
    writer.add("one.bin", "1");
    writer.addOther('X', "marker");
    PackFileWriter::Entry& placed = writer.addStored("two.bin", "22");
    // The writer then puts the given offset and size into the table instead of the real ones. The
    // reader must hand back 7 and 9 as they stand there.
    placed.overridePlace = true;
    placed.offset = 7;
    placed.size = 9;
    const std::string bytes = writer.finish();
    std::ofstream(dir.file("t.pack"), std::ios::binary) << bytes;
    PackFile pack;
    ASSERT_TRUE(PackReader().Open(dir.file("t.pack"), pack));
    ASSERT_EQ(3u, pack.GetEntryCount());
    EXPECT_EQ(dir.file("t.pack"), pack.GetPath());
    // After 16 bytes of header, an entry with data takes 1 + 8 + 4 bytes and its name of 7. The
    // marker lacks the 8 bytes of its place and takes 1 + 4 + 6. The data begins at 16 + 20 + 11 +
    // 20 = 67.
    EXPECT_EQ(16u + (1 + 8 + 4 + 7) + (1 + 4 + 6) + (1 + 8 + 4 + 7), pack.GetDataOffset());
    EXPECT_EQ('T', pack.GetEntry(0).kind);
    EXPECT_EQ("one.bin", pack.GetEntry(0).name);
    // Offsets count from the start of the data, not of the file: the first entry has 0 although
    // the data begins at byte 67.
    EXPECT_EQ(0u, pack.GetEntry(0).offset);
    EXPECT_EQ('X', pack.GetEntry(1).kind);
    EXPECT_EQ("marker", pack.GetEntry(1).name);
    EXPECT_EQ(0u, pack.GetEntry(1).size);
    EXPECT_EQ(7u, pack.GetEntry(2).offset);
    EXPECT_EQ(9u, pack.GetEntry(2).size);
}

// A table made by hand, past the reader's check: the extraction refuses the name all the same.
TEST_F(PackInstallerTest, ExtractionRefusesAnEntryThatWouldLeaveTheFolder) {
    PackFile pack;
    ASSERT_NO_FATAL_FAILURE(OpenMadePack("plain.bin", "plain", pack));
    // A copy, because SetEntry replaces the entry in the table while its old values are still
    // needed twice.
    const PackEntry plain = pack.GetEntry(0);
    pack.SetEntry(0, plain.kind, "../outside.bin", plain.offset, plain.size);
    testsupport::LogCapture log;
    EXPECT_EQ(PackReader::ENTRY_REFUSED, PackReader().ExtractEntry(pack, 0, PackInstaller::kInstallFolder));
    EXPECT_FALSE(Exists(CachesPath("../outside.bin")));
    EXPECT_TRUE(
        log.contains(twf::kStandardError, "Pack " + GetPackFilePath("PACK_MADE") +
                                              ": entry \"../outside.bin\" refused: a folder named \"\", "
                                              "\".\" or \"..\"\n"));
    // With the first name back and kind, offset and size unchanged, the same entry unpacks, so the
    // name alone caused the refusal.
    pack.SetEntry(0, plain.kind, "plain.bin", plain.offset, plain.size);
    EXPECT_EQ(PackReader::ENTRY_DONE, PackReader().ExtractEntry(pack, 0, PackInstaller::kInstallFolder));
    EXPECT_EQ("plain", Read(CachesPath("plain.bin")));
}

TEST(PackReaderTest, AMissingPackLeavesTheTableEmpty) {
    PackFile pack;
    EXPECT_FALSE(PackReader().Open("/nonexistent/folder/none.pack", pack));
    // After a failed Open the table has neither entries nor a path, so a loop over its entries
    // does nothing.
    EXPECT_EQ(0u, pack.GetEntryCount());
    EXPECT_TRUE(pack.GetPath().empty());
}

} // namespace
