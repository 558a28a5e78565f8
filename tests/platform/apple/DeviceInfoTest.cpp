/*
 * Checks the mapping from device facts to model codes, the country taken from a locale name, and
 * the record of the machine the test runs on. The mapping is tested with made-up facts; the calls
 * that examine the real machine are compared with what uname reports.
 */
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/PlatformText.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace {

TEST(DeviceInfoTest, MachineIdentifiersNameModels) {
    // Identifiers must match whole: "iPad3,1" is known, while "iPad3,2" gives -1 for unknown.
    const std::pair<const char*, int32_t> cases[] = {
        {"iPhone1,1", 3}, {"iPhone1,2", 4}, {"iPhone2,1", 5}, {"iPhone3,1", 6}, {"iPhone3,2", 6},
        {"iPhone4,1", 7}, {"iPad1,1", 8},   {"iPad1,2", 8},   {"iPad2,1", 9},   {"iPad2,2", 9},
        {"iPad3,1", 10},  {"iPad3,2", -1},  {"x86_64", -1},   {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, DeviceModelCodeFor({"", c.first, 0})) << c.first;
}

TEST(DeviceInfoTest, ModelNamesComeFirst) {
    // The model name wins over the identifier, so an iPad identifier still gives the simulator's
    // 0. For an iPod the last number decides: 480 gives 1, 481 gives 2.
    EXPECT_EQ(0, DeviceModelCodeFor({"iPhone Simulator", "iPad2,1", 0}));
    EXPECT_EQ(1, DeviceModelCodeFor({"iPod touch", "iPod4,1", 480}));
    EXPECT_EQ(2, DeviceModelCodeFor({"iPod Touch", "", 960}));
    EXPECT_EQ(2, DeviceModelCodeFor({"iPod", "", 481}));
    EXPECT_EQ(-1, DeviceModelCodeFor({"iPhone", "x86_64", 960}));
}

TEST(DeviceInfoTest, ThisMachineIsUnknownAndExaminedOnEveryCall) {
    // -1 switches the override off, so the real machine is examined.
    SetDeviceModelOverride(-1);
    utsname name{};
    ASSERT_EQ(0, uname(&name));
    const std::string line = std::string("Machine type is: ") + name.machine + "\n";
    // Two calls must print the line twice, which shows that the result isn't cached.
    for (int call = 0; call < 2; ++call) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(-1, GetDeviceModelCode());
        EXPECT_EQ(line, testing::internal::GetCapturedStdout());
    }
}

TEST(DeviceInfoTest, LaunchOptionOverrideWins) {
    SetDeviceModelOverride(9);
    EXPECT_EQ(9, GetDeviceModelCode());
    SetDeviceModelOverride(-1);
}

TEST(DeviceInfoTest, CountryOfTheLocale) {
    // The country is what follows the underscore, up to a dot or an at sign; without an underscore
    // it is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"}, {"fr_CA", "CA"}, {"de_DE@euro", "DE"}, {"C", ""}, {"", ""}, {"POSIX", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CountryCodeOfLocale(c.first)) << c.first;
}

TEST(DeviceInfoTest, RecordHoldsTheMachineAndTheAddressDigest) {
    DeviceInfo info;
    GetDeviceInfo(info);
    utsname name{};
    ASSERT_EQ(0, uname(&name));
    EXPECT_EQ(name.machine, info.machine);
    EXPECT_EQ(name.release, info.osVersion);
    EXPECT_EQ(Md5Text(info.macAddress), info.macAddressHash);
    if (!info.macAddress.empty()) {
        // Six pairs of digits and five separators make 17 characters.
        EXPECT_EQ(17u, info.macAddress.size());
    }
}

} // namespace
