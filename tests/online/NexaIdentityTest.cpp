// The device identity (its two stores, its password, its cipher) and the device description.
#include "NexaFixture.h"

#include "online/nexa/DeviceInfo.h"
#include "online/nexa/Twuid.h"

#include "platform/app/Bundle.h"
#include "platform/device/Device.h"
#include "platform/device/LinkAddress.h"
#include "platform/device/Uuid.h"
#include "platform/locale/Locale.h"
#include "support/LogCapture.h"
#include "twwebtools/Xxtea.h"

#include <cstring>

namespace {

using nexa::TWUID;

constexpr char kDefaultsKey[] = "TARNWICK_TWUID";
// Sixteen bytes and the text the platform writes for them.
const uint8_t kBytes[16] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71,
                            0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9};
constexpr char kText[] = "<0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9>";
constexpr char kOtherText[] = "<00000000 11111111 22222222 33333333>";
constexpr char kFixedUuid[] = "12345678-9ABC-DEF0-1234-56789ABCDEF0";

std::string fixedUuid() {
    return kFixedUuid;
}

std::string keychainText() {
    return platform::keychainItem(platform::mainBundleIdentifier()).secret;
}

void storeKeychainText(const std::string& text) {
    platform::storeKeychainItem(platform::mainBundleIdentifier(), {"", text});
}

class NexaIdentityTest : public nexatest::CleanIdentity {
protected:
    void TearDown() override {
        platform::setUuidSource(nullptr);
        platform::setLinkAddressReader(nullptr);
        platform::setDeviceFacts(savedFacts_);
        platform::clearPreferredLanguages();
        CleanIdentity::TearDown();
    }
    std::string Bytes(const TWUID& twuid) const {
        return std::string(reinterpret_cast<const char*>(twuid.bytes), 16);
    }
    std::string Expected() const { return std::string(reinterpret_cast<const char*>(kBytes), 16); }

    platform::DeviceFacts savedFacts_ = platform::deviceFacts();
};

TEST_F(NexaIdentityTest, TheKeychainAloneRestoresTheDefaults) {
    storeKeychainText(kText);
    EXPECT_EQ(Expected(), Bytes(TWUID::LoadOrCreate()));
    EXPECT_EQ(kText, platform::userDefaultsString(kDefaultsKey));
}

TEST_F(NexaIdentityTest, TheKeychainWinsOverDifferentDefaults) {
    storeKeychainText(kText);
    platform::setUserDefaultsString(kDefaultsKey, kOtherText);
    EXPECT_EQ(Expected(), Bytes(TWUID::LoadOrCreate()));
    EXPECT_EQ(kText, platform::userDefaultsString(kDefaultsKey));
}

TEST_F(NexaIdentityTest, TheDefaultsAloneRestoreTheKeychain) {
    platform::setUserDefaultsString(kDefaultsKey, kText);
    EXPECT_EQ(Expected(), Bytes(TWUID::LoadOrCreate()));
    EXPECT_EQ(kText, keychainText());
}

TEST_F(NexaIdentityTest, WithoutEitherOneNewTextGoesIntoBothAndStays) {
    platform::setUuidSource(&fixedUuid);
    const TWUID made = TWUID::LoadOrCreate();
    const std::string stored = platform::userDefaultsString(kDefaultsKey);
    EXPECT_EQ(stored, keychainText());
    std::vector<uint8_t> block;
    ASSERT_TRUE(TWUID::ParseDescription(stored, block));
    EXPECT_EQ(36u, block.size()) << "the UUID text's bytes, enciphered";
    EXPECT_NE(std::string(kFixedUuid, 16), Bytes(made));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 16), Bytes(made));
    TWUID::ForgetDeviceTWUID();
    EXPECT_EQ(Bytes(made), Bytes(TWUID::LoadOrCreate())) << "the next run reads what the first stored";
}

TEST_F(NexaIdentityTest, AStoredTextThatIsNoByteBlockCountsAsMissing) {
    platform::setUuidSource(&fixedUuid);
    const char* const damaged[] = {"<0a1b",  "0a1b2c3d>", "<0a1b2c3 d>",
                                   "<0a1g>", "<>",        "<0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f"};
    for (const char* text : damaged) {
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(TWUID::ParseDescription(text, bytes) && !bytes.empty()) << text;
    }
    storeKeychainText("<0a1b");
    platform::setUserDefaultsString(kDefaultsKey, "not a block");
    TWUID::LoadOrCreate();
    EXPECT_NE("<0a1b", keychainText()) << "a new identity replaced the damaged texts";
    EXPECT_EQ(keychainText(), platform::userDefaultsString(kDefaultsKey));
}

