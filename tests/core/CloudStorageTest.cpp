/*
 * Checks iCloudStorageManager with temporary folders in place of the sandbox and the cloud
 * container, and the character count of Utf8CharCount. The fixture sets the container folder,
 * which is global state, and takes it away after each test. Results show in the files themselves
 * and in the text written to the standard error, which log captures. Dates are set by hand, since
 * the version check goes by modification time.
 */
#include "platform/apple/CloudStorage.h"
#include "platform/apple/Utf8CharCount.h"
#include "platform/cloud/CloudContainer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utime.h>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and its bytes are written when the
    // statement ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

void setModified(const std::string& path, time_t when) {
    // Sets the access and the modification time to the same whole second.
    utimbuf times{when, when};
    utime(path.c_str(), &times);
}

class CloudStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(cloud_.path());
        platform::setCloudContainerFolder(cloud_.path());
        local_ = sandbox_.file("save.dat");
        // Only the container exists at this point; the folders below it are left for the first
        // write to create.
        cloudFile_ = cloud_.path() + "/Tarnwick/Fablemoor/save.dat";
    }
    // An empty folder means that there is no container, so a later test cannot reach the deleted
    // one.
    void TearDown() override { platform::setCloudContainerFolder(""); }

    std::string log(const std::function<void()>& action) {
        ::testing::internal::CaptureStderr();
        action();
        return ::testing::internal::GetCapturedStderr();
    }

    testsupport::TempDir sandbox_;
    testsupport::TempDir cloud_;
    std::string local_;
    std::string cloudFile_;
};

TEST_F(CloudStorageTest, WritingCopiesTheLocalFileIntoTheCloudFolder) {
    write(local_, "island v1");
    const std::string output = log([&] { iCloudStorageManager::writeFileToiCloud(local_, "save.dat"); });
    EXPECT_EQ(slurp(cloudFile_), "island v1");
    // The 9 is the size of "island v1" in bytes.
    EXPECT_NE(output.find("Wrote to iCloud, data length:9"), std::string::npos);
    EXPECT_EQ(slurp(local_), "island v1");
}

TEST_F(CloudStorageTest, AnEmptyOrMissingLocalFileIsNotSaved) {
    write(local_, "");
    EXPECT_NE(log([&] {
                  iCloudStorageManager::writeFileToiCloud(local_, "save.dat");
              }).find("Failed to save to URL:"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cloudFile_));
}

TEST_F(CloudStorageTest, VersionCheckComparesTheCloudDateWithTheLocalOne) {
    write(local_, "local");
    // The same 1 as for a newer cloud copy, so it does not prove that a copy exists.
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 1); // no cloud copy
    // Creates the cloud file, whose date can only be set once it is there.
    iCloudStorageManager::writeFileToiCloud(local_, "save.dat");
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 1);
    // Equal dates give 0 and an older cloud copy gives -1.
    setModified(cloudFile_, 1000000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 0);
    setModified(cloudFile_, 500000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), -1);
    // Without a container the result is -1 too, as for an older copy; only the logged line tells
    // them apart.
    platform::setCloudContainerFolder("");
    EXPECT_NE(log([&] {
                  EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), -1);
              }).find("Failed to get iCloud container URL when read file."),
              std::string::npos);
}

TEST_F(CloudStorageTest, ReadingReplacesTheLocalFileWithANewerCloudCopyAndResolvesConflicts) {
    write(local_, "old island");
    // The cloud file is written directly here, so its folders have to be made first.
    std::filesystem::create_directories(cloud_.path() + "/Tarnwick/Fablemoor");
    write(cloudFile_, "new island from the cloud");
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    platform::addConflictVersion(cloudFile_, "another device's island");
    ASSERT_EQ(platform::otherVersions(cloudFile_).size(), 1u);
    const std::string output = log([&] { iCloudStorageManager::readFileFromiCloud(local_, "save.dat"); });
    EXPECT_NE(output.find("Replacing document in sandbox with iCloud version"), std::string::npos);
    EXPECT_EQ(slurp(local_), "new island from the cloud");
    // Reading drops the other versions; their contents do not reach the local file.
    EXPECT_TRUE(platform::otherVersions(cloudFile_).empty());
}

TEST_F(CloudStorageTest, ReadingWithoutACloudCopyKeepsTheLocalFile) {
    write(local_, "only here");
    EXPECT_NE(log([&] {
                  iCloudStorageManager::readFileFromiCloud(local_, "save.dat");
              }).find("iCloud file does not exists."),
              std::string::npos);
    EXPECT_EQ(slurp(local_), "only here");
}

TEST(Utf8CharCountTest, CountsByTheLengthTheLeadByteAnnounces) {
    struct Case {
        const char* text;
        size_t count;
    };
    // Each lead byte moves on by the length it announces: the two E0 sequences have three bytes
    // each and count as 2. A stray 80 and an F5, which announce no length, count as one character
    // each. The literal after \x80 is split because the a would otherwise be read as part of the
    // number.
    const Case cases[] = {{"", 0},
                          {"abc", 3},
                          {"\xC3\xA9", 1},
                          {"\xE0\xB8\x81\xE0\xB8\x82", 2},
                          {"\x80"
                           "a",
                           2},
                          {"\xF0\x9F\x90\x89", 1},
                          {"\xF5z", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CharCount(c.text), c.count) << c.text;
    EXPECT_EQ(Utf8CharCount(nullptr), 0u);
}

} // namespace
