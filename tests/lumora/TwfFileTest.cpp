/*
 * Runs the engine's file layer over real files in a temporary bundle folder. Tests write a file
 * there, open it through createReadFile or an archive reader, and compare what comes back with the
 * bytes they wrote. Checksums sit in one shared registry that is consulted when a file is opened,
 * so writers have to update it and the fixture clears it. The last test compares three ways of
 * reading the same cut archive.
 */
#include "lumora/archive/PakReader.h"
#include "lumora/archive/UnZipReader.h"
#include "lumora/archive/ZipHeaderWindow.h"
#include "lumora/io/TwfReadFile.h"
#include "lumora/io/TwfWriteFile.h"

#include "ArchiveTestSupport.h"
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"
#include "support/PakWriter.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include "twf/fs/FileChecksums.h"
#include "twf/fs/Fs.h"
#include "twf/fs/ReadASyncThread.h"
#include "twf/thread/Time.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using lumora::io::ReadFilePtr;

// The framework's globals and a file system whose bundle is a fresh temporary folder.
class TwfFileTest : public ::testing::Test {
protected:
    TwfFileTest() { fs_.setBundlePath(bundle_.path().c_str()); }
    // The registry outlives the fixture, so an entry left here would be applied to files of the
    // same name in later tests.
    ~TwfFileTest() override { twf::FileChecksums::instance().clear(); }

    void writeBundleFile(const std::string& name, const std::string& bytes) {
        // An output stream does not create missing folders, so the parent of a name such as
        // data/scene.xml has to exist first.
        std::filesystem::create_directories(std::filesystem::path(bundle_.file(name)).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the caller opens it.
        std::ofstream(bundle_.file(name), std::ios::binary) << bytes;
    }

    // Members are built in this order and destroyed in reverse: the framework is there before the
    // folder and the file system, and goes after both.
    lumoratest::FrameworkThreadScope framework_;
    testsupport::TempDir bundle_;
    twf::Fs fs_;
};

// Collects the outcome of one asynchronous read. It is written on the read thread and polled by
// the test, so it has to stay alive until the call has come.
struct AsyncResult {
    std::atomic<int> calls{0};
    std::atomic<int32_t> bytes{-1};
    std::atomic<bool> failed{false};
    lumora::io::IReadFile* file = nullptr;

    static void record(int32_t bytes, bool failed, lumora::io::IReadFile* file, void* self) {
        auto* result = static_cast<AsyncResult*>(self);
        result->bytes = bytes;
        result->failed = failed;
        result->file = file;
        // Counted last: the file pointer is not atomic, and a waiter that sees the new count is
        // sure to see the fields written before it.
        ++result->calls;
    }

    // Waits up to ten seconds, then is true only for exactly one call, so both a missing and a
    // repeated one fail.
    bool waitForCall() const {
        const int64_t start = twf::getMilliseconds();
        while (calls == 0 && twf::getMilliseconds() - start < 10000)
            twf::Thread::sleep(1);
        return calls == 1;
    }
};

TEST_F(TwfFileTest, ReadsAFileOfTheBundle) {
    writeBundleFile("data/scene.xml", "0123456789");
    ReadFilePtr file = lumora::io::createReadFile("data/scene.xml");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getSize(), 10);
    EXPECT_STREQ(file->getFileName(), "data/scene.xml");
    EXPECT_EQ(std::filesystem::path(file->getFullPath()),
              std::filesystem::path(bundle_.file("data/scene.xml")));
    ASSERT_TRUE(file->seek(4));
    EXPECT_EQ(lumoratest::readAll(*file), "456789");
    // Relative to the current position: the read before ended at 10, so this gives 7.
    ASSERT_TRUE(file->seek(-3, true));
    EXPECT_EQ(file->getPos(), 7);
    // With true the copy takes over the position, 7, and reads the last three bytes from there.
    ReadFilePtr copy = file->reopen(true);
    EXPECT_EQ(copy->getPos(), 7);
    EXPECT_EQ(lumoratest::readAll(*copy), "789");
}

TEST_F(TwfFileTest, AMissingFileIsLoggedOnceAndGivesNoFile) {
    testsupport::CapturingLogger logger;
    EXPECT_FALSE(lumora::io::createReadFile("missing.bin"));
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].text, "Cannot open file missing.bin");
    EXPECT_EQ(logger.entries[0].level, 3);
    // Built directly, the object exists without an open file, and its calls answer 0 or false.
    lumora::io::CTwfReadFile without("missing.bin");
    char buffer[4];
    EXPECT_EQ(without.read(buffer, 4), 0);
    EXPECT_EQ(without.getSize(), 0);
    EXPECT_EQ(without.getPos(), 0);
    EXPECT_FALSE(without.seek(0));
    // Refused on the spot; if record were called, it would write through the null user pointer.
    EXPECT_FALSE(without.readAsyncAt(buffer, 4, 0, &AsyncResult::record, nullptr));
}

