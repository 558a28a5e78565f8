#include "online/twlive/OnlineAccountManager.h"
#include "platform/keychain/Keychain.h"

#include <gtest/gtest.h>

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
        std::fill(std::begin(userBuffer), std::end(userBuffer), 'x');
        std::fill(std::begin(passwordBuffer), std::end(passwordBuffer), 'x');
        int32_t userLength = userCapacity;
        int32_t passwordLength = passwordCapacity;
        const bool read = GetOnlineAccountManager()->ReadUserInfo(userBuffer, &userLength, passwordBuffer,
                                                                  &passwordLength, false);
        if (read) {
            EXPECT_EQ(userBuffer[userLength], '\0');
            EXPECT_EQ(passwordBuffer[passwordLength], '\0');
        }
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
    accounts->SaveUserInfo("ann", "", false);
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "ann/pw");

    accounts->SaveUserInfo("cy", "", false);
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user + "/" + password, "cy/");
}

TEST_F(OnlineAccountManagerTest, TextsAreCutToTheCapacityLessTheEndingZeroInUtf8Bytes) {
    GetOnlineAccountManager()->SaveUserInfo(std::string(200, 'u').c_str(), "Zo\xC3\xA9", false);
    std::string user, password;
    ASSERT_TRUE(Read(128, 128, user, password));
    EXPECT_EQ(user, std::string(127, 'u'));
    EXPECT_EQ(password, "Zo\xC3\xA9"); // four bytes
    EXPECT_FALSE(Read(0, 128, user, password));
    EXPECT_FALSE(Read(128, 0, user, password));
}

} // namespace
