#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include "ServicesFixture.h"

#include <cstdlib>
#include <sstream>

namespace {

using testsupport::FieldOf;
using testsupport::HttpReply;
using testsupport::PlayerServicesServer;
using testsupport::SplitRecord;

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The configuration script on a trusted HTTPS server, found through the host setting, and the
// bundle's "oconf.bar" naming game 7.
class ServerConfigTest : public ServicesTest {
protected:
    ServerConfigTest() : services_(trusted_.server()) {
        setenv(TWXPlayerSereverConfig::kHostSetting, trusted_.server().Address().c_str(), 1);
        DataDirectoryPrefix = dir_.path() + "/";
        std::ofstream(dir_.file(TWXPlayerSereverConfig::kBundleFile)) << "GameVer: 1.2.3\r\nTGI: 7\r\n";
    }
    ~ServerConfigTest() override {
        trusted_.server().ReleaseStalls();
        unsetenv(TWXPlayerSereverConfig::kHostSetting);
        DataDirectoryPrefix.clear();
    }

    // Sends the request and pumps until it has ended.
    void Request(TWXPlayerSereverConfig& config) {
        config.SetObserver(&observer_);
        int result = 9;
        ASSERT_TRUE(config.GetWebConfig(result));
        ASSERT_EQ(result, 0);
        ASSERT_TRUE(PumpUntil([&] { config.Update(); }, [&] { return !config.IsBusy(); }));
    }

    // Sends the request to a server that never answers and lets it time out.
    void TimeOut(TWXPlayerSereverConfig& config) {
        HttpReply stalled = HttpReply::With(200, "f|1|r|s|");
        stalled.stallAfter = 0;
        services_.Answer(1, stalled);
        config.SetObserver(&observer_);
        int result = 9;
        ASSERT_TRUE(config.GetWebConfig(result));
        ASSERT_TRUE(PumpUntil([&] { config.Update(); }, [&] { return trusted_.server().WaitForStall(1); }));
        clock_.advance(TWXPlayerWebComponent::kTimeoutMs);
        config.Update();
    }

    testsupport::TrustedLoopbackServer trusted_;
    PlayerServicesServer services_;
    RecordingObserver observer_;
};

TEST_F(ServerConfigTest, ACompleteReplyConfiguresAndIsCachedAfterTheHead) {
    services_.Answer(1,
                     "f|1|r|s|XplayerURL|https://p.example/x.php|configured|1|type|2|XPPHPVerNo|9|empty||");
    TWXPlayerSereverConfig config("1.2.3", 0);
    EXPECT_EQ(config.GetGameId(), 7);
    Request(config);
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"success 1 "});
    ASSERT_EQ(services_.Records().size(), 1u);
    EXPECT_EQ(services_.Records()[0], "f|1|i|7|v|1.2.3|");
    EXPECT_EQ(trusted_.server().Requests()[0].path.find("&v="), std::string::npos);
    EXPECT_TRUE(TWXPlayerSereverConfig::IsConfigured());
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("XPPHPVerNo"), "9");
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("configured"), "");

    std::istringstream lines(readFile(dir_.file(TWXPlayerSereverConfig::kCacheFile)));
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);)
        read.push_back(line);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0], "GameVer: 1.2.3\r");
    EXPECT_EQ(read[1], "TGI: 7\r");
    EXPECT_EQ(read[2].rfind("Date: ", 0), 0u);
    EXPECT_EQ(read[3], "type: 2\r");
    EXPECT_EQ(read[4], "XplayerURL: https://p.example/x.php\r");
    EXPECT_EQ(read[5], "XPPHPVerNo: 9\r");

    int result = 0;
    EXPECT_TRUE(config.GetWebConfig(result));
    EXPECT_EQ(result, 1);
}

TEST_F(ServerConfigTest, AReplyWithoutTheTypeFailsWithForty) {
    services_.Answer(1, "f|1|r|s|XplayerURL|u|XPPHPVerNo|9|");
    TWXPlayerSereverConfig config("1.2.3", 7);
    Request(config);
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 1 40"});
    EXPECT_FALSE(TWXPlayerSereverConfig::IsConfigured());
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("XplayerURL"), "u");
}

TEST_F(ServerConfigTest, AnErrorOfCode101StoresItsPairs) {
    services_.Answer(1, "f|1|r|e|101|XplayerURL|u|configured|yes|");
    TWXPlayerSereverConfig config("1.2.3", 7);
    Request(config);
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"failure 1 101"});
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("configured"), "yes");
}

TEST_F(ServerConfigTest, OnlyWellFormedGameVersionsAreSent) {
    struct Case {
        const char* version;
        int result;
    };
    for (const Case& c : {Case{"1.2.3", 0}, Case{"10.20.30b", 0}, Case{"1.2", -2}, Case{"1.2.345", -2},
                          Case{"", -2}, Case{"1.2.3bc", -2}, Case{"a.2.3", -2}}) {
        TWXPlayerSereverConfig config(c.version, 7);
        int result = 9;
        config.GetWebConfig(result);
        EXPECT_EQ(result, c.result) << c.version;
        config.Cancel();
    }
    TWXPlayerSereverConfig noGame("1.2.3", 0);
    DataDirectoryPrefix = dir_.path() + "/missing/";
    TWXPlayerSereverConfig defaulted("1.2.3", 0);
    EXPECT_EQ(defaulted.GetGameId(), TWXPlayerSereverConfig::kDefaultGameId);
}

TEST_F(ServerConfigTest, ATimeOutWithACompleteCacheIsASuccessWithoutPayload) {
    std::ofstream(dir_.file(TWXPlayerSereverConfig::kCacheFile))
        << "GameVer: 1.2.3\r\nTGI: 7\r\nDate: 1-2\r\ntype: 1\r\nXplayerURL: https://c/x\r\nXPPHPVerNo: 5\r\n";
    TWXPlayerSereverConfig config("1.2.3", 7);
    TimeOut(config);
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"success 1 "});
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("XPPHPVerNo"), "5");
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("GameVer"), "1.2.3");
    EXPECT_EQ(TWXPlayerSereverConfig::GetConfigValue("TGI"), "");
    int result = 9;
    EXPECT_TRUE(config.GetWebConfig(result));
    EXPECT_EQ(result, 1);
}

TEST_F(ServerConfigTest, ATimeOutWithoutACacheIsReported) {
    TWXPlayerSereverConfig config("1.2.3", 7);
    TimeOut(config);
    EXPECT_EQ(observer_.calls, std::vector<std::string>{"timeout 1"});
}

TEST(ServerConfigLinesTest, LinesStopAtTheFirstEmptyOne) {
    std::vector<std::string> read;
    TWXPlayerSereverConfig::ReadConfigLines(
        "  a:  1\r\nb:2\n\nc:3\n",
        [&](const std::string& k, const std::string& v) { read.push_back(k + "=" + v); });
    EXPECT_EQ(read, (std::vector<std::string>{"a=1", "b=2"}));
    read.clear();
    TWXPlayerSereverConfig::ReadConfigLines(
        "\r\ntype: 1\r\n", [&](const std::string& k, const std::string& v) { read.push_back(k); });
    EXPECT_TRUE(read.empty());
}

} // namespace