TEST_F(TwfFileTest, AsynchronousReadsCompleteOnTheReadThread) {
    writeBundleFile("async.bin", "abcdefghij");
    ReadFilePtr file = lumora::io::createReadFile("async.bin");
    ASSERT_TRUE(file);
    char buffer[16] = {};
    AsyncResult whole;
    ASSERT_TRUE(file->readAsyncAt(buffer, 4, 3, &AsyncResult::record, &whole));
    ASSERT_TRUE(whole.waitForCall());
    EXPECT_EQ(whole.bytes, 4);
    EXPECT_FALSE(whole.failed);
    EXPECT_EQ(whole.file, file.get());
    EXPECT_EQ(std::string(buffer, 4), "defg");
    // A read the file cannot fill fails.
    AsyncResult partial;
    // From offset 6 a file of 10 bytes has 4 left, so the 8 asked for cannot be filled.
    ASSERT_TRUE(file->readAsyncAt(buffer, 8, 6, &AsyncResult::record, &partial));
    ASSERT_TRUE(partial.waitForCall());
    EXPECT_LT(partial.bytes, 8);
    EXPECT_TRUE(partial.failed);
    // The read thread ends with its thread hooks, as every framework thread does.
    twf::ReadASyncThread::instance().stop();
}

TEST_F(TwfFileTest, WrittenFilesReadBack) {
    {
        // The scope releases the writer before the file is opened again; the same holds for the
        // blocks below.
        lumora::io::WriteFilePtr out = lumora::io::createWriteFile("out.txt", false);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->write("hello", 5), 5);
        EXPECT_EQ(out->getPos(), 5);
        EXPECT_STREQ(out->getFileName(), "out.txt");
    }
    {
        // true appends to what is there, while false, further down, starts the file anew.
        lumora::io::WriteFilePtr more = lumora::io::createWriteFile("out.txt", true);
        ASSERT_TRUE(more);
        more->write(" world", 6);
    }
    EXPECT_EQ(lumoratest::readAll(*lumora::io::createReadFile("out.txt")), "hello world");
    {
        lumora::io::WriteFilePtr anew = lumora::io::createWriteFile("out.txt", false);
        anew->write("new", 3);
    }
    EXPECT_EQ(lumoratest::readAll(*lumora::io::createReadFile("out.txt")), "new");
}

TEST_F(TwfFileTest, ChecksumWriteFilesPassTheChecksumTestWhenReadAgain) {
    // A deliberately wrong value: unless the writer replaces it with the checksum of what it
    // wrote, the file would not open below.
    twf::FileChecksums::instance().add("saved.dat", 12345, true);
    {
        lumora::io::WriteFilePtr out = lumora::io::createChecksumWriteFile("saved.dat", false);
        ASSERT_TRUE(out);
        out->write("first ", 6);
        out->write("second", 6);
    }
    const std::string content = "first second";
    const uLong expected =
        crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    // Checked after the scope, once the writer is gone and its checksum has been recorded.
    EXPECT_EQ(twf::FileChecksums::instance().expected("saved.dat"), static_cast<uint32_t>(expected));
    EXPECT_EQ(lumoratest::readAll(*lumora::io::createReadFile("saved.dat")), content);
    // Appending checks the content kept and continues the checksum.
    {
        lumora::io::WriteFilePtr more = lumora::io::createChecksumWriteFile("saved.dat", true);
        ASSERT_TRUE(more);
        more->write("!", 1);
    }
    EXPECT_EQ(lumoratest::readAll(*lumora::io::createReadFile("saved.dat")), content + "!");
    // Changed behind the framework's back, the file no longer opens.
    writeBundleFile("saved.dat", "tampered");
    testsupport::CapturingLogger logger;
    // The recorded checksum belongs to "first second!", so the new content does not match it and
    // no file is given.
    EXPECT_FALSE(lumora::io::createReadFile("saved.dat"));
    EXPECT_TRUE(logger.contains("Cannot open file saved.dat"));
}

TEST_F(TwfFileTest, UnpackedArchivesOpenFilesByPathAsGiven) {
    writeBundleFile("data/pack/Data/x.png", "png bytes");
    boost::intrusive_ptr<lumora::io::CUnZipReader> reader(
        new lumora::io::CUnZipReader("data/pack", true, true));
    // The missing slash is added, so that names can be appended directly.
    EXPECT_EQ(reader->getBasePath(), "data/pack/");
    EXPECT_EQ(reader->findFile("Data/x.png"), 1);
    // The zip reader below takes the same two true flags and finds models/a.bin as A.BIN, but here
    // the case and the folder must both match.
    EXPECT_EQ(reader->findFile("data/x.png"), -1);
    EXPECT_EQ(reader->findFile("x.png"), -1);
    ReadFilePtr file = reader->openFile("Data/x.png");
    ASSERT_TRUE(file);
    EXPECT_STREQ(file->getFileName(), "Data/x.png");
    EXPECT_EQ(lumoratest::readAll(*file), "png bytes");
    EXPECT_FALSE(reader->openFile("Data/none.png"));
    // An empty path becomes "/", and a closing backslash counts as a separator, so nothing is
    // added to it.
    EXPECT_EQ(lumora::io::CUnZipReader("", false, false).getBasePath(), "/");
    EXPECT_EQ(lumora::io::CUnZipReader("dir\\", false, false).getBasePath(), "dir\\");
}

