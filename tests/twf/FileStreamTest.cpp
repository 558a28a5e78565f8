/*
 * Runs file streams and the checksum list against real files that the tests write into a sandbox
 * directory, opening them by relative name with a mode number that also selects the location. The
 * reader thread, the checksum list and the search paths are shared by the whole process, so a test
 * that changes them must have them put back before the next one starts. The asynchronous tests
 * hand the reader a callback they can hold up, which shows whether closing and waiting really last
 * until the callback has returned.
 */
#include "twf/fs/FileStream.h"
#include "support/FsSandbox.h"
#include "twf/fs/FileChecksums.h"
#include "twf/fs/Fs.h"
#include "twf/fs/ReadASyncThread.h"
#include "twf/text/Console.h"
#include "twf/thread/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The cast has to come before the shift: 3 << 30 is 3,221,225,472, more than a 32-bit int can
// hold.
constexpr off_t kThreeGiB = off_t(3) << 30;
constexpr off_t kLargestSize = INT32_MAX; // the largest size the stream's record holds

class FileStreamTest : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture, also after a failed ASSERT, so the
    // reader stops while sandbox_ still exists. Without the clear, names listed by one test would
    // still be listed in the next.
    void TearDown() override {
        twf::ReadASyncThread::instance().stop();
        twf::FileChecksums::instance().clear();
    }

    // Returns what the action prints to standard output, with console output switched on meanwhile
    // and then put back as it was. GoogleTest allows one capture of stdout at a time, so the
    // action must not start its own.
    std::string captureConsole(const std::function<void()>& action) {
        const bool wasOn = twf::isConsoleOutputOn();
        twf::setConsoleOutput(true);
        testing::internal::CaptureStdout();
        action();
        const std::string output = testing::internal::GetCapturedStdout();
        twf::setConsoleOutput(wasOn);
        return output;
    }

    testsupport::FsSandbox sandbox_;
};

TEST_F(FileStreamTest, WriteModesTruncateKeepOrRequireTheFile) {
    sandbox_.write("bundle/a.txt", "hello");
    {
        // The inner scope destroys the stream before the file is read back. One byte written at
        // position 0 replaces the 'h' and the other four stay, giving "Jello".
        twf::FileStream keep("a.txt", 0x12);
        ASSERT_TRUE(keep.isOpened());
        EXPECT_EQ(keep.getSize(), 5);
        EXPECT_EQ(keep.tell(), 0);
        EXPECT_EQ(keep.write("J", 1), 1);
    }
    EXPECT_EQ(sandbox_.read("bundle/a.txt"), "Jello");
    {
        // This mode differs from the 0x12 above by 0x8 alone, and the five bytes are gone as soon
        // as the stream opens.
        twf::FileStream truncate("a.txt", 0x1A);
        ASSERT_TRUE(truncate.isOpened());
        EXPECT_EQ(truncate.getSize(), 0);
        EXPECT_EQ(truncate.write("new", 3), 3);
        EXPECT_EQ(truncate.getSize(), 3);
    }
    EXPECT_EQ(sandbox_.read("bundle/a.txt"), "new");
    twf::FileStream missing("missing.txt", 0x2);
    EXPECT_FALSE(missing.isOpened());
    EXPECT_EQ(missing.getErrorCode(), twf::Stream::ERROR_OPEN);
}

