/*
 * Tests zip archives used as banks of files, from name lookup in the reader to opening entries
 * through the file system, along with the index trailer, open modes and a bounded window on a
 * file. The TEST_P cases run on the same entries with and without an index and must behave alike;
 * the TEST_F cases build their own files and have no parameter to ask for. Each test writes into
 * its own temporary directory and starts with a fresh file system.
 */
#include "ZelTestFiles.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/SoundBank.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "zel/file/CZipReader.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/file/ZipIndexFile.h"

#include <gtest/gtest.h>

namespace {

using namespace zel;

const std::string kDoor = "door sound bytes";
const std::string kWind = "wind";

std::string StoredBank(bool indexed) {
    const std::string archive = sampledata::FormatShaderPack({{"SFX/Door.wav", kDoor}, {"Wind.ogg", kWind}});
    return indexed ? sampledata::WithBankIndex(archive) : archive;
}

// A file system of its own, dropped with the test.
class BankTest : public ::testing::TestWithParam<bool> {
protected:
    // This body runs before the members are destroyed, so the file system is gone before dir_ is.
    ~BankTest() override { DestroyFileSystem(); }

    // Reads at most 64 bytes, so longer contents would come back cut off. The marker for a file
    // that does not open keeps it distinct from an empty one.
    std::string Contents(const char* name) {
        FileInterface* file = fs_->Open(name, kModeRB);
        if (!file) return "<missing>";
        std::string bytes(64, '\0');
        const int32_t read = file->Read(&bytes[0], 1, 64);
        fs_->Close(file);
        return bytes.substr(0, static_cast<size_t>(read));
    }

