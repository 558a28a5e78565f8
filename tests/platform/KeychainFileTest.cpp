// The keychain stand-in keeps its items in a file of the user's own, so that a log-in stored in one
// run is there in the next.
#include "platform/keychain/Keychain.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace {

class KeychainFileTest : public ::testing::Test {
protected:
    // Clears the keychain's global state so that no items or file path reach the next test. The
    // body runs before the members are destroyed, so the temporary directory still exists at this
    // point.
    ~KeychainFileTest() override { platform::resetKeychain(); }

    // Reads the raw bytes from disk, past the keychain's own parsing; a file that cannot be opened
    // gives an empty string.
    std::string Contents() const {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must stay declared before file_, whose initialiser calls it.
    testsupport::TempDir dir_;
    std::string file_ = dir_.file("app.keychain");
};

TEST_F(KeychainFileTest, ItemsLastAcrossRunsInAFileOnlyTheUserMayRead) {
    platform::setKeychainFile(file_);
    // The explicit length of 19 keeps the zero byte and the "zero" after it; built from the
    // literal alone, the string would stop at 14 characters. Tab and newline are in it because the
    // file uses them to separate fields and lines.
    const std::string awkward = std::string("tab\there\nline\r\0zero", 19);
    platform::storeKeychainItem("portal.password", {"alice", awkward});
    platform::storeKeychainItem("device", {"", "secret"});
    struct stat written {};
    ASSERT_EQ(0, stat(file_.c_str(), &written));
    EXPECT_EQ(0600u, written.st_mode & 0777u);
    EXPECT_EQ(std::string::npos, Contents().find("alice")) << "fields are written in hexadecimal";

    platform::resetKeychain(); // the process ends; the next one reads the file
    // With no file set, the stored account is gone from memory, so what is found after the next
    // call can only come from the file.
    EXPECT_EQ("", platform::keychainItem("portal.password").account);
    platform::setKeychainFile(file_);
    EXPECT_EQ("alice", platform::keychainItem("portal.password").account);
    EXPECT_EQ(awkward, platform::keychainItem("portal.password").secret);
    EXPECT_EQ("secret", platform::keychainItem("device").secret);

    // The removal has to reach the file by itself: memory is cleared straight afterwards and the
    // file is read anew.
    platform::resetKeychainItem("device");
    platform::resetKeychain();
    platform::setKeychainFile(file_);
    EXPECT_EQ("", platform::keychainItem("device").secret) << "a removed item stays removed";
    EXPECT_EQ("alice", platform::keychainItem("portal.password").account);
}

// The first line is whole, the second has fields that are not hexadecimal and the third has an id
// but no account or secret. The bad lines must not cost the good one.
TEST_F(KeychainFileTest, DamagedLinesAreDroppedAndAFileOthersCouldReadIsMadeTheUsersOwn) {
    // "id" = 6964, "a" = 61, "s" = 73, written as the file keeps them.
    std::ofstream(file_) << "6964\t61\t73\nnot hex\tzz\t00\n6964\n";
    // The wider mode is set before the keychain opens the file, since taking the file over is what
    // must bring it back to 0600.
    chmod(file_.c_str(), 0644);
    platform::setKeychainFile(file_);
    EXPECT_EQ("a", platform::keychainItem("id").account);
    EXPECT_EQ("s", platform::keychainItem("id").secret);
    struct stat read {};
    ASSERT_EQ(0, stat(file_.c_str(), &read));
    EXPECT_EQ(0600u, read.st_mode & 0777u);
}

// No file is named here, so the item lives in memory only and the path the fixture prepared must
// not come into being.
TEST_F(KeychainFileTest, WithoutAFileNothingIsWritten) {
    platform::storeKeychainItem("x", {"a", "b"});
    EXPECT_EQ("b", platform::keychainItem("x").secret);
    EXPECT_FALSE(std::ifstream(file_).good());
}

} // namespace
