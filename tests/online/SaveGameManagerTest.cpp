/*
 * Exercises the save manager's whole cycle on real files: begin, write blocks and end, then begin,
 * read blocks and end. The fixture swaps the global file system for one rooted in a temporary
 * folder, and its Save and Load helpers run the cycles in the order the manager demands. Tests
 * then take the written bytes apart, damage them, or break off midway, and check both the result
 * codes and which of the save, backup and temporary files remain. The manager is a single shared
 * instance, so each test destroys it at the end.
 */
#include "online/cloudsave/SaveGameManager.h"
#include "online/cloudsave/SaveLog.h"

#include "support/ByteEdits.h"
#include "support/PeakMemory.h"
#include "support/TempDir.h"

#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"
#include "twwebtools/Xxtea.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using savemanager::SaveGameManager;

// Shared by the manager and the test that deciphers a block itself; both need the same 16 bytes.
const uint8_t kKey[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};

// The manager's documents directory is a temporary folder of the test.
class SaveGameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
        // The globals outlive the test, so the pointer is kept for TearDown; otherwise it would
        // dangle once fs_ is gone.
        savedFs_ = twf::Globals::getInstance()->fs;
        fs_.setDocumentsPath((dir_.path() + "/").c_str());
        twf::Globals::getInstance()->fs = &fs_;
        manager_ = SaveGameManager::GetInstance();
        manager_->SetUserKey(kKey);
    }
    void TearDown() override {
        // The manager goes first, while the file system it worked with is still in place.
        SaveGameManager::DestroyInstance();
        twf::Globals::getInstance()->fs = savedFs_;
    }

    // Stops at the first failing step and returns its code; EndSaving runs only when every write
    // succeeded, so a failure leaves the save unfinished.
    int32_t Save(const std::vector<std::string>& buffers) {
        int32_t result = manager_->BeginSaving("save.dat");
        for (const std::string& buffer : buffers)
            if (result == 0) result = manager_->WriteBuffer(buffer.data(), uint32_t(buffer.size()));
        return result == 0 ? manager_->EndSaving("debug", false, nullptr, nullptr) : result;
    }
    // Reads up to count blocks and stops early at the first failure. EndLoading runs either way,
    // and its result goes to endResult, because it is there that the block count is checked.
    std::vector<std::string> Load(size_t count, int32_t& endResult) {
        std::vector<std::string> buffers;
        EXPECT_EQ(0, manager_->BeginLoading("save.dat"));
        for (size_t i = 0; i < count; ++i) {
            std::vector<uint8_t> buffer;
            if (manager_->ReadBuffer(buffer) != 0) break;
            buffers.emplace_back(buffer.begin(), buffer.end());
        }
        endResult = manager_->EndLoading();
        return buffers;
    }
    std::string FileBytes(const std::string& name) const {
        std::ifstream in(dir_.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::ifstream(dir_.file(name)).good(); }

    testsupport::TempDir dir_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
    SaveGameManager* manager_ = nullptr;
};

// Puts a little-endian number together from its highest byte down: 2C 01 00 00 gives 0x012C, which
// is 300.
uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

TEST_F(SaveGameManagerTest, ThreeBuffersLoadInOrder) {
    // The empty buffer is a block of its own and must come back as one, not vanish.
    const std::vector<std::string> buffers = {"first", std::string(5000, 'x'), ""};
    ASSERT_EQ(0, Save(buffers));
    int32_t end = -1;
    EXPECT_EQ(buffers, Load(3, end));
    EXPECT_EQ(0, end);
}

