#include "online/twlive/PortalCipher.h"
#include "online/twlive/PortalSettings.h"
#include "platform/device/LinkAddress.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kKey = "Hx7dNu==";

std::string EncipheredBase64(const std::string& data) {
    const auto enciphered = twlive::EncryptAES(kKey, data);
    if (!enciphered) return "(none)";
    return twlive::encodeBase64WithData(*enciphered).value_or("(none)");
}

// Expected values from the command-line tool: printf abc | openssl enc -des-ecb -K 487837644e753d3d.
TEST(PortalCipherTest, DesOfTheKnownTextsMatchesTheCommandLineTool) {
    EXPECT_EQ(EncipheredBase64("abc"), "TwEmUSt3vBY=");
    EXPECT_EQ(EncipheredBase64(""), "Q2lb0/SPcOk=");
}

TEST(PortalCipherTest, OutputIsTheLengthRoundedUpWithAFullPaddingBlockOnABoundary) {
    for (size_t length = 1; length <= 7; ++length)
        EXPECT_EQ(twlive::EncryptAES(kKey, std::string(length, 'x'))->size(), 8u) << length;
    EXPECT_EQ(twlive::EncryptAES(kKey, std::string(8, 'x'))->size(), 16u);
}

TEST(PortalCipherTest, TheDefaultKeyIsASettingAndTheBaseAddressGivesTheHost) {
    unsetenv("FABLEMOOR_PORTAL_CIPHER_KEY");
    EXPECT_EQ(twlive::readPortalSettings().cipherKey, kKey);
    setenv("FABLEMOOR_PORTAL_CIPHER_KEY", "other", 1);
    EXPECT_EQ(twlive::readPortalSettings().cipherKey, "other");
    unsetenv("FABLEMOOR_PORTAL_CIPHER_KEY");
    twlive::PortalSettings settings;
    settings.baseAddress = "https://127.0.0.1:4431";
    EXPECT_EQ(settings.host(), "127.0.0.1");
    settings.baseAddress = "portal";
    EXPECT_EQ(settings.host(), "");
}

TEST(PortalCipherTest, EncoderGivesStandardBase64AndNoneForNothing) {
    struct Case {
        std::string data, text;
    } cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="}};
    for (const Case& c : cases)
        EXPECT_EQ(twlive::encodeBase64WithData(c.data), c.text);
    EXPECT_FALSE(twlive::encodeBase64WithData(""));
}

TEST(PortalCipherTest, DecoderRefusesBadLengthsAndReadsPaddingAndStrangers) {
    EXPECT_FALSE(twlive::decode("abcdefg"));
    EXPECT_EQ(twlive::decode("===="), std::string());
    EXPECT_EQ(twlive::decode("Zm9vYmFy"), "foobar");
    EXPECT_EQ(twlive::decode("Zg=="), "f");
    EXPECT_EQ(twlive::decode("Zm8="), "fo");
    EXPECT_FALSE(twlive::decode("Zm9\xC3\xA9"));         // not ASCII
    EXPECT_EQ(twlive::decode("Z!=="), std::string("d")); // "!" counts as "A": 25<<2
    EXPECT_FALSE(twlive::decode(nullptr, 0));
    const uint8_t high[] = {'Z', 0xFF, '=', '='};
    EXPECT_EQ(twlive::decode(high, sizeof high), std::string("d"));
}

TEST(PortalCipherTest, DeviceIdentifierIsUpperCaseHexAndNoneWithTheReadersLine) {
    platform::setLinkAddressReader([](const char* name) {
        platform::LinkAddress address;
        const uint8_t bytes[6] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
        if (std::string(name) != "en0") address.error = platform::LinkAddressError::NoInterfaceIndex;
        std::copy(std::begin(bytes), std::end(bytes), address.bytes);
        return address;
    });
    EXPECT_EQ(twlive::macaddress(), "0A:1B:2C:3D:4E:5F");
    setenv("FABLEMOOR_PORTAL_INTERFACE", "eth7", 1); // the interface is a setting
    EXPECT_FALSE(twlive::macaddress());
    unsetenv("FABLEMOOR_PORTAL_INTERFACE");
    platform::setLinkAddressReader([](const char*) {
        platform::LinkAddress address;
        address.error = platform::LinkAddressError::NoInterfaceIndex;
        return address;
    });
    testsupport::LogCapture log;
    EXPECT_FALSE(twlive::macaddress());
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "Error: if_nametoindex error\n"));
    platform::setLinkAddressReader(nullptr);
}

} // namespace
