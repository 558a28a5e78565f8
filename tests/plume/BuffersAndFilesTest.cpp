/*
 * Checks the byte buffers and the file layer against test doubles: counting hooks track what is
 * allocated and given back, and a recording host serves named byte strings as files. The counting
 * tests keep their objects in an inner block, so every destructor has run before live() is read.
 * The last test puts a buffered file on top of a plain one and watches both positions, which may
 * differ while the buffer holds bytes read ahead.
 */
#include "plume/base/CountedBuffer.h"
#include "plume/base/File.h"
#include "plume/base/MemBuffer.h"
#include "plume/base/SmartPtr.h"

#include "support/PlumeCountingHooks.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The i / 256 term keeps the bytes from repeating every 256: 7 * 256 is a multiple of 256, so
// without it bytes 0 and 256 would both be 0. With it byte 256 is 1, and a read from the wrong
// block shows.
std::string pattern(int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(char(i * 7 + i / 256));
    return bytes;
}

TEST(PlumeMemBufferTest, CapacityForRoundsUpToWhole256ByteSteps) {
    const std::pair<int, int> cases[] = {{0, 256}, {1, 256}, {256, 256}, {257, 512}, {1000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(plume::MemBuffer::capacityFor(c.first), c.second) << c.first;
}

TEST(PlumeMemBufferTest, ReserveKeepsTheContentAndAReadOnlyBufferFreesNothing) {
    testsupport::PlumeCountingHooks hooks;
    {
        plume::MemBuffer buffer;
        buffer.reserve(4);
        buffer.resize(4);
        buffer.data()[3] = 9;
        // Growing past the first capacity must carry the four bytes over. The result is exactly
        // 300, not the 512 that capacityFor would give.
        buffer.reserve(300);
        EXPECT_EQ(buffer.capacity(), 300);
        EXPECT_EQ(buffer.data()[3], 9);
        // Static storage never came from the hooks, so the view must not hand it back when it is
        // destroyed.
        static const uint8_t borrowed[3] = {1, 2, 3};
        plume::MemBuffer view(borrowed, 3);
        EXPECT_TRUE(view.isReadOnly());
    }
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeCountedBufferTest, OwnedBytesAreFreedBorrowedOnesAreNot) {
    testsupport::PlumeCountingHooks hooks;
    {
        plume::smart_ptr<plume::counted_buffer> owned(new plume::counted_buffer);
        owned->assign("abc", 3);
        EXPECT_EQ(owned->data()[2], 'c');
        static const char kept[] = "xyz";
        plume::smart_ptr<plume::counted_buffer> borrowed(new plume::counted_buffer);
        borrowed->borrow(kept, 3);
        EXPECT_EQ(borrowed->data(), reinterpret_cast<const uint8_t*>(kept));
    }
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeFileTest, AFileOverTheHostsStreamReadsSeeksAndCloses) {
    testsupport::PlumeRecordingHost host;
    host.addFile("movie.swf", "0123456789");
    plume::File file("movie.swf", "rb");
    ASSERT_EQ(file.getError(), 0);
    char bytes[4] = {};
    EXPECT_EQ(file.read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    EXPECT_EQ(file.seek(8), 0);
    EXPECT_EQ(file.tell(), 8);
    EXPECT_FALSE(file.eof());
    // The file has ten bytes: 8 is accepted, 11 lies past the end and is refused.
    EXPECT_EQ(file.seek(11), plume::File::kSeekError);
    EXPECT_EQ(file.seekToEnd(), 0);
    EXPECT_TRUE(file.eof());
}

TEST(PlumeFileTest, AMissingFileOrNoHostLeavesTheErrorFlagAndNoCallbacks) {
    {
        // Has to run before the recording host below is constructed, since that object is what
        // provides the callbacks.
        plume::File noHost("movie.swf", "rb");
        EXPECT_EQ(noHost.getError(), 1);
    }
    testsupport::PlumeRecordingHost host;
    plume::File missing("missing.swf", "rb");
    EXPECT_EQ(missing.getError(), 1);
    char byte = 0;
    EXPECT_EQ(missing.read(&byte, 1), 0);
    EXPECT_EQ(host.opened, std::vector<std::string>{"missing.swf"});
}

TEST(PlumeFileTest, ReadingIntoABufferStopsAtTheEnd) {
    testsupport::PlumeRecordingHost host;
    host.addFile("data", "abcdef");
    plume::File file("data", "rb");
    plume::MemBuffer buffer;
    EXPECT_EQ(file.read(&buffer, 10), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 6), "abcdef");
}

TEST(PlumeBufferedFileTest, ReadsSeeksAndTellsAsTheSourceWould) {
    testsupport::PlumeCountingHooks hooks;
    {
        testsupport::PlumeRecordingHost host;
        const std::string bytes = pattern(10000);
        host.addFile("big", bytes);
        plume::File source("big", "rb");
        plume::File* buffered = plume::createBufferedFile(&source);
        std::string read(5000, 0);
        EXPECT_EQ(buffered->read(&read[0], 5000), 5000);
        EXPECT_EQ(read, bytes.substr(0, 5000));
        EXPECT_EQ(buffered->tell(), 5000);
        // The 5000 bytes delivered came from reads that took the source to 8192. Position 4500 is
        // still held, so only the buffered position changes.
        EXPECT_EQ(buffered->seek(4500), 0); // inside the window
        EXPECT_EQ(source.tell(), 8192) << "the source did not move";
        char one = 0;
        buffered->read(&one, 1);
        EXPECT_EQ(one, bytes[4500]);
        EXPECT_EQ(buffered->seek(100), 0); // outside: the source seeks
        buffered->read(&one, 1);
        EXPECT_EQ(one, bytes[100]);
        EXPECT_EQ(buffered->tell(), 101);
        buffered->seekToEnd();
        EXPECT_TRUE(buffered->eof());
        EXPECT_EQ(buffered->read(&one, 1), 0);
        // Deleted while the source is still alive, because the buffered file works on it without
        // owning it.
        delete buffered;
        EXPECT_EQ(source.getError(), 0) << "closing the buffered file leaves the source";
    }
    EXPECT_EQ(hooks.live(), 0u);
}

} // namespace