TEST_F(SaveGameManagerTest, FileHoldsEncipheredBlocksAndTheirCount) {
    const std::vector<std::string> buffers = {"alpha beta", std::string(300, 'q'), ""};
    ASSERT_EQ(0, Save(buffers));
    const std::string file = FileBytes("save.dat");
    size_t at = 0;
    for (const std::string& expected : buffers) {
        // Each block opens with 12 bytes: the plain size, the compressed size with its checksum,
        // and that size rounded up to whole 4-byte words, as the cipher needs. A stored size of 21
        // is padded to 24.
        const uint32_t raw = le32(file, at), stored = le32(file, at + 4), padded = le32(file, at + 8);
        EXPECT_EQ(expected.size(), raw);
        EXPECT_EQ((stored + 3) / 4 * 4, padded);
        std::vector<uint8_t> payload(file.begin() + long(at) + 12,
                                     file.begin() + long(at) + 12 + long(padded));
        ASSERT_TRUE(twwt::DecryptXXTEA(payload.data(), padded, payload.data(), padded, kKey));
        // One byte more than needed, so that the empty buffer still gives uncompress a real
        // address.
        std::vector<uint8_t> plain(raw + 1);
        uLongf plainLength = raw;
        // The last 4 of the stored bytes are the checksum, not zlib data. It is enciphered along
        // with them and covers the plain bytes.
        ASSERT_EQ(Z_OK, uncompress(plain.data(), &plainLength, payload.data(), stored - 4));
        EXPECT_EQ(expected, std::string(plain.begin(), plain.begin() + long(plainLength)));
        const uint32_t crc = raw == 0 ? 0 : uint32_t(crc32(0L, plain.data(), raw));
        uint32_t storedCrc = 0;
        std::memcpy(&storedCrc, payload.data() + stored - 4, 4);
        EXPECT_EQ(crc, storedCrc);
        at += 12 + padded;
    }
    // After the last block only the 4-byte block count is left.
    EXPECT_EQ(file.size(), at + 4);
    EXPECT_EQ(3u, le32(file, at));
}

TEST_F(SaveGameManagerTest, ReadingFewerBlocksThanTheFileHoldsFails) {
    ASSERT_EQ(0, Save({"a", "b", "c"}));
    int32_t end = 0;
    // Both blocks read well; the missing third shows only when the load ends.
    EXPECT_EQ(2u, Load(2, end).size());
    EXPECT_EQ(savemanager::RESULT_BLOCK_COUNT_MISMATCH, end);
}

TEST_F(SaveGameManagerTest, ADamagedByteFailsItsBlock) {
    ASSERT_EQ(0, Save({std::string(2000, 'z')}));
    const std::string good = FileBytes("save.dat");
    // Offset 12 is the first enciphered byte, just past the header. The last 4 bytes are the block
    // count, so size - 6 still falls inside the payload.
    for (size_t at : {size_t(12), size_t(20), good.size() / 2, good.size() - 6}) {
        std::string bad = good;
        bad[at] = char(bad[at] ^ 0x40);
        std::ofstream(dir_.file("save.dat"), std::ios::binary) << bad;
        ASSERT_EQ(0, manager_->BeginLoading("save.dat"));
        // Starts with three bytes so that the check for emptiness proves a failed read clears the
        // buffer.
        std::vector<uint8_t> buffer(3, 1);
        const int32_t result = manager_->ReadBuffer(buffer);
        // Which check notices the flipped bit depends on where it lands, so three codes are
        // accepted.
        EXPECT_TRUE(result == -6 || result == -7 || result == -15) << at << ": " << result;
        EXPECT_TRUE(buffer.empty());
        manager_->EndLoading();
    }
}

TEST_F(SaveGameManagerTest, SizesBeyondTheFileFail) {
    ASSERT_EQ(0, Save({"abc"}));
    std::string bad = FileBytes("save.dat");
    // This is the lowest byte of that size, which becomes 127, more than the short file has left
    // after the header.
    bad[8] = '\x7F'; // the padded size
    std::ofstream(dir_.file("save.dat"), std::ios::binary) << bad;
    ASSERT_EQ(0, manager_->BeginLoading("save.dat"));
    std::vector<uint8_t> buffer;
    EXPECT_EQ(savemanager::RESULT_DECRYPT_FAILED, manager_->ReadBuffer(buffer));
    manager_->EndLoading();
    // Two bytes cannot hold a block header: the load still begins, but the first read fails.
    std::ofstream(dir_.file("save.dat"), std::ios::binary) << "xy";
    int32_t end = 0;
    EXPECT_TRUE(Load(1, end).empty());
}