// Sizes past the 32-bit record and things that are not files are refused with a line on the error
// output, for reading and writing alike; the checksum list reader meets them as a missing list.
TEST_F(FileStreamTest, DirectoriesAndFilesTooLargeForTheSizeRecordDoNotOpen) {
    sandbox_.makeDirectory("bundle/folder");
    // Sparse: the size is in the file's record, no blocks are written.
    sandbox_.write("bundle/huge.bin", "");
    sandbox_.write("bundle/edge.bin", "");
    // The POSIX call extends the empty file here. Taken as a signed 32-bit number, this size would
    // come out as -1,073,741,824.
    ASSERT_EQ(truncate(sandbox_.file("bundle/huge.bin").c_str(), kThreeGiB), 0);
    ASSERT_EQ(truncate(sandbox_.file("bundle/edge.bin").c_str(), kLargestSize), 0);
    const struct {
        const char* name;
        uint32_t mode;
        const char* why;
    } cases[] = {
        {"folder", 0x1, "not a regular file"}, {"folder", 0x801, "not a regular file"},
        {"huge.bin", 0x1, "too large"},        {"huge.bin", 0x12, "too large"},
        {"huge.bin", 0x5, "too large"},
    };
    for (const auto& c : cases) {
        // Capturing starts before the constructor because the constructor itself opens the file
        // and prints the refusal.
        testing::internal::CaptureStderr();
        twf::FileStream stream(c.name, c.mode);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(stream.isOpened()) << c.name;
        EXPECT_EQ(stream.getErrorCode(), twf::Stream::ERROR_OPEN) << c.name;
        EXPECT_EQ(stream.getSize(), 0) << c.name;
        // The line must give the resolved path, not just the name the caller passed.
        EXPECT_NE(errors.find(sandbox_.file("bundle/") + c.name), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
    }
    // Exactly 2,147,483,647 bytes still opens, which fixes the limit from the accepted side.
    twf::FileStream edge("edge.bin", 0x1);
    ASSERT_TRUE(edge.isOpened());
    EXPECT_EQ(edge.getSize(), INT32_MAX);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(twf::FileChecksums::instance().load("folder", true));
    EXPECT_FALSE(twf::FileChecksums::instance().load("huge.bin", false));
    // The text is dropped, but the call is needed to end the capture; GoogleTest aborts if a
    // second one starts while the first is active.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(twf::FileChecksums::instance().isListed("folder"));
}

TEST_F(FileStreamTest, ALocationAloneOpensNothingButResolvesThePath) {
    twf::FileStream stream;
    EXPECT_FALSE(stream.open("saves/game.sav", 0x400));
    uint32_t location = 0;
    EXPECT_EQ(std::string(stream.getPath(&location)), sandbox_.root() + "/Documents/saves/game.sav");
    EXPECT_EQ(location, 0x400u);
}

// Traced over ten bytes: the peek leaves the position at 0, the first read moves it to 4, and the
// second gets the remaining 6 of the 32 asked for. The positioned read at 8 yields two bytes and
// leaves the position at 10, so seeking by -3 lands on 7 with three bytes left.
TEST_F(FileStreamTest, ReadsStopAtTheEndAndPeekDoesNotMove) {
    sandbox_.write("bundle/data.bin", "0123456789");
    twf::FileStream stream("data.bin", 0x801);
    ASSERT_TRUE(stream.isOpened());
    char peeked[4] = {}, read[4] = {};
    EXPECT_EQ(stream.peek(peeked, 4), 4);
    EXPECT_EQ(stream.read(read, 4), 4);
    EXPECT_EQ(std::string(peeked, 4), std::string(read, 4));
    char rest[32] = {};
    EXPECT_EQ(stream.read(rest, 32), 6);
    EXPECT_EQ(std::string(rest, 6), "456789");
    EXPECT_TRUE(stream.isEof());
    EXPECT_EQ(stream.read(rest, 32), 0);
    char middle[3] = {};
    EXPECT_EQ(stream.readWithOffset(middle, 3, 8), 2); // at most to the end
    EXPECT_EQ(std::string(middle, 2), "89");
    EXPECT_EQ(stream.tell(), 10);
    EXPECT_TRUE(stream.seek(-3, 2));
    EXPECT_EQ(stream.read(rest, 32), 3);
}

TEST_F(FileStreamTest, TheBundleLocationPrefersACopyInAnExtraDataDirectory) {
    sandbox_.makeDirectory("caches");
    sandbox_.write("bundle/level.xml", "bundle");
    sandbox_.write("caches/level.xml", "cached");
    twf::Fs::setSearchPath(1, (sandbox_.root() + "/caches/").c_str());
    twf::Fs::enableSearchPaths();
    twf::FileStream cached("level.xml", 0x801);
    twf::FileStream documents("level.xml", 0x401);
    // Both streams have resolved their paths by now. The search paths are reset ahead of the first
    // ASSERT, since a failing ASSERT returns at once and would leave them on for later tests.
    twf::Fs::enableSearchPaths(false);
    twf::Fs::setSearchPath(1, "");
    ASSERT_TRUE(cached.isOpened());
    EXPECT_EQ(std::string(cached.getPath()), sandbox_.root() + "/caches/level.xml");
    // Both copies are six bytes long, so only the text tells which one was opened.
    char text[6];
    EXPECT_EQ(cached.read(text, 6), 6);
    EXPECT_EQ(std::string(text, 6), "cached");
    EXPECT_FALSE(documents.isOpened()); // only the bundle location searches them
}

// Records the size of every positioned read the reader makes.
class ChunkRecordingStream : public twf::FileStream {
public:
    using twf::FileStream::FileStream;
    // Being virtual, this receives the reader's own calls. The lock guards the list while another
    // thread may be appending to it.
    int32_t readWithOffset(void* buffer, int32_t length, int32_t offset) override {
        std::lock_guard<std::mutex> hold(lock);
        chunks.push_back(length);
        return twf::FileStream::readWithOffset(buffer, length, offset);
    }
    std::mutex lock;
    std::vector<int32_t> chunks;
};

// Shared by the test and the callback, so it must outlive the read. The callback is held only if
// release is set to false before the read is queued.
struct AsyncResult {
    std::atomic<int32_t> bytes{0};
    std::atomic<bool> done{false};
    std::atomic<bool> release{true};
};

// Stores done last, so whoever sees it true also sees the final byte count.
void recordResult(int32_t result, twf::FileStream*, void* user) {
    auto* outcome = static_cast<AsyncResult*>(user);
    while (!outcome->release)
        twf::Thread::sleep(1);
    twf::Thread::sleep(50); // closing must wait for this
    outcome->bytes = result;
    outcome->done = true;
}

TEST_F(FileStreamTest, AsynchronousReadsArriveInChunksAndClosingWaitsForTheCallback) {
    std::string contents(40000, '\0');
    // A chunk of 16384 bytes is no multiple of 26, so the second starts with 'e' and the third
    // with 'i'; a repeated or misplaced chunk would spoil the comparison.
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>('a' + i % 26);
    sandbox_.write("bundle/big.bin", contents);
    ChunkRecordingStream stream("big.bin", 0x801);
    ASSERT_TRUE(stream.isOpened());
    std::vector<char> buffer(40000);
    AsyncResult outcome;
    EXPECT_TRUE(stream.readAsync(buffer.data(), 40000, 0, &recordResult, &outcome));
    // The checks below read what the callback and the reader wrote, so they must follow the close.
    // The 40000 bytes split into 16384 + 16384 + 7232.
    stream.close();
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.bytes, 40000);
    EXPECT_EQ(stream.chunks, (std::vector<int32_t>{16384, 16384, 7232}));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), contents);
}