TEST_F(TwfFileTest, ArchivesReadFromBundleFiles) {
    testsupport::ZipWriter zip;
    zip.addStored("models/a.bin", "stored bytes");
    zip.addDeflated("models/b.bin", std::string(5000, 'b'), true);
    writeBundleFile("pack.zip", zip.finish());
    testsupport::PakWriter pak;
    pak.add("shaders/x.glsl", "shader text");
    writeBundleFile("data.pak", pak.finish());

    boost::intrusive_ptr<lumora::io::CZipReader> zipReader(
        new lumora::io::CZipReader(lumora::io::createReadFile("pack.zip"), true, true, 1));
    ReadFilePtr a = zipReader->openFile("a.bin");
    // Opened while the first file is still alive, which brings the extra handles to 1. Each file
    // keeps its own position, so both read the entry from its start.
    ReadFilePtr again = zipReader->openFile("A.BIN");
    ASSERT_TRUE(a && again);
    EXPECT_EQ(zipReader->getExtraHandleCount(), 1);
    EXPECT_EQ(lumoratest::readAll(*a), "stored bytes");
    EXPECT_EQ(lumoratest::readAll(*again), "stored bytes");
    EXPECT_EQ(lumoratest::readAll(*zipReader->openFile("b.bin")), std::string(5000, 'b'));

    boost::intrusive_ptr<lumora::io::CPakReader> pakReader(
        new lumora::io::CPakReader(lumora::io::createReadFile("data.pak"), true, true));
    EXPECT_EQ(lumoratest::readAll(*pakReader->openFile("X.glsl")), "shader text");
}

// Each entry's stored name and content, in table order.
std::vector<std::pair<std::string, std::string>> entriesOf(lumora::io::CZipReader& reader) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < reader.getFileCount(); ++i) {
        ReadFilePtr file = reader.createReadFile(i);
        // An entry that cannot be opened is listed with empty content, so the comparison covers
        // which entries fail as well as what the others hold.
        entries.emplace_back(std::string(reader.getFileInfo(i).storedName),
                             file ? lumoratest::readAll(*file) : "");
    }
    return entries;
}

// A bundle archive is mapped, not read: cut anywhere (inside a local header, a name, an entry's data or
// the central directory), it gives the same table as its bytes seen in memory and read through reads.
TEST_F(TwfFileTest, ABundleArchiveCutAnywhereGivesTheTableItsBytesGiveInMemory) {
    testsupport::ZipWriter zip;
    zip.addStored("models/a.bin", "stored bytes");
    // The name is long so that many of the cuts fall inside it.
    zip.addStored(std::string(300, 'n'), "after a long name");
    zip.addDeflated("deflated.txt", "a deflated entry");
    zip.addStored("empty.txt", ""); // whole once the file ends right after its name
    // Its sizes are in the central directory alone: cut anywhere before its end, it is left out.
    zip.addDeflated("models/b.bin", std::string(700, 'b') + "end", true);
    const std::string archive = zip.finish();
    writeBundleFile("pack.zip", archive);
    ReadFilePtr whole = lumora::io::createReadFile("pack.zip");
    ASSERT_TRUE(whole);
    // Makes sure the bundle file really is seen in place; otherwise the loop would compare one way
    // of reading with itself.
    EXPECT_TRUE(lumora::io::CZipHeaderWindow(*whole).seesFileInPlace());

    testsupport::CapturingLogger quiet; // entries cut inside their data log as they fail
    using Reader = boost::intrusive_ptr<lumora::io::CZipReader>;
    // Starts with an empty file and ends with the whole archive. The readers are released at the
    // end of each pass, before cut.zip is written again.
    for (size_t size = 0; size <= archive.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string bytes = archive.substr(0, size);
        writeBundleFile("cut.zip", bytes);
        Reader mapped(new lumora::io::CZipReader(lumora::io::createReadFile("cut.zip"), true, true, 0));
        Reader inMemory(new lumora::io::CZipReader(lumoratest::memoryFile(bytes), true, true, 0));
        // This file offers reads alone, and its table is the measure for the other two.
        Reader throughReads(new lumora::io::CZipReader(new lumoratest::CReadsOnlyFile(bytes), true, true, 0));
        const auto expected = entriesOf(*throughReads);
        ASSERT_EQ(entriesOf(*mapped), expected);
        ASSERT_EQ(entriesOf(*inMemory), expected);
        if (size == archive.size()) {
            // Guards against all three agreeing on too little: the whole archive must give each of
            // the five entries added above.
            EXPECT_EQ(expected.size(), 5u);
        }
    }
}

} // namespace