TEST_F(SaveGameManagerTest, PlainSizesPastTheLargestBufferFailWithoutFillingThem) {
    // About 3 MB that zlib cannot shrink, so that the old ratio test let a 3.2 GB claim through.
    ASSERT_EQ(0, Save({testsupport::noiseBytes(3u << 20, 12345)}));
    const std::string good = FileBytes("save.dat");
    // The claims are 3 GiB, one byte past the 64 MiB limit, and the largest 32-bit value, where
    // adding one would wrap to 0.
    for (uint32_t claimed : {0xC0000000u, (64u << 20) + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(claimed);
        // Offset 0 holds the first block's plain size. The payload stays intact, so the claimed
        // size alone must cause the failure.
        std::ofstream(dir_.file("save.dat"), std::ios::binary) << testsupport::withLE32(good, 0, claimed);
        // The peak never falls, so its growth shows whether a buffer of the claimed size was ever
        // filled, even if it was freed at once.
        const uint64_t peakBefore = testsupport::peakResidentBytes();
        ASSERT_EQ(0, manager_->BeginLoading("save.dat"));
        std::vector<uint8_t> buffer;
        EXPECT_EQ(savemanager::RESULT_UNCOMPRESS_FAILED, manager_->ReadBuffer(buffer));
        EXPECT_TRUE(buffer.empty());
        EXPECT_LT(testsupport::peakResidentBytes() - peakBefore, uint64_t(256) << 20);
        manager_->EndLoading();
    }
}

TEST_F(SaveGameManagerTest, BuffersPastTheLargestBlockAreNotSaved) {
    ASSERT_EQ(0, Save({"kept"}));
    ASSERT_EQ(0, manager_->BeginSaving("save.dat"));
    const std::vector<char> huge((64u << 20) + 1, 'h');
    EXPECT_EQ(savemanager::RESULT_COMPRESS_FAILED, manager_->WriteBuffer(huge.data(), uint32_t(huge.size())));
    // The refused write also drops the temporary file, so the earlier save is still the one that
    // loads.
    EXPECT_FALSE(Exists(SaveGameManager::kTempFile));
    int32_t end = -1;
    EXPECT_EQ(std::vector<std::string>{"kept"}, Load(1, end));
}

TEST_F(SaveGameManagerTest, OperationsOutOfOrderAreWrongState) {
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->WriteBuffer("a", 1));
    std::vector<uint8_t> buffer;
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->ReadBuffer(buffer));
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->EndSaving("debug", false, nullptr, nullptr));
    // A file that cannot be opened gives the same code as a call out of order.
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->BeginLoading("missing.dat"));
}

TEST_F(SaveGameManagerTest, AFailedBeginLoadingEndsTheLoadBefore) {
    ASSERT_EQ(0, Save({"abc"}));
    ASSERT_EQ(0, manager_->BeginLoading("save.dat"));
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->BeginLoading("missing.dat"));
    std::vector<uint8_t> buffer;
    // Had the first load stayed open, this would return "abc" from save.dat, although the caller
    // last asked for another file.
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->ReadBuffer(buffer));
}

TEST_F(SaveGameManagerTest, ThePreviousSaveBecomesTheBackup) {
    ASSERT_EQ(0, Save({"one"}));
    // Whole files are compared, so the backup must be the earlier save byte for byte.
    const std::string first = FileBytes("save.dat");
    ASSERT_EQ(0, Save({"two"}));
    EXPECT_EQ(first, FileBytes("backupSaveFile.dat"));
    EXPECT_NE(first, FileBytes("save.dat"));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
    int32_t end = -1;
    EXPECT_EQ(std::vector<std::string>{"two"}, Load(1, end));
}

TEST_F(SaveGameManagerTest, AnUnfinishedSaveLeavesThePreviousOne) {
    ASSERT_EQ(0, Save({"kept"}));
    ASSERT_EQ(0, manager_->BeginSaving("save.dat"));
    ASSERT_EQ(0, manager_->WriteBuffer("lost", 4));
    SaveGameManager::DestroyInstance(); // the process ends before EndSaving
    manager_ = SaveGameManager::GetInstance();
    // The new instance needs the key again before it can read what the earlier one wrote.
    manager_->SetUserKey(kKey);
    int32_t end = -1;
    EXPECT_EQ(std::vector<std::string>{"kept"}, Load(1, end));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
}

