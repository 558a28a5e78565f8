#include "online/twlive/TrackingSender.h"
#include "PortalFixture.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "platform/keychain/Keychain.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TrackingDecipher.h"

#include <fstream>
#include <sstream>

namespace portaltest {
namespace {

using testsupport::fieldOf;
using testsupport::HttpReply;

constexpr char kRedirect[] = "/redir/iphoneloading.php";
constexpr std::time_t kFirstDay = 1700000000;
constexpr std::time_t kLaterDay = kFirstDay + 86400 + 61;

std::string DateOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H:%M:%S", &local);
    return text;
}

// The tracking sender over documents and a resource folder of the test, its redirect server the
// loopback portal server, its dates on a clock of the test.
class TrackingSenderTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        setenv("FABLEMOOR_PROMOTION_ADDRESS", server().Url("").c_str(), 1);
        twlive::SetPathPrefixes(dir.path() + "/", dir.path() + "/");
        std::ofstream(dir.file("oconf.bar")) << "TGI: 77\n";
        sendInfoInterface::setWallClock([this] { return wallClock; });
        server().Route("POST", std::string(kRedirect) + "*", HttpReply::With(200, "ok"));
    }
    void TearDown() override {
        sendInfoInterface::endAll();
        sendInfoInterface::setWallClock(nullptr);
        twlive::SetPathPrefixes("", "");
        unsetenv("FABLEMOOR_PROMOTION_ADDRESS");
        PortalTest::TearDown();
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(dir.file(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // Sends and runs the main loop until the send has ended.
    void Send(uint8_t resume, int32_t language = 0) {
        sendInfoInterface::IGPSendGameInfo(game, language, resume);
        RunFor(0.1); // the send begins on the main loop
        ASSERT_TRUE(RunUntil([] { return sendInfoInterface::sendsUnderWay() == 0; }));
    }
    std::vector<testsupport::HttpRequestRecord> Sends() {
        std::vector<testsupport::HttpRequestRecord> sends;
        for (const auto& request : server().Requests())
            if (request.path.rfind(kRedirect, 0) == 0) sends.push_back(request);
        return sends;
    }

    testsupport::TempDir dir;
    std::time_t wallClock = kFirstDay;
    sendInfoInterface::Game game{"FMHD", "1.2.3 beta"};
};

TEST_F(TrackingSenderTest, TheRecordHoldsItsFieldsInOrderWithTheLanguagesCode) {
    struct Case {
        int32_t language;
        const char* code;
    } cases[] = {{0, "EN"}, {4, "SP"}, {9, "PT"}, {10, "RU"}, {11, "EN"}, {-1, "EN"}};
    for (const Case& c : cases) {
        const std::string record = sendInfoInterface::trackingRecord(game, c.language, 0);
        const std::string date = DateOf(kFirstDay);
        EXPECT_EQ(record, "game=FMHD&country=XX&lg=" + std::string(c.code) +
                              "&ver=1.7.0&d=iPhone3,1&f=6.0&udid=0A:1B:2C:3D:4E:5F&date_r=" + date +
                              "&g_ver=1.2.3beta&ddate=" + date)
            << c.language;
    }
    EXPECT_EQ(fieldOf(sendInfoInterface::trackingRecord(game, 0, 1), "resume"), "1");
}

TEST_F(TrackingSenderTest, AShortGameCodeKeepsTheLastGoodOne) {
    sendInfoInterface::trackingRecord(game, 0, 0);
    EXPECT_EQ(fieldOf(sendInfoInterface::trackingRecord({"AB", "1"}, 0, 0), "game"), "FMHD");
}

TEST_F(TrackingSenderTest, TheServerDeciphersTheRecordFromTheLinksData) {
    Send(0);
    const std::vector<testsupport::HttpRequestRecord> sends = Sends();
    ASSERT_EQ(sends.size(), 1u);
    const std::string& path = sends[0].path;
    ASSERT_NE(path.find("&enc=2"), std::string::npos) << path;
    const size_t start = path.find("?data=") + 6;
    const std::string data = path.substr(start, path.find("&enc=2") - start);
    EXPECT_EQ(data.find('+'), std::string::npos); // percent-encoded
    const std::string record = testsupport::decipherTrackingData(data);
    EXPECT_EQ(fieldOf(record, "ver"), "1.7.0");
    EXPECT_EQ(fieldOf(record, "date_r"), DateOf(kFirstDay));
    EXPECT_EQ(record, sendInfoInterface::trackingRecord(game, 0, 0));
    EXPECT_EQ(sends[0].body, "&data=");
    EXPECT_EQ(Read("dateI"), DateOf(kFirstDay));
}

TEST_F(TrackingSenderTest, FailedSendsAreRememberedAndReportedWithTheNextOne) {
    server().Route("POST", std::string(kRedirect) + "*", HttpReply::With(500, "down"));
    Send(1);
    const std::string failure = DateOf(kFirstDay) + "F#";
    EXPECT_EQ(Read("dateS"), failure);

    wallClock = kLaterDay;
    server().Route("POST", std::string(kRedirect) + "*", HttpReply::With(200, "ok"));
    Send(0);
    EXPECT_EQ(Sends().back().body, "&data=" + failure);
    EXPECT_TRUE(std::ifstream(dir.file("dateS")).good());
    EXPECT_EQ(Read("dateS"), "");
    EXPECT_EQ(Read("dateI"), DateOf(kFirstDay)); // written once
}

TEST_F(TrackingSenderTest, AnUnreachableOrUnsetServerRecordsTheSendByItsKind) {
    setenv("FABLEMOOR_PROMOTION_ADDRESS", "https://127.0.0.1:1", 1);
    Send(0);
    unsetenv("FABLEMOOR_PROMOTION_ADDRESS");
    wallClock = kLaterDay;
    Send(1);
    EXPECT_EQ(Read("dateS"), DateOf(kFirstDay) + "#" + DateOf(kLaterDay) + "F#");
}

TEST_F(TrackingSenderTest, ALongListOfFailuresStopsGrowing) {
    unsetenv("FABLEMOOR_PROMOTION_ADDRESS");
    const std::string full(sendInfoInterface::kMaxFailedSendsText + 1, '#');
    std::ofstream(dir.file("dateS")) << full;
    Send(0);
    EXPECT_EQ(Read("dateS"), full);
}

TEST_F(TrackingSenderTest, TheAccountLookupWritesTheProfileOfThreeFieldsOnly) {
    struct Case {
        std::string reply;
        bool written;
    } cases[] = {{"bob pw 1", true}, {"bob pw", false}, {"bob  pw 1", false}};
    for (const Case& c : cases) {
        std::remove(dir.file("profile.sav").c_str());
        platform::resetKeychain();
        server().Route("GET", "/scripts/autologin.php*", HttpReply::With(200, c.reply));
        testsupport::LogCapture log;
        Send(0);
        // The process's end would stop a lookup still waiting: it ends first.
        char read[16], unused[16];
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            return twlive::LoadProfile(read, sizeof read, unused, sizeof unused) == 1 ||
                   log.contains(twf::kStandardOutput, "The account lookup's answer is no log-in\n");
        }));
        sendInfoInterface::endAll();
        char name[16], password[16];
        ASSERT_EQ(twlive::LoadProfile(name, sizeof name, password, sizeof password), c.written ? 1 : 0)
            << c.reply;
        if (!c.written) continue;
        EXPECT_STREQ(name, "bob");
        EXPECT_STREQ(password, "pw");
        EXPECT_EQ(Read("profile.sav").find("pw"), std::string::npos); // in the keychain only
    }
    EXPECT_EQ(RequestTo("/scripts/autologin.php").path,
              "/scripts/autologin.php?udid=0A%3A1B%3A2C%3A3D%3A4E%3A5F&TGI=77");
}

} // namespace
} // namespace portaltest