TEST_F(NexaIdentityTest, ThePasswordTakesOneLetterPerWordModulo25) {
    TWUID twuid;
    const uint32_t words[4] = {25, 26, 0, 49};
    std::memcpy(twuid.bytes, words, sizeof(words));
    twuid.CreatePassword();
    EXPECT_EQ("abay", twuid.password);
}

TEST_F(NexaIdentityTest, TheCipherIsXxtea) {
    uint32_t words[3] = {0x01234567, 0x89abcdef, 0xdeadbeef};
    const uint32_t key[4] = {1, 2, 3, 4};
    uint8_t viaTools[12];
    std::memcpy(viaTools, words, sizeof(words));
    uint8_t keyBytes[16];
    std::memcpy(keyBytes, key, sizeof(key));
    ASSERT_TRUE(twwt::EncryptXXTEA(viaTools, sizeof(viaTools), viaTools, sizeof(viaTools), keyBytes));
    TWUID::EncipherXXTEA(words, 3, key);
    // Worked out with a separate implementation of the published algorithm.
    EXPECT_EQ(0x0c25ce1eu, words[0]);
    EXPECT_EQ(0xcccb5e61u, words[1]);
    EXPECT_EQ(0x51fcd464u, words[2]);
    EXPECT_EQ(0, std::memcmp(viaTools, words, sizeof(words)));
    uint32_t one = 7;
    TWUID::EncipherXXTEA(&one, 1, key);
    EXPECT_EQ(7u, one) << "a single word is left as it is";
}

platform::LinkAddress knownAddress(const char*) {
    platform::LinkAddress address;
    const uint8_t bytes[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::memcpy(address.bytes, bytes, sizeof(bytes));
    return address;
}

TEST_F(NexaIdentityTest, TheDeviceIdIsTheDigestOfTheLinkAddress) {
    platform::setLinkAddressReader(&knownAddress);
    EXPECT_EQ("38617b92165ebb1f5725b703843c2897", nexa::GetDeviceInfo().deviceId);
}

template <platform::LinkAddressError kError> platform::LinkAddress failing(const char*) {
    platform::LinkAddress address;
    address.error = kError;
    return address;
}

TEST_F(NexaIdentityTest, EachLinkAddressErrorLogsItsLineAndFallsBackToTheKeychain) {
    platform::setUuidSource(&fixedUuid);
    const std::pair<platform::LinkAddressReader, const char*> cases[] = {
        {&failing<platform::LinkAddressError::NoInterfaceIndex>, "Error: if_nametoindex error\n"},
        {&failing<platform::LinkAddressError::FirstQuery>, "Error: sysctl, take 1\n"},
        {&failing<platform::LinkAddressError::NoMemory>, "Could not allocate memory. error!\n"},
        {&failing<platform::LinkAddressError::SecondQuery>, "Error: sysctl, take 2\n"},
    };
    for (const auto& c : cases) {
        platform::resetKeychain();
        platform::setLinkAddressReader(c.first);
        testsupport::LogCapture capture;
        EXPECT_EQ(kFixedUuid, nexa::GetDeviceInfo().deviceId) << c.second;
        EXPECT_TRUE(capture.contains(twf::kStandardOutput, c.second)) << c.second;
        EXPECT_EQ(kFixedUuid, platform::keychainItem("TARNWICK_TWDID").secret);
        // The same error again is no news: one line, once, as a warning.
        nexa::GetDeviceInfo();
        ASSERT_EQ(capture.textsOf(twf::kStandardOutput), std::vector<std::string>{c.second});
        EXPECT_EQ(capture.lines().back().severity, twf::LogSeverity::Warning);
    }
    platform::storeKeychainItem("TARNWICK_TWDID", {"", "kept id"});
    EXPECT_EQ("kept id", nexa::GetDeviceInfo().deviceId) << "a stored id is used again";
}

TEST_F(NexaIdentityTest, TheDescriptionsFallbacks) {
    platform::DeviceFacts facts = savedFacts_;
    facts.carrierName.clear();
    facts.countryCode.clear();
    platform::setDeviceFacts(facts);
    platform::setPreferredLanguages({});
    const nexa::DeviceInfo bare = nexa::GetDeviceInfo();
    EXPECT_EQ("N/A", bare.carrier);
    EXPECT_EQ("XX", bare.country);
    EXPECT_EQ("en", bare.language);
    facts.carrierName = "Carrier";
    facts.countryCode = "FR";
    facts.model = "iPad";
    platform::setDeviceFacts(facts);
    platform::setPreferredLanguages({"fr", "en"});
    const nexa::DeviceInfo full = nexa::GetDeviceInfo();
    EXPECT_EQ("Carrier", full.carrier);
    EXPECT_EQ("FR", full.country);
    EXPECT_EQ("fr", full.language);
    EXPECT_EQ("iPad", full.model);
}

} // namespace