TEST_F(SaveGameManagerTest, SettingAsideTakesTheFirstFreeNameAndReplacesNothing) {
    savemanager::SetLogLevel(savemanager::LOG_MAJOR);
    // Not empty at first, so the check below proves the call itself clears the name.
    std::string aside = "x";
    EXPECT_EQ(0, manager_->SetAside("save.dat", aside));
    EXPECT_EQ("", aside) << "no file, nothing to set aside";
    // With the first name taken, the search must go on to 2 and leave this file's content alone.
    std::ofstream(dir_.file("save.dat.unreadable-1"), std::ios::binary) << "older";
    std::ofstream(dir_.file("save.dat"), std::ios::binary) << "damaged";
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, manager_->SetAside("save.dat", aside));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ("save.dat.unreadable-2", aside);
    EXPECT_NE(log.find("save.dat does not read: it is kept as save.dat.unreadable-2"), std::string::npos);
    EXPECT_EQ("damaged", FileBytes("save.dat.unreadable-2"));
    EXPECT_EQ("older", FileBytes("save.dat.unreadable-1"));
    EXPECT_FALSE(Exists("save.dat"));
}

TEST_F(SaveGameManagerTest, TheRestoredBackupIsTheSaveAndTheNextSaveKeepsIt) {
    ASSERT_EQ(0, Save({"one"}));
    ASSERT_EQ(0, Save({"two"}));
    const std::string first = FileBytes("backupSaveFile.dat");
    std::string aside;
    ASSERT_EQ(0, manager_->SetAside("save.dat", aside));
    ASSERT_EQ(0, manager_->RestoreBackup("save.dat"));
    // The backup holds "one" and the save "two" was moved away, so save.dat is now "one" again.
    EXPECT_EQ(first, FileBytes("save.dat"));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
    ASSERT_EQ(0, Save({"three"}));
    // "three" replaced the restored "one", so the backup still holds the same bytes.
    EXPECT_EQ(first, FileBytes("backupSaveFile.dat"));
    std::remove(dir_.file("backupSaveFile.dat").c_str());
    // Without a backup the restore fails, and it must not leave a half-made temporary file behind.
    EXPECT_EQ(savemanager::RESULT_WRONG_STATE, manager_->RestoreBackup("save.dat"));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
}

// A save set aside leaves the backup the last good save: the next save goes in without replacing it,
// and the save after that makes the new save the backup.
TEST_F(SaveGameManagerTest, ASaveAfterTheSaveWasSetAsideKeepsTheBackup) {
    ASSERT_EQ(0, Save({"one"}));
    ASSERT_EQ(0, Save({"two"}));
    const std::string first = FileBytes("backupSaveFile.dat");
    std::string aside;
    ASSERT_EQ(0, manager_->SetAside("save.dat", aside));
    // No save.dat exists at this point, so there is nothing to turn into a backup and "one" stays
    // there.
    ASSERT_EQ(0, Save({"new game"}));
    EXPECT_EQ(first, FileBytes("backupSaveFile.dat"));
    const std::string newGame = FileBytes("save.dat");
    // Now "new game" is the save being replaced, and it takes the place of "one" in the backup.
    ASSERT_EQ(0, Save({"later"}));
    EXPECT_EQ(newGame, FileBytes("backupSaveFile.dat"));
}

TEST_F(SaveGameManagerTest, InitializeShowsTheFirstTwoLevels) {
    // Cleared so that a value from the surrounding environment cannot influence Initialize.
    unsetenv("FABLEMOOR_CONFIG_ADDRESS");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(manager_->Initialize("a:b:1.0.0:ios")) << "the client is taken, not initialised";
    EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "its line is of level 4";
    // A second capture, begun after the first has ended, holds only what the failed load prints.
    testing::internal::CaptureStdout();
    manager_->BeginLoading("missing.dat");
    EXPECT_EQ("[TWSG_MAJOR] Could not load save file\n", testing::internal::GetCapturedStdout());
}

} // namespace
