#include "lumora/io/LimitReadFile.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/ReadFileAccessor.h"

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using lumora::io::CLimitReadFile;
using lumora::io::IReadFile;
using lumora::io::ReadFilePtr;
using lumoratest::memoryFile;

std::string digits(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>('0' + i % 10));
    return text;
}

struct Completion {
    int calls = 0;
    int32_t bytes = -1;
    bool failed = false;
    IReadFile* file = nullptr;

    static void record(int32_t bytes, bool failed, IReadFile* file, void* self) {
        auto* completion = static_cast<Completion*>(self);
        ++completion->calls;
        completion->bytes = bytes;
        completion->failed = failed;
        completion->file = file;
    }
};

TEST(MemoryReadFileTest, ReadsStopAtTheEnd) {
    ReadFilePtr file = memoryFile("0123456789", "ten");
    ASSERT_TRUE(file->seek(8));
    char buffer[5];
    EXPECT_EQ(file->read(buffer, 5), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file->read(buffer, 5), 0);
    EXPECT_TRUE(file->isMemoryFile());
    EXPECT_STREQ(file->getFileName(), "ten");
    EXPECT_STREQ(file->getFullPath(), "ten");
}

TEST(MemoryReadFileTest, SeeksUpToTheSizeAndNoFurther) {
    ReadFilePtr file = memoryFile("0123456789");
    EXPECT_TRUE(file->seek(10));
    EXPECT_FALSE(file->seek(11));
    EXPECT_FALSE(file->seek(-1));
    EXPECT_EQ(file->getPos(), 10);
    EXPECT_TRUE(file->seek(-4, true));
    EXPECT_EQ(file->getPos(), 6);
    EXPECT_FALSE(file->seek(5, true));
    int32_t position = -1;
    EXPECT_NE(file->getMemoryPointer(&position), nullptr);
    EXPECT_EQ(position, 6);
}

TEST(MemoryReadFileTest, AsynchronousReadsCompleteAtOnceAndFailOnlyWhenEmpty) {
    ReadFilePtr file = memoryFile("abcdef");
    char buffer[8] = {};
    Completion completion;
    EXPECT_TRUE(file->readAsyncAt(buffer, 4, 3, &Completion::record, &completion));
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.bytes, 3);
    EXPECT_FALSE(completion.failed);
    EXPECT_EQ(completion.file, file.get());
    EXPECT_EQ(std::string(buffer, 3), "def");
    EXPECT_TRUE(file->readAsync(buffer, 4, &Completion::record, &completion));
    EXPECT_EQ(completion.bytes, 0);
    EXPECT_TRUE(completion.failed);
    // An offset outside the data delivers nothing, not bytes from the current position.
    ASSERT_TRUE(file->seek(0));
    EXPECT_TRUE(file->readAsyncAt(buffer, 2, 7, &Completion::record, &completion));
    EXPECT_EQ(completion.bytes, 0);
    EXPECT_TRUE(completion.failed);
}

TEST(MemoryReadFileTest, AReopenedCopySharesTheOwnedMemory) {
    ReadFilePtr copy;
    {
        ReadFilePtr file = memoryFile("shared bytes");
        file->seek(7);
        copy = file->reopen(true);
        EXPECT_EQ(copy->getPos(), 7);
        EXPECT_EQ(file->reopen(false)->getPos(), 0);
    }
    // The original is gone; the copy still reads the block (the address sanitizer would object).
    EXPECT_EQ(lumoratest::readAll(*copy), "bytes");
}

TEST(LimitReadFileTest, AWindowReachingPastTheLargestPositionEndsThere) {
    ReadFilePtr parent = memoryFile(digits(20), "parent");
    ASSERT_TRUE(parent->seek(10));
    ReadFilePtr window(new CLimitReadFile(parent, INT32_MAX, "rest", nullptr, false));
    EXPECT_EQ(window->getSize(), INT32_MAX - 10);
    std::vector<char> buffer(100);
    EXPECT_EQ(window->read(buffer.data(), 100), 10);
}