    testsupport::TempDir dir_;
    FileSystemInterface* fs_ = GetFileSystem();
};

TEST_P(BankTest, FindsEntriesByTheirSimpleNameIgnoringCaseWhenAsked) {
    zeltest::WriteFile(dir_.file("bank.zip"), StoredBank(GetParam()));
    {
        // The first flag ignores case, the second ignores directories. With only the second on,
        // "Door.wav" and "any/dir/Door.wav" both reach the entry stored as "SFX/Door.wav", while
        // "door.WAV" does not.
        CZipReader reader(dir_.file("bank.zip").c_str(), false, true);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(GetParam(), reader.IsIndexed());
        int32_t offset = 0, size = 0;
        EXPECT_TRUE(reader.FindEntry("Door.wav", offset, size));
        EXPECT_EQ(static_cast<int32_t>(kDoor.size()), size);
        EXPECT_TRUE(reader.FindEntry("any/dir/Door.wav", offset, size));
        EXPECT_FALSE(reader.FindEntry("door.WAV", offset, size));
    }
    CZipReader caseless(dir_.file("bank.zip").c_str(), true, true);
    int32_t offset = 0, size = 0;
    EXPECT_TRUE(caseless.FindEntry("door.WAV", offset, size));
    // With directories counted, only the full stored name matches.
    CZipReader withPaths(dir_.file("bank.zip").c_str(), false, false);
    EXPECT_FALSE(withPaths.FindEntry("Door.wav", offset, size));
    EXPECT_TRUE(withPaths.FindEntry("SFX/Door.wav", offset, size));
}

TEST_P(BankTest, OpensEntriesThroughTheFileSystem) {
    zeltest::WriteFile(dir_.file("bank.zip"), StoredBank(GetParam()));
    ASSERT_EQ(0, fs_->AddArchive(dir_.file("bank.zip").c_str(), false, true, false));
    EXPECT_EQ(kDoor, Contents("Door.wav"));
    // "Wind.ogg" is stored without a directory; the one in the request is dropped before the
    // lookup.
    EXPECT_EQ(kWind, Contents("sounds/Wind.ogg"));
    EXPECT_EQ("<missing>", Contents("Rain.wav"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutIndex, BankTest, ::testing::Bool());

TEST_F(BankTest, DeflatedEntriesFallBackToTheDisk) {
    testsupport::ZipWriter zip;
    zip.addDeflated("Door.wav", kDoor + kDoor);
    zeltest::WriteFile(dir_.file("bank.zip"), zip.finish());
    zeltest::WriteFile(dir_.file("Door.wav"), "from disk");
    ASSERT_EQ(0, fs_->AddArchive(dir_.file("bank.zip").c_str(), false, true, true));
    // The archive was accepted, but its deflated entry is not handed out, and no search path leads
    // to the copy on disk yet.
    EXPECT_EQ("<missing>", Contents("Door.wav"));
    ASSERT_EQ(0, fs_->PushSearchPath((dir_.path() + "/").c_str()));
    EXPECT_EQ("from disk", Contents("Door.wav"));
    fs_->PopSearchPath();
}

// A data descriptor puts an entry's sizes behind its data instead of in its local header. The
// second entry shows that the reader also gets past the first one's descriptor to the right place.
TEST_F(BankTest, DataDescriptorEntriesOpenWhole) {
    testsupport::ZipWriter zip;
    zip.addStored("First.wav", kDoor, true);
    zip.addStored("Second.wav", kWind + kWind, true);
    zeltest::WriteFile(dir_.file("bank.zip"), zip.finish());
    ASSERT_EQ(0, fs_->AddArchive(dir_.file("bank.zip").c_str(), false, true, false));
    EXPECT_EQ(kDoor, Contents("First.wav"));
    EXPECT_EQ(kWind + kWind, Contents("Second.wav"));
}

TEST_F(BankTest, IndexOfNoBytesIsRefused) {
    std::string bank = sampledata::FormatShaderPack({{"Door.wav", kDoor}});
    bank += "ZET_";
    // The explicit length is needed because a string built from the literal alone would end at its
    // first zero byte.
    bank += std::string("\x08\x00\x00\x00", 4);
    zeltest::WriteFile(dir_.file("bank.zip"), bank);
    EXPECT_EQ(-1, fs_->AddArchive(dir_.file("bank.zip").c_str(), false, true, false));
    // A refused archive must not stay in the list.
    EXPECT_EQ(0u, fs_->GetArchiveCount());
    EXPECT_EQ(-1, fs_->AddArchive(dir_.file("none.zip").c_str(), false, true, false));
}

TEST_F(BankTest, IndexWritersAppendTheTrailerOnlyWhereNoneIs) {
    const std::string empty = std::string("ZET_") + std::string("\x08\x00\x00\x00", 4);
    {
        // The scope matters: the trailer is complete in the file once the writer is destroyed, so
        // the file is read only after the brace. The same holds for the appending writer below.
        ZipIndexFile created(dir_.file("new.zip").c_str(), ZipIndexFile::kCreate);
        EXPECT_EQ(ZipIndexFile::kNoTrailer, created.GetState());
    }
    EXPECT_EQ(empty, zeltest::ReadFile(dir_.file("new.zip")));
    const std::string archive = StoredBank(false);
    zeltest::WriteFile(dir_.file("plain.zip"), archive);
    { ZipIndexFile appended(dir_.file("plain.zip").c_str(), ZipIndexFile::kAppend); }
    EXPECT_EQ(archive + empty, zeltest::ReadFile(dir_.file("plain.zip")));
    zeltest::WriteFile(dir_.file("indexed.zip"), StoredBank(true));
    // This archive already ends in an index, so the writer closes itself instead of adding a
    // second trailer, and reads through it fail.
    ZipIndexFile refused(dir_.file("indexed.zip").c_str(), ZipIndexFile::kAppend);
    EXPECT_EQ(ZipIndexFile::kClosed, refused.GetState());
    uint32_t value = 0;
    EXPECT_FALSE(refused.ReadU32(value));
}

TEST_F(BankTest, OpenModesOutsideTheTableFail) {
    EXPECT_EQ(nullptr, fs_->Open(dir_.file("x.bin").c_str(), 12));
    FileInterface* created = fs_->Open(dir_.file("x.bin").c_str(), kModeWPlusB);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(3, created->Write("abc", 1, 3));
    // Closing comes before the check so that the written bytes have reached the disk.
    fs_->Close(created);
    EXPECT_EQ("abc", zeltest::ReadFile(dir_.file("x.bin")));
}

TEST_F(BankTest, WindowKeepsSeeksAndReadsInside) {
    std::string bytes(300, 'a');
    zeltest::WriteFile(dir_.file("window.bin"), bytes);
    void* handle = GetFileIOCallbacks().open(dir_.file("window.bin").c_str(), kModeRB);
    // The window covers 100 bytes from offset 50 of a 300-byte file, so bytes exist on both sides
    // and only the window's own limits can stop a seek or a read.
    FileLimited* window = new FileLimited("window", handle, 50, 100);
    // The end itself is a valid position; one byte further is refused and leaves the position
    // alone.
    EXPECT_EQ(0, window->Seek(100, 0));
    EXPECT_EQ(100, window->Tell());
    EXPECT_EQ(-1, window->Seek(101, 0));
    EXPECT_EQ(100, window->Tell());
    ASSERT_EQ(0, window->Seek(98, 0));
    char items[3][3];
    // From 98 only two bytes remain, less than one item of three, so no item is read.
    EXPECT_EQ(0, window->Read(items, 3, 1));
    // Origin 2 counts from the window's end, not the file's: 100 - 10 = 90.
    ASSERT_EQ(0, window->Seek(-10, 2));
    EXPECT_EQ(90, window->Tell());
    EXPECT_EQ(3, window->Read(items, 3, 5)); // nine of the ten bytes left
    EXPECT_EQ(0, window->Write("x", 1, 1));
    fs_->CloseFile(window);
}

} // namespace
