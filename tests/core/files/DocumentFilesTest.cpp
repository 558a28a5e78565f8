#include "core/files/DocumentFiles.h"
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

TEST(DocumentFilesTest, APathOfOneComponentMakesNoDirectory) {
    testsupport::FsSandbox sandbox;
    CreateDocumentDirectories("file.dat");
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.file("Documents")));
    CreateDocumentDirectories("a/b/c.dat");
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.file("Documents/a/b")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.file("Documents/a/b/c.dat")));
}

} // namespace
