/*
 * Tests saving to, comparing with and reading from a cloud folder that is an ordinary temporary
 * directory, plus the counting of UTF-8 characters. The fixture keeps a local file in one
 * directory and the expected cloud path in another. Tests set the modification dates by hand, call
 * the storage manager and then look at the files and at the captured error output, since a refusal
 * or failure is told there. Several tests also check that nothing else in the folders was touched
 * or left behind.
 */
#include "platform/apple/CloudStorage.h"
#include "platform/apple/Utf8CharCount.h"
#include "platform/cloud/CloudContainer.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utime.h>

namespace {

// A file that can't be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets the access and modification times in whole seconds, so a test can decide which copy is
// newer without waiting between two writes.
void setModified(const std::string& path, time_t when) {
    utimbuf times{when, when};
    utime(path.c_str(), &times);
}

// Looks at the folder itself and not below it; the tests use the count to find leftover temporary
// files.
size_t regularFiles(const std::string& folder) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// One MiB, large enough that a limit of half of it stops the copy partway.
constexpr size_t kCloudCopySize = 1 << 20;

class CloudStorageTest : public ::testing::Test {
protected:
    // Only the container folder is created here. The two folders below it, which the manager adds
    // to a name, are missing until a save or the test itself makes them.
    void SetUp() override {
        std::filesystem::create_directories(cloud_.path());
        platform::setCloudContainerFolder(cloud_.path());
        local_ = sandbox_.file("save.dat");
        cloudFile_ = cloud_.path() + "/Tarnwick/Fablemoor/save.dat";
    }
    void TearDown() override { platform::setCloudContainerFolder(""); }

    // GoogleTest allows one capture of stderr at a time, so an action must not start another or
    // call this again.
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
    // The logged length is in bytes: "island v1" has 9.
    EXPECT_NE(output.find("Wrote to iCloud, data length:9"), std::string::npos);
    EXPECT_EQ(slurp(local_), "island v1");
}

TEST_F(CloudStorageTest, AnEmptyOrMissingLocalFileIsNotSaved) {
    write(local_, "");
    // The local file exists but is empty; it must not put an empty save in the cloud.
    EXPECT_NE(log([&] {
                  iCloudStorageManager::writeFileToiCloud(local_, "save.dat");
              }).find("Failed to save to URL:"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cloudFile_));
}

TEST_F(CloudStorageTest, VersionCheckComparesTheCloudDateWithTheLocalOne) {
    write(local_, "local");
    // The result is 1 when there is no cloud copy as well as when the cloud copy is newer, so 1
    // alone doesn't prove that there is something to read.
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 1); // no cloud copy
    iCloudStorageManager::writeFileToiCloud(local_, "save.dat");
    // Both files were written just now, so their dates are set apart explicitly: 1000000 against
    // 2000000 gives 1, equal dates give 0, and 500000 in the cloud gives -1.
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 1);
    setModified(cloudFile_, 1000000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), 0);
    setModified(cloudFile_, 500000);
    EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), -1);
    // Without a container the answer is also -1, the same as for an older cloud copy; the log line
    // tells the two apart.
    platform::setCloudContainerFolder("");
    EXPECT_NE(log([&] {
                  EXPECT_EQ(iCloudStorageManager::checkFileVersion(local_, "save.dat"), -1);
              }).find("Failed to get iCloud container URL when read file."),
              std::string::npos);
}

