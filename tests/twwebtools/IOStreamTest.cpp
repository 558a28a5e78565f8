/*
 * Exercises the file stream of the web tools inside a sandbox directory: writing and reading back
 * with seeks, replacing a file, choosing between search directories, and the answers of a stream
 * that isn't open. In these tests relative names resolve to the documents folder unless a search
 * directory is in use.
 */
#include "twwebtools/IOStream.h"

#include "support/FsSandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using twwt::IOStream;

TEST(IOStreamTest, WritesInDocumentsAndReadsBackWithSeeks) {
    testsupport::FsSandbox sandbox;
    IOStream out;
    // Opened for writing with this mode; 0x201 below opens for reading.
    ASSERT_TRUE(out.Open("queue.dat", 0x202));
    EXPECT_EQ(out.Write("abcdef", 6), 6);
    EXPECT_TRUE(out.Flush());
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(sandbox.read("Documents/queue.dat"), "abcdef");

    IOStream in;
    ASSERT_TRUE(in.Open("queue.dat", 0x201));
    EXPECT_EQ(in.GetSize(), 6);
    char bytes[4] = {};
    EXPECT_EQ(in.Read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    // `Seek` answers 0 for success, not the new position, so `Tell` is asked: 6 - 1 = 5.
    EXPECT_EQ(in.Seek(-1, IOStream::FROM_END), 0);
    EXPECT_EQ(in.Tell(), 5);
    EXPECT_EQ(in.Seek(0, IOStream::FROM_START), 0);
    EXPECT_EQ(in.Tell(), 0);
    EXPECT_EQ(in.Seek(2, IOStream::FROM_CURRENT), 0);
    // From offset 2 exactly four bytes are left, so the read ends at the end of the file.
    EXPECT_EQ(in.Read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "cdef");
    // 3 is none of the three origins, and is refused.
    EXPECT_EQ(in.Seek(0, 3), -1);
}

TEST(IOStreamTest, WritingEmptiesAnExistingFile) {
    testsupport::FsSandbox sandbox;
    sandbox.write("Documents/old.dat", "0123456789");
    IOStream out;
    ASSERT_TRUE(out.Open("old.dat", 0x202));
    EXPECT_EQ(out.Write("xy", 2), 2);
    out.Close();
    EXPECT_EQ(sandbox.read("Documents/old.dat"), "xy");
}

TEST(IOStreamTest, TheSearchFlagLooksInTheExtraDataDirectoriesFirst) {
    testsupport::FsSandbox sandbox;
    sandbox.makeDirectory("extra");
    sandbox.write("extra/events.xml", "from the extra directory");
    sandbox.write("Documents/events.xml", "from documents");
    ASSERT_TRUE(twf::Fs::setSearchPath(0, sandbox.file("extra").c_str()));
    // The same name exists in both places, so the text read tells which one was opened. With the
    // switch off, the flag in 0x301 alone must not reach the extra directory.
    for (bool on : {true, false}) {
        twf::Fs::enableSearchPaths(on);
        IOStream in;
        ASSERT_TRUE(in.Open("events.xml", 0x301));
        std::string text(size_t(in.GetSize()), '\0');
        in.Read(&text[0], int32_t(text.size()));
        EXPECT_EQ(text, on ? "from the extra directory" : "from documents");
    }
    // The search path is shared by the whole program, so it is put back for later tests.
    twf::Fs::setSearchPath(0, "");
    twf::Fs::enableSearchPaths(false);
}

TEST(IOStreamTest, AStreamThatIsNotOpenAnswersNothing) {
    testsupport::FsSandbox sandbox;
    IOStream stream;
    char byte = 0;
    EXPECT_FALSE(stream.Open(nullptr, 0x201));
    EXPECT_FALSE(stream.Open("missing.dat", 0x201));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.Write(&byte, 1), 0);
    EXPECT_EQ(stream.Seek(0, IOStream::FROM_START), -1);
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.GetSize(), 0);
}

} // namespace
