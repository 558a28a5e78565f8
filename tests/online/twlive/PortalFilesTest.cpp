#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "platform/keychain/Keychain.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kTrophyFileBytes = 1024;
constexpr size_t kProfileBytes = 64;
const std::string kProfileHead("_TWLive_Profile_Head_V_0.0.0.1\0", 31);

class PortalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetKeychain();
        twlive::SetPathPrefixes(dir.path() + "/", dir.path() + "/");
    }
    void TearDown() override {
        twlive::SetPathPrefixes("", "");
        platform::resetKeychain();
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(dir.file(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
    }
    // The file a fresh sandbox gets from trophy 0: header, account -1, flag 0.
    static std::string FreshTrophies(std::vector<size_t> flags) {
        std::string bytes = "_Trophy_Header_" + std::string("\xff\xff\xff\xff", 4);
        bytes.resize(kTrophyFileBytes, '\0');
        for (size_t flag : flags)
            bytes[19 + flag] = 1;
        return bytes;
    }

    testsupport::TempDir dir;
};

TEST_F(PortalFilesTest, TrophyIndexZeroMakesAFreshFileForNoAccount) {
    EXPECT_EQ(twlive::NotifyTrophy(0), 1);
    const std::string bytes = Read("trophy.sav");
    ASSERT_EQ(bytes.size(), kTrophyFileBytes);
    EXPECT_EQ(bytes, FreshTrophies({0}));
    EXPECT_EQ(bytes[19], 1);
}

TEST_F(PortalFilesTest, TheLastIndexSetsTheLastByteAndIndicesOutsideAreRefused) {
    ASSERT_EQ(twlive::NotifyTrophy(1004), 1);
    EXPECT_EQ(Read("trophy.sav")[1023], 1);
    const std::string before = Read("trophy.sav");
    for (int32_t index : {1005, 2000, -1}) {
        EXPECT_EQ(twlive::NotifyTrophy(index), 0) << index;
        EXPECT_EQ(Read("trophy.sav"), before) << index;
    }
}

TEST_F(PortalFilesTest, ADamagedHeaderLosesFlagsOnANotifyButKeepsThemOnABind) {
    std::string damaged = FreshTrophies({3});
    damaged[0] = 'x';
    Write("trophy.sav", damaged);
    ASSERT_EQ(twlive::BindTrophyAccount(42), 1);
    const std::optional<std::vector<uint8_t>> bound = twlive::LoadTrophyData(42);
    ASSERT_TRUE(bound);
    EXPECT_EQ((*bound)[3], 1);
    EXPECT_FALSE(twlive::LoadTrophyData(-1)); // another account's flags are not given

    Write("trophy.sav", damaged);
    ASSERT_EQ(twlive::NotifyTrophy(5), 1);
    EXPECT_EQ(Read("trophy.sav"), FreshTrophies({5}));
}

TEST_F(PortalFilesTest, ProfileWithoutRememberHoldsNoPasswordAnywhere) {
    ASSERT_EQ(twlive::SaveProfile(0, "ann", "pw"), 1);
    std::string expected = kProfileHead + std::string(1, '\0') + "ann";
    expected.resize(kProfileBytes, '\0');
    EXPECT_EQ(Read("profile.sav"), expected);
    EXPECT_EQ(platform::keychainItem("TWLiveProfilePassword").secret, "");

    char name[16] = "x", password[16] = "y";
    EXPECT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), 1);
    EXPECT_STREQ(name, "ann");
    EXPECT_STREQ(password, "");
}

TEST_F(PortalFilesTest, RememberedPasswordComesFromTheKeychainNotTheFile) {
    ASSERT_EQ(twlive::SaveProfile(1, "bob", "pw"), 1);
    EXPECT_EQ(Read("profile.sav").find("pw"), std::string::npos);
    char name[16], password[16];
    ASSERT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), 1);
    EXPECT_STREQ(name, "bob");
    EXPECT_STREQ(password, "pw");
    ASSERT_EQ(twlive::SaveProfile(0, "bob", nullptr), 1); // a log-out forgets it
    EXPECT_EQ(platform::keychainItem("TWLiveProfilePassword").secret, "");
}

TEST_F(PortalFilesTest, LongNamesKeepFifteenCharactersAndSmallBuffersAreFilledSafely) {
    ASSERT_EQ(twlive::SaveProfile(0, "abcdefghijklmnopqrst", ""), 1);
    char name[16], password[16];
    ASSERT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), 1);
    EXPECT_STREQ(name, "abcdefghijklmno");
    char small[4];
    ASSERT_EQ(twlive::LoadProfile(small, sizeof small, password, sizeof password), 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(twlive::LoadProfile(nullptr, 16, password, sizeof password), 0);
    EXPECT_EQ(twlive::LoadProfile(name, 0, password, sizeof password), 0);
}

TEST_F(PortalFilesTest, ShortOrForeignProfilesAreRefused) {
    char name[16], password[16];
    EXPECT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), 0); // missing
    for (const std::string& bytes :
         {kProfileHead, kProfileHead.substr(0, 20), "x" + kProfileHead.substr(1) + "\1ann"}) {
        Write("profile.sav", bytes);
        EXPECT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), 0) << bytes.size();
    }
}

TEST_F(PortalFilesTest, TrophyListsSplitIntoRecordsAndFields) {
    const std::string reply = "7^a^b^1^c|9^d^e^2^f|";
    const std::vector<twlive::TrophyInfo> list = twlive::ParseTrophyList(reply.c_str(), reply.size());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 7);
    EXPECT_EQ(list[0].value, 1);
    EXPECT_EQ(list[0].first + list[0].second + list[0].third, "abc");
    EXPECT_EQ(list[1].id, 9);
    EXPECT_EQ(list[1].value, 2);
    EXPECT_EQ(list[1].third, "f");
    EXPECT_EQ(list[2].id, 0);
    EXPECT_TRUE(twlive::ParseTrophyList(nullptr, 5).empty());
    EXPECT_TRUE(twlive::ParseTrophyList("", 0).empty());

    std::vector<uint8_t> flags(1005, 0);
    flags[0] = flags[2] = 1;
    EXPECT_EQ(twlive::FlaggedTrophyIds(list, flags), (std::vector<int32_t>{7, 0}));
}

TEST_F(PortalFilesTest, LongRecordsAndFieldsAreCut) {
    const std::string reply = std::string(300, '1') + "|5^" + std::string(200, 'z');
    const std::vector<twlive::TrophyInfo> list = twlive::ParseTrophyList(reply.c_str(), reply.size());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(list[1].first, std::string(127, 'z'));
}

TEST_F(PortalFilesTest, SaveFilesGoToTheLowerCaseNameAndEmptyDataWritesNothing) {
    ASSERT_EQ(twlive::SaveFile("Save.DAT", "hello", 5), 1);
    EXPECT_EQ(Read("save.dat"), "hello");
    EXPECT_EQ(twlive::LoadFile("SAVE.dat"), std::optional<std::string>("hello"));
    EXPECT_EQ(twlive::SaveFile("other", "", 0), 0);
    EXPECT_EQ(twlive::SaveFile("other", nullptr, 3), 0);
    EXPECT_FALSE(twlive::LoadFile("other"));
    EXPECT_FALSE(twlive::LoadFile("")); // names the folder itself
    EXPECT_EQ(twlive::SaveFile("", "x", 1), 0);
}

} // namespace
