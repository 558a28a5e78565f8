#include "core/files/DocumentFiles.h"
#include "support/FileSizeLimit.h"
#include "support/FsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(DocumentFilesTest, WritingMakesTheDirectoriesOfThePath) {
    testsupport::FsSandbox sandbox;
    const std::string contents = "saved island";
    ASSERT_TRUE(WriteDocumentFile(contents.data(), contents.size(), "islands/home/a.sav"));
    EXPECT_EQ(sandbox.read("Documents/islands/home/a.sav"), contents);
    // Writing again replaces the whole file.
    ASSERT_TRUE(WriteDocumentFile("x", 1, "islands/home/a.sav"));
    EXPECT_EQ(sandbox.read("Documents/islands/home/a.sav"), "x");
}

// The bytes go into the write buffer whole; the full disk shows only when the file is closed. The
// write fails and leaves no cut file behind, over an older file too.
TEST(DocumentFilesTest, AWriteThatTheDiskCannotHoldFailsAndLeavesNoFile) {
    constexpr size_t kBufferedBytes = 3000; // below the write buffer's size
    constexpr rlim_t kRoomLeft = 1000;
    testsupport::FsSandbox sandbox;
    const std::string contents(kBufferedBytes, 'w');
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older file" : "a new file");
        if (older) {
            ASSERT_TRUE(WriteDocumentFile("old", 3, "full/a.bin"));
        }
        bool written = true;
        {
            testsupport::FileSizeLimit full(kRoomLeft);
            written = WriteDocumentFile(contents.data(), contents.size(), "full/a.bin");
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(std::filesystem::exists(sandbox.file("Documents/full/a.bin")));
    }
}

TEST(DocumentFilesTest, APathOfOneComponentMakesNoDirectory) {
    testsupport::FsSandbox sandbox;
    CreateDocumentDirectories("file.dat");
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.file("Documents")));
    CreateDocumentDirectories("a/b/c.dat");
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.file("Documents/a/b")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.file("Documents/a/b/c.dat")));
}

} // namespace