TEST(LimitReadFileTest, AWindowOfAHundredBytesAtAThousand) {
    ReadFilePtr parent = memoryFile(digits(2000), "parent");
    ASSERT_TRUE(parent->seek(1000));
    ReadFilePtr window(new CLimitReadFile(parent, 100, "part", nullptr, false));
    EXPECT_EQ(window->getSize(), 100);
    EXPECT_EQ(window->getPos(), 0);
    EXPECT_STREQ(window->getFullPath(), "parent/part");
    std::vector<char> buffer(150);
    EXPECT_EQ(window->read(buffer.data(), 150), 100);
    EXPECT_EQ(std::string(buffer.data(), 100), digits(100));
    EXPECT_EQ(window->read(buffer.data(), 1), 0);
}

TEST(LimitReadFileTest, WindowsWithTheirOwnHandlesReadIndependently) {
    ReadFilePtr parent = memoryFile("aaaaabbbbb");
    ReadFilePtr first(new CLimitReadFile(parent, 5, "a", "a", true));
    parent->seek(5);
    ReadFilePtr second(new CLimitReadFile(parent, 5, "b", "b", true));
    char buffer[3];
    ASSERT_EQ(first->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "aaa");
    EXPECT_EQ(parent->getPos(), 5); // the parent did not move
    ASSERT_EQ(second->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "bbb");
    ASSERT_EQ(first->read(buffer, 3), 2);
    EXPECT_EQ(std::string(buffer, 2), "aa");
}

TEST(LimitReadFileTest, TargetsBeforeTheWindowAreRefused) {
    ReadFilePtr parent = memoryFile("left|window|right");
    parent->seek(5);
    ReadFilePtr window(new CLimitReadFile(parent, 6, "w", "w", true));
    EXPECT_FALSE(window->seek(-1));
    EXPECT_FALSE(window->seek(-2, true));
    EXPECT_EQ(window->getPos(), 0);
    EXPECT_TRUE(window->seek(3));
    EXPECT_FALSE(window->seek(7));
    EXPECT_TRUE(window->seek(-3, true));
    EXPECT_EQ(window->getPos(), 0);
    // A relative seek past the end stops at the end.
    EXPECT_TRUE(window->seek(100, true));
    EXPECT_EQ(window->getPos(), 6);
    Completion completion;
    char buffer[8];
    EXPECT_FALSE(window->readAsyncAt(buffer, 4, -3, &Completion::record, &completion));
    EXPECT_FALSE(window->readAsyncAt(buffer, 4, 6, &Completion::record, &completion));
    // An offset so large that the window's start plus it passes the largest position.
    EXPECT_FALSE(window->readAsyncAt(buffer, 4, INT32_MAX - 2, &Completion::record, &completion));
    EXPECT_EQ(completion.calls, 0);
    ASSERT_TRUE(window->seek(0));
    EXPECT_EQ(lumoratest::readAll(*window), "window");
}

TEST(LimitReadFileTest, AsynchronousReadsAreCutToTheWindow) {
    ReadFilePtr parent = memoryFile("left|window|right");
    parent->seek(5);
    ReadFilePtr window(new CLimitReadFile(parent, 6, "w", "w", false));
    char buffer[16] = {};
    Completion completion;
    EXPECT_TRUE(window->readAsyncAt(buffer, 16, 2, &Completion::record, &completion));
    EXPECT_EQ(completion.bytes, 4);
    EXPECT_EQ(completion.file, parent.get()); // the parent served the read
    EXPECT_EQ(std::string(buffer, 4), "ndow");
    EXPECT_EQ(window->getPos(), 6);
}

TEST(LimitReadFileTest, AReopenedWindowKeepsItsBoundsOverItsOwnHandle) {
    ReadFilePtr parent = memoryFile("xxabcdefyy");
    parent->seek(2);
    ReadFilePtr window(new CLimitReadFile(parent, 6, "w", "full/w", false));
    window->seek(2);
    ReadFilePtr copy = window->reopen(true);
    EXPECT_EQ(copy->getPos(), 2);
    EXPECT_EQ(copy->getSize(), 6);
    EXPECT_STREQ(copy->getFullPath(), "full/w");
    EXPECT_EQ(lumoratest::readAll(*copy), "cdef");
    EXPECT_EQ(window->reopen(false)->getPos(), 0);
}

TEST(ReadFileAccessorTest, ReadsBlocksAtAbsoluteOffsets) {
    lumora::io::CReadFileAccessor accessor(memoryFile("0123456789"));
    char buffer[4];
    EXPECT_EQ(accessor.read(3, 6, buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(accessor.read(4, 1, buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "1234");
}

} // namespace