TEST_F(FileStreamTest, AnAsynchronousReadPastTheEndReportsFailure) {
    sandbox_.write("bundle/short.bin", std::string(100, 's'));
    twf::FileStream stream("short.bin", 0x801);
    std::vector<char> buffer(200);
    AsyncResult outcome;
    outcome.release = false;
    stream.readAsync(buffer.data(), 200, 0, &recordResult, &outcome);
    // The held callback counts as unfinished work, so the limited wait gives up. An ASSERT here
    // could leave the test while the callback still polls outcome.
    EXPECT_FALSE(stream.waitForAsyncReads(20));
    outcome.release = true;
    // A wait of -1 has no time limit, so release must be set first or it would never return. The
    // result is -1, not the 100 bytes that exist.
    EXPECT_TRUE(stream.waitForAsyncReads(-1));
    EXPECT_EQ(outcome.bytes, -1);
}

TEST_F(FileStreamTest, ATamperedListedFileFailsToOpenWithErrorOne) {
    // 0xCBF43926, the CRC-32 of "123456789", written as a signed number.
    sandbox_.write("bundle/files.dyn.crc", "files/check.txt -873187034\nfiles/check.txt 5\n");
    ASSERT_TRUE(twf::FileChecksums::instance().load("files.dyn.crc", true));
    // Adding 4,294,967,296 to the listed -873187034 gives 3,421,780,262, which is this value.
    EXPECT_EQ(twf::FileChecksums::instance().expected("files/check.txt"), 0xCBF43926u); // the first entry
    sandbox_.makeDirectory("bundle/files");
    sandbox_.write("bundle/files/check.txt", "123456789");
    {
        twf::FileStream intact("files/check.txt", 0x8801);
        EXPECT_TRUE(intact.isOpened());
        EXPECT_EQ(intact.tell(), 0);
    }
    // Only the last digit changes and the length stays the same, so the size cannot give the
    // change away.
    sandbox_.write("bundle/files/check.txt", "123456780");
    twf::FileStream tampered;
    const std::string output =
        captureConsole([&] { EXPECT_FALSE(tampered.open("files/check.txt", 0x8801)); });
    EXPECT_EQ(output, "Corrupted file : files/check.txt");
    EXPECT_EQ(tampered.getErrorCode(), twf::Stream::ERROR_CHECKSUM);
    EXPECT_FALSE(tampered.isOpened());
    // Without the verify bit, or unlisted, the file opens.
    EXPECT_TRUE(twf::FileStream("files/check.txt", 0x801).isOpened());
    sandbox_.write("bundle/other.txt", "x");
    EXPECT_TRUE(twf::FileStream("other.txt", 0x8801).isOpened());
}