TEST_F(CloudStorageTest, ReadingReplacesTheLocalFileWithANewerCloudCopyAndResolvesConflicts) {
    write(local_, "old island");
    std::filesystem::create_directories(cloud_.path() + "/Tarnwick/Fablemoor");
    write(cloudFile_, "new island from the cloud");
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    // A second device's version is attached to the cloud file. Reading must take the current
    // version and clear this one away.
    platform::addConflictVersion(cloudFile_, "another device's island");
    ASSERT_EQ(platform::otherVersions(cloudFile_).size(), 1u);
    const std::string output = log([&] { iCloudStorageManager::readFileFromiCloud(local_, "save.dat"); });
    EXPECT_NE(output.find("Replacing document in sandbox with iCloud version"), std::string::npos);
    EXPECT_EQ(slurp(local_), "new island from the cloud");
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

TEST_F(CloudStorageTest, NamesThatLeadOutOfTheCloudFolderAreRefused) {
    const std::string folder = cloud_.path() + "/Tarnwick/Fablemoor";
    std::filesystem::create_directories(folder);
    testsupport::TempDir outside;
    std::filesystem::create_directory_symlink(outside.path(), folder + "/out");
    write(outside.file("secret"), "not for the cloud");
    std::filesystem::create_symlink(outside.file("secret"), folder + "/linked");
    write(local_, "island");
    // An old date makes the local file lose to whatever a name reaches. If a read through "linked"
    // got past the check, the newer secret would replace the local text and the comparison below
    // would notice.
    setModified(local_, 1000);
    // The absolute name lies in the test's own folder, so that a failure writes nowhere else.
    const std::string names[] = {"../x",   "a/../../x",       "..",          "", "out/x",
                                 "linked", outside.file("x"), "../../escape"};
    // The names climb with dots, are empty, are absolute, or look harmless but pass through a
    // symbolic link. Each one goes through writing, reading and the version check, as all three
    // take a name.
    for (const std::string& name : names) {
        const std::string output = log([&] {
            iCloudStorageManager::writeFileToiCloud(local_, name);
            iCloudStorageManager::readFileFromiCloud(local_, name);
            EXPECT_EQ(-1, iCloudStorageManager::checkFileVersion(local_, name)) << name;
        });
        EXPECT_NE(output.find("Refused the cloud file name:" + name), std::string::npos) << output;
        // The refusal must come before the save starts, not as a failure during it.
        EXPECT_EQ(output.find("Saving to URL"), std::string::npos) << output;
        EXPECT_EQ(slurp(local_), "island") << name;
    }
    // These are the places the names would reach: "../x" from Tarnwick/Fablemoor is Tarnwick/x,
    // and "../../escape" is escape in the container itself.
    EXPECT_FALSE(std::filesystem::exists(cloud_.path() + "/Tarnwick/x"));
    EXPECT_FALSE(std::filesystem::exists(cloud_.path() + "/escape"));
    EXPECT_FALSE(std::filesystem::exists(outside.file("x")));
    // "/abs" is only read: the file system's root is not the cloud folder either.
    EXPECT_NE(log([&] {
                  EXPECT_EQ(-1, iCloudStorageManager::checkFileVersion(local_, "/abs"));
              }).find("Refused the cloud file name:/abs"),
              std::string::npos);
    EXPECT_EQ(slurp(outside.file("secret")), "not for the cloud");
}

TEST_F(CloudStorageTest, AFileNamedLikeTheTemporaryOneSurvivesASaveAndARead) {
    write(local_, "island v2");
    std::filesystem::create_directories(cloud_.path() + "/Tarnwick/Fablemoor");
    // A save that went through a fixed name plus ".tmp" would overwrite these files, which belong
    // to someone else.
    write(cloudFile_ + ".tmp", "someone's cloud file");
    write(local_ + ".tmp", "someone's local file");
    iCloudStorageManager::writeFileToiCloud(local_, "save.dat");
    EXPECT_EQ(slurp(cloudFile_), "island v2");
    EXPECT_EQ(slurp(cloudFile_ + ".tmp"), "someone's cloud file");
    write(cloudFile_, "island v3 from the cloud");
    // The cloud copy has to be the newer one, or the read would leave the local file alone.
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    iCloudStorageManager::readFileFromiCloud(local_, "save.dat");
    EXPECT_EQ(slurp(local_), "island v3 from the cloud");
    EXPECT_EQ(slurp(local_ + ".tmp"), "someone's local file");
    // No temporary file is left behind.
    EXPECT_EQ(2u, regularFiles(cloud_.path() + "/Tarnwick/Fablemoor"));
    // Two in each folder: the save and the foreign ".tmp" file.
    EXPECT_EQ(2u, regularFiles(sandbox_.path()));
}

TEST_F(CloudStorageTest, AFailedCreateKeepsTheOldLocalFile) {
    write(local_, "old island");
    std::filesystem::create_directories(cloud_.path() + "/Tarnwick/Fablemoor");
    // Written before the limit applies, since the limit would stop this write as well.
    write(cloudFile_, std::string(kCloudCopySize, 'n'));
    setModified(local_, 1000000);
    setModified(cloudFile_, 2000000);
    std::string output;
    {
        // Files may not grow past a limit the cloud copy exceeds: writing the new copy fails.
        testsupport::FileSizeLimit limit(kCloudCopySize / 2);
        // The block ends the limit before the checks. The new copy fails after half its bytes, so
        // the old file survives only if it isn't opened for writing first.
        output = log([&] { iCloudStorageManager::readFileFromiCloud(local_, "save.dat"); });
    }
    EXPECT_NE(output.find("Failed to create file."), std::string::npos) << output;
    EXPECT_EQ(slurp(local_), "old island");
    EXPECT_EQ(1u, regularFiles(sandbox_.path())) << "no temporary file is left behind";
}

TEST(Utf8CharCountTest, CountsByTheLengthTheLeadByteAnnounces) {
    struct Case {
        const char* text;
        size_t count;
    };
    // A lone continuation byte (0x80) and the invalid lead 0xF5 count as one character each, so
    // both of those texts give 2. The literal with 0x80 is split because "a" is a hex digit and
    // would otherwise join the escape.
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
    // A null pointer counts as empty text.
    EXPECT_EQ(Utf8CharCount(nullptr), 0u);
}

} // namespace
