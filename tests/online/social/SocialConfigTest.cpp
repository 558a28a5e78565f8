/*
 * Checks which social networks the facade reports as supported, given a config file and a scripted
 * device. A network counts when the element for the running device lists it and the device can
 * offer it, such as by system version or present classes. Tests set the device facts and write the
 * config before they first ask the facade. Missing, malformed or too deeply nested files must
 * leave no network supported.
 */
#include "SocialFixture.h"

#include "platform/device/Device.h"
#include "platform/gamekit/GameKit.h"
#include "platform/messageui/Composers.h"
#include "twf/fs/DataFilePath.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using socialtest::iphoneConfig;
using socialtest::SocialTest;

class SocialConfigTest : public SocialTest {
protected:
    // Asks the facade about each id from 0 to kSNSCount - 1, so a test compares the whole answer
    // and also notices a network that should be absent.
    std::set<int> Supported() {
        std::set<int> supported;
        for (int network = 0; network < kSNSCount; ++network)
            if (Facade().isSNSSupported(network)) supported.insert(network);
        return supported;
    }
    // Replaces the whole set of device facts; those other than the version fall back to their
    // defaults.
    void SetSystemVersion(const std::string& version) {
        platform::DeviceFacts facts;
        facts.systemVersion = version;
        platform::setDeviceFacts(facts);
    }
};

TEST_F(SocialConfigTest, TheRunningDeviceSupportsWhatItsElementListsAndCanOffer) {
    SetSystemVersion("4.1");
    WriteConfig(iphoneConfig({"Test", "GameCenter", "gamecenter"}));
    EXPECT_EQ(Supported(), (std::set<int>{CLIENT_SNS_TEST, CLIENT_SNS_GAME_CENTER}));
}

TEST_F(SocialConfigTest, GameCenterNeedsItsSystemVersionAndItsClasses) {
    // Both conditions are needed: 4.0 fails although the classes are present, and 6.1 fails
    // although the version is high enough.
    const struct {
        const char* version;
        bool present;
        bool supported;
    } cases[] = {{"4.0", true, false}, {"4.1", true, true}, {"4.10", true, true}, {"6.1", false, false}};
    for (const auto& c : cases) {
        SetSystemVersion(c.version);
        platform::GameKitScript script;
        script.present = c.present;
        platform::scriptGameKit(script);
        WriteConfig(iphoneConfig({"GameCenter"}));
        EXPECT_EQ(Facade().isSNSSupported(CLIENT_SNS_GAME_CENTER), c.supported)
            << c.version << " " << c.present;
        // The facade is a singleton, so it is released here to make the next row start with a new
        // one.
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
    }
}

TEST_F(SocialConfigTest, ANetworkOfAnotherDeviceKindIsNotSupportedHere) {
    // The running device reads the iphone element, which this file lacks. supportedOn takes the
    // device kind as an argument and so still sees the other two lists.
    WriteConfig("<snsconfig><win32><sns name=\"GameCenter\"/></win32><android><sns name=\"Test\"/></android>"
                "</snsconfig>");
    EXPECT_TRUE(Supported().empty());
    EXPECT_EQ(ClientSNSInterface::supportedOn(SNS_DEVICE_WIN32), std::set<int>{CLIENT_SNS_GAME_CENTER});
    EXPECT_EQ(ClientSNSInterface::supportedOn(SNS_DEVICE_ANDROID), std::set<int>{CLIENT_SNS_TEST});
}

TEST_F(SocialConfigTest, ReadingStartsAtTheFirstSnsElementThenTakesEverySibling) {
    // The leading "other" element is passed over, so Test is not supported. From the first sns
    // element on, the tag name no longer matters and "item" counts too. The last element has no
    // name and adds nothing.
    WriteConfig("<snsconfig><iphone><other name=\"Test\"/><sns name=\"EmailPhonebook\"/><item "
                "name=\"NumberPhonebook\"/>"
                "<sns/></iphone></snsconfig>");
    EXPECT_EQ(Supported(), (std::set<int>{CLIENT_SNS_EMAIL_PHONEBOOK, CLIENT_SNS_NUMBER_PHONEBOOK}));
}

TEST_F(SocialConfigTest, TheAddressBooksNeedTheirComposers) {
    platform::ComposerScript script;
    script.canSendMail = false;
    script.messageClassPresent = false;
    platform::scriptComposers(script);
    WriteConfig(iphoneConfig({"EmailPhonebook", "NumberPhonebook"}));
    EXPECT_TRUE(Supported().empty());
}

TEST_F(SocialConfigTest, AMissingFileSupportsNoneAndEveryRequestIsRefused) {
    EXPECT_FALSE(ClientSNSInterface::loadSNSConfig());
    // A refused request is still queued, already failed, so the first update reports it and the
    // caller reads the text like any other result.
    Facade().getName(CLIENT_SNS_GAME_CENTER);
    ASSERT_TRUE(Facade().update());
    EXPECT_EQ(Facade().getCurrentRequest()->m_requestType, SNS_REQUEST_TYPE_NAME);
    EXPECT_EQ(Facade().retrieveResultString(),
              "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in snsConfig.xml as being supported!\n");
    EXPECT_TRUE(Supported().empty());
}

TEST_F(SocialConfigTest, AMalformedFileSupportsNone) {
    // Test is listed before the mismatched closing tag, yet it must not remain supported once the
    // parse fails.
    WriteConfig("<snsconfig><iphone><sns name=\"Test\"/></android></snsconfig>");
    EXPECT_FALSE(ClientSNSInterface::loadSNSConfig());
    EXPECT_TRUE(Supported().empty());
    WriteConfig("<snsconfig><iphone><sns name=\"Te"); // cut inside an attribute
    EXPECT_FALSE(ClientSNSInterface::loadSNSConfig());
}

TEST_F(SocialConfigTest, ADeeplyNestedFileFailsCleanly) {
    // The file is well formed and lists Test before the nesting, so the load fails because of the
    // depth of 50000. A parser that recursed without a limit could exhaust the stack here.
    std::string deep = "<snsconfig><iphone><sns name=\"Test\"/>";
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    for (int i = 0; i < 50000; ++i)
        deep += "</a>";
    WriteConfig(deep + "</iphone></snsconfig>");
    EXPECT_FALSE(ClientSNSInterface::loadSNSConfig());
    EXPECT_TRUE(Supported().empty());
}

TEST_F(SocialConfigTest, TheDataFilePathIsTheBundlePathOfTheName) {
    char buffer[1024];
    EXPECT_EQ(GetDataFilePath("snsConfig.xml", 0, buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::string(buffer), sandbox_.file("bundle/snsConfig.xml"));
    // Four bytes hold three characters and the terminator, too few for the path.
    char tiny[4];
    GetDataFilePath("snsConfig.xml", 0, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, ""); // a cut path would name another file
}

} // namespace