// Spaces, line breaks and leading blanks all separate names here. A listed name without a sum
// reports 0, so isListed is what tells it from an absent one.
TEST_F(FileStreamTest, ChecksumListsWithoutTheDynamicFlagListNamesOnly) {
    sandbox_.write("bundle/files.crc", "a.bin b.bin\n  c.bin");
    ASSERT_TRUE(twf::FileChecksums::instance().load("files.crc", false));
    twf::FileChecksums& checksums = twf::FileChecksums::instance();
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
        EXPECT_TRUE(checksums.isListed(name)) << name;
        EXPECT_EQ(checksums.expected(name), 0u) << name;
    }
    EXPECT_FALSE(twf::FileChecksums::instance().load("absent.crc", false));
}

TEST_F(FileStreamTest, DynamicEntriesFollowTheBytesWrittenAndStopAtABadPair) {
    // Entries are read as name and number pairs. The bad second pair ends the reading, so late.dat
    // is not listed although its own pair is well formed, yet load still succeeds with save.dat.
    sandbox_.write("bundle/save.dyn.crc", "save.dat 0 broken notanumber late.dat 1");
    twf::FileChecksums& checksums = twf::FileChecksums::instance();
    ASSERT_TRUE(checksums.load("save.dyn.crc", true));
    EXPECT_FALSE(checksums.isListed("broken"));
    EXPECT_FALSE(checksums.isListed("late.dat"));
    // Each update continues from the stored sum, so 0 carried over "12345" and then "6789" equals
    // the CRC-32 of "123456789" in one piece. Pieces must therefore be passed in the order they
    // are written.
    checksums.update("save.dat", "12345", 5);
    checksums.update("save.dat", "6789", 4);
    EXPECT_EQ(checksums.expected("save.dat"), 0xCBF43926u);
    EXPECT_TRUE(checksums.verify("save.dat", "123456789", 9));
    EXPECT_FALSE(checksums.verify("save.dat", "12345678", 8));
    checksums.setExpected("save.dat", 0, true);
    EXPECT_EQ(checksums.expected("save.dat"), 0u);
    // Setting a sum changes existing entries only; it does not add a name to the list.
    checksums.setExpected("unlisted.dat", 7, true);
    EXPECT_FALSE(checksums.isListed("unlisted.dat"));
}

} // namespace
