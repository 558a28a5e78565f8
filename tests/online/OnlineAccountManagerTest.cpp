/*
 * Checks saving and reading back one log-in through the account manager, on the two stores it
 * chooses between by the device's system version. The base fixture empties the keychain around
 * each test and reads through a helper that also checks the ending zeros. The derived fixture
 * reports system 4.3 and points the path prefixes at a temporary folder, so its test can inspect
 * the profile file's bytes, then switch the version back and see the other store answer.
 */
#include "online/twlive/OnlineAccountManager.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "platform/device/Device.h"
#include "platform/keychain/Keychain.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class OnlineAccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetKeychain(); }
    void TearDown() override { platform::resetKeychain(); }

    // Reads with the given capacities; answers the texts as the buffers hold them.
    bool Read(int32_t userCapacity, int32_t passwordCapacity, std::string& user, std::string& password) {
        char userBuffer[256];
        char passwordBuffer[256];
        // Filled with 'x' so that the zeros checked below can only have been written by the read.
        std::fill(std::begin(userBuffer), std::end(userBuffer), 'x');
        std::fill(std::begin(passwordBuffer), std::end(passwordBuffer), 'x');
        // In and out: the call takes the capacity and leaves the text's length without its ending
        // zero. Capacities must stay within the 256 bytes of the buffers.
        int32_t userLength = userCapacity;
        int32_t passwordLength = passwordCapacity;
        const bool read = GetOnlineAccountManager()->ReadUserInfo(userBuffer, &userLength, passwordBuffer,
                                                                  &passwordLength, false);
        if (read) {
            EXPECT_EQ(userBuffer[userLength], '\0');
            EXPECT_EQ(passwordBuffer[passwordLength], '\0');
        }
        // After a failed read the lengths mean nothing, so both texts come back empty.
        user.assign(userBuffer, read ? size_t(userLength) : 0);
        password.assign(passwordBuffer, read ? size_t(passwordLength) : 0);
        return read;
    }
};

TEST_F(OnlineAccountManagerTest, NothingStoredReadsAsTwoEmptyTexts) {
    std::string user, password;
    EXPECT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");
}

TEST_F(OnlineAccountManagerTest, SavingNeedsAUserNameAndAnEmptyPasswordKeepsOnlyTheSameNamesOne) {
    IOnlineAccountManager* accounts = GetOnlineAccountManager();
    accounts->SaveUserInfo("", "secret", false);
    std::string user, password;
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "/");

    accounts->SaveUserInfo("ann", "pw", false);
    // Same name, empty password: "pw" stays. The save for "cy" below changes the name, so the old
    // password must not pass to the new user.
    accounts->SaveUserInfo("ann", "", false);
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "ann/pw");

    accounts->SaveUserInfo("cy", "", false);
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "cy/");
}

TEST_F(OnlineAccountManagerTest, TextsAreCutToTheCapacityLessTheEndingZeroInUtf8Bytes) {
    // 200 letters into a capacity of 128 leave 127 and the zero.
    GetOnlineAccountManager()->SaveUserInfo(std::string(200, 'u').c_str(), "Zo\xC3\xA9", false);
    std::string user, password;
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user, std::string(127, 'u'));
    EXPECT_EQ(password, "Zo\xC3\xA9"); // four bytes
    // A capacity of 0 has no room even for the ending zero, so the whole read fails, whichever of
    // the two texts it concerns.
    EXPECT_FALSE(Read(0, 128, user, password));
    EXPECT_FALSE(Read(128, 0, user, password));
}

// Below system 5 the log-in lives in the native portal's profile.sav (its password in the keychain
// under the profile's own item), and the web portal's two items are left alone.
class OlderSystemAccountTest : public OnlineAccountManagerTest {
protected:
    void SetUp() override {
        OnlineAccountManagerTest::SetUp();
        // The prefixes end in a slash because file names are appended to them directly.
        twlive::SetPathPrefixes(documents_.path() + "/", documents_.path() + "/");
        platform::DeviceFacts device;
        device.systemVersion = "4.3";
        platform::setDeviceFacts(device);
    }
    void TearDown() override {
        platform::setDeviceFacts(platform::DeviceFacts{});
        twlive::SetPathPrefixes("", "");
        OnlineAccountManagerTest::TearDown();
    }
    std::string Profile() const {
        std::ifstream in(documents_.file("profile.sav"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testsupport::TempDir documents_;
};

TEST_F(OlderSystemAccountTest, TheLogInGoesToTheNativeProfileRemembered) {
    std::string user, password;
    // Unlike the keychain items, which read as two empty texts when nothing is stored, a missing
    // profile is a failed read.
    EXPECT_FALSE(Read(128, 128, user, password)); // no profile yet
    ASSERT_TRUE(GetOnlineAccountManager()->SaveUserInfo("ann", "pw", false));
    const std::string profile = Profile();
    ASSERT_EQ(profile.size(), 64u);
    // The literal has 30 characters; the length 31 takes in its ending zero. The flag follows at
    // 31, the name at 32 to 47 and the password field at 48 to 63, 64 bytes in all.
    EXPECT_EQ(profile.substr(0, 31), std::string("_TWLive_Profile_Head_V_0.0.0.1", 31));
    EXPECT_EQ(profile[31], 1) << "remembered";
    EXPECT_EQ(profile.substr(32, 16), std::string("ann") + std::string(13, '\0'));
    EXPECT_EQ(profile.substr(48, 16), std::string(16, '\0')) << "the password stays out of the file";
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "ann/pw");
    // These two read the web portal's items directly, showing that the save above did not write
    // there as well.
    EXPECT_EQ(OnlineAccountManager().ReadUserName(), "");
    EXPECT_EQ(OnlineAccountManager().ReadPassword(), "");
    // From system 5 on the web portal's items answer again.
    platform::setDeviceFacts(platform::DeviceFacts{});
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "/");
}

} // namespace
