/*
 * Runs the community network from configuration to log-in, avatar, trophies and friends against
 * loopback servers, and checks its text, friend list and Base64 helpers directly. A request goes
 * from the facade through the wrapper to the adapter, and the answer, a record of fields parted by
 * '|', comes back while the facade is updated. The configuration must be there before a log-in,
 * and the log-in before the avatar, friend and award requests. Adapter, configuration and path
 * settings are shared by the whole process, so the fixture sets them up and clears them around
 * each test.
 */
#include "SocialFixture.h"

#include "TWXPlayer/FakeClock.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/SockUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"
#include "online/tw_social_lib/src/TWLive/TWLiveBase64.h"
#include "online/tw_social_lib/src/TWLive/TWLiveFriendList.h"
#include "online/tw_social_lib/src/TWLive/TWLiveTWSocialLib.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "support/LogCapture.h"
#include "support/PlayerServicesServer.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using socialtest::SocialTest;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using testsupport::PlayerServicesServer;

// The answer to function 15, the log-in. Its u field is the user number that later requests carry,
// as in "u|123" of the trophy award.
constexpr char kLoginReply[] = "f|15|r|s|u|123|t|7|n|P|";
constexpr int64_t kStart = 1700000000000;

// The adapter is a singleton that TearDown releases, so a reference taken from here must not be
// kept beyond the test.
TWLiveTWSocialLib& Adapter() {
    return *socialLib::CSingleton<TWLiveTWSocialLib>::getInstance();
}

// The community scripts: the configuration and the log-in over TLS on one loopback server, the
// plain-HTTP functions on another. The bundle's "oconf.bar" names game 7 and version 2.1.3 on its
// second line, in CRLF.
class CommunityTest : public SocialTest {
protected:
    // The initialisers depend on the order in which the members are declared: trusted_ must exist
    // before secure_ and plain_ before plainScripts_, because each script server is set up on the
    // loopback server handed to it.
    CommunityTest()
        : plain_(LoopbackHttpServer::Scheme::HTTP), secure_(trusted_.server()), plainScripts_(plain_) {}

    void SetUp() override {
        SocialTest::SetUp();
        // Clearing comes first, so that nothing left in the process by an earlier test can pass
        // for this test's configuration.
        SockUtility::Clear();
        PlayerUtility::SetDocumentsDirectory(sandbox_.file("Documents"));
        TWXPlayerSereverConfig::ClearConfiguration();
        // The configuration request goes to the host named in this variable, which leads it to the
        // TLS server of this test.
        setenv(TWXPlayerSereverConfig::kHostSetting, trusted_.server().Address().c_str(), 1);
        sandbox_.write("bundle/oconf.bar", "TGI: 7\r\nGameVer: 2.1.3\r\n");
        // The game points the player client at its bundle at start.
        DataDirectoryPrefix = sandbox_.file("bundle") + "/";
        twlive::SetPathPrefixes(sandbox_.file("bundle") + "/", sandbox_.file("Documents") + "/");
    }
    // These settings outlive the fixture object. Each is put back, or the next test would start
    // with this one's adapter, configuration and sandbox paths.
    void TearDown() override {
        SocialTest::TearDown();
        socialLib::CSingleton<TWLiveTWSocialLib>::releaseInstance();
        TWXPlayerSereverConfig::ClearConfiguration();
        unsetenv(TWXPlayerSereverConfig::kHostSetting);
        DataDirectoryPrefix.clear();
        twlive::SetPathPrefixes("", "");
        PlayerUtility::SetDocumentsDirectory("");
        SockUtility::Clear();
    }

    // The facade's clock, in milliseconds, held by the test.
    void HoldTheClock() {
        // The clock is given as seconds and microseconds: 1700000000999 ms becomes 1700000000 s
        // and 999000 us. now_ is read at each call, so adding to it moves the facade's time at
        // once.
        ClientSNSInterface::setWallClock([this] {
            return ClientSNSInterface::WallTime{now_ / 1000, (now_ % 1000) * 1000};
        });
    }
    // A configuration loaded from the cache, naming the scripts at the address.
    void ConfigureOver(const std::string& url) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the configuration reads it. Its GameVer and TGI are the version and game the
        // object below is made with.
        std::ofstream(sandbox_.file("Documents/serverConfig.sav"))
            << "GameVer: 2.1.3\r\nTGI: 7\r\nDate: 126-1\r\ntype: 1\r\nXplayerURL: " << url
            << "\r\nXPPHPVerNo: 4\r\n";
        // The object is gone when the helper returns, but what it loaded is shared, and the
        // adapter finds it there.
        TWXPlayerSereverConfig config("2.1.3", 7);
        ASSERT_TRUE(config.loadConfigFromLocal());
    }
    // Configured over plain HTTP and logged in as P (user 123): the log-in's answer handed over as
    // the component reads one, since a password never goes over plain HTTP.
    ClientSNSInterface& LoggedInOverPlainHttp() {
        ConfigureOver("http://" + plain_.Address() + "/p.php");
        ClientSNSInterface& facade = FacadeWith({"TWLive"});
        // The name and password must be set and login() called before the answer is handed over,
        // so that the adapter has a log-in under way for it.
        Adapter().setUserName("P");
        Adapter().setPassword("pw");
        Adapter().login();
        const std::string reply = kLoginReply;
        Adapter().getTWXPlayerLogin()->ParseReply(reply.data(), static_cast<int>(reply.size()));
        return facade;
    }
    // Each turn updates the facade, then runs the work queued for the main thread, and then asks
    // the predicate, which so sees the outcome of both. Neither clock_ nor now_ moves here; a test
    // that wants a time-out advances them itself.
    template <class Predicate> bool Pump(Predicate done) {
        return testsupport::WaitUntil([&] {
            Facade().update();
            RunMainThread();
            return done();
        });
    }
    // There must be a current request. A test that waits for one to appear checks the facade's
    // pointer first.
    SNSRequestState& Current() { return *Facade().getCurrentRequest(); }

    // The web components' time-outs run on this clock, while the avatar's deadline runs on the
    // facade's clock held in now_.
    FakeClock clock_;
    testsupport::TrustedLoopbackServer trusted_;
    LoopbackHttpServer plain_;
    PlayerServicesServer secure_;
    PlayerServicesServer plainScripts_;
    int64_t now_ = kStart;
};

TEST_F(CommunityTest, TheWebConfigurationAnswerInitialisesTheCommunity) {
    secure_.Answer(1, "f|1|r|s|XplayerURL|https://" + trusted_.server().Address() +
                          "/p.php|type|2|XPPHPVerNo|9|");
    ClientSNSInterface& facade = FacadeWith({"TWLive"});
    // Making the facade is not enough: the network counts as initialised once the web answer has
    // been read during an update.
    EXPECT_FALSE(facade.isSNSInitialized(CLIENT_SNS_TWLIVE));
    ASSERT_TRUE(Pump([&] { return facade.isSNSInitialized(CLIENT_SNS_TWLIVE); }));
    ASSERT_EQ(secure_.Records().size(), 1u);
    // The question carries the game number and the version read from "oconf.bar".
    EXPECT_EQ(secure_.Records()[0], "f|1|i|7|v|2.1.3|");
    EXPECT_TRUE(Adapter().isServerConfiged());
}

TEST_F(CommunityTest, ALoadedConfigurationStillInitialisesTheCommunity) {
    ConfigureOver("https://" + trusted_.server().Address() + "/p.php");
    ClientSNSInterface& facade = FacadeWith({"TWLive"});
    EXPECT_TRUE(facade.isSNSInitialized(CLIENT_SNS_TWLIVE));
    EXPECT_TRUE(Adapter().isServerConfiged());
    // The cached configuration is enough, so no question goes to the web.
    EXPECT_TRUE(secure_.Records().empty());
    // The error about a missing user, in place of the one about a missing configuration, shows
    // that the request got past the configuration check.
    facade.getUid(CLIENT_SNS_TWLIVE);
    ASSERT_TRUE(UpdateUntilFinished());
    EXPECT_EQ(Current().m_stringResult, "TWLiveSNSWrapper ERROR: No user is currently logged in!\n");
}

TEST_F(CommunityTest, ErrorFortyNineFailsTheLogInWithItsText) {
    ConfigureOver("https://" + trusted_.server().Address() + "/p.php");
    secure_.Answer(15, "f|15|r|e|49|");
    ClientSNSInterface& facade = FacadeWith({"TWLive"});
    // The capture starts before the password is set, so whatever the log-in writes is searched for
    // it.
    testsupport::LogCapture log;
    Adapter().setUserName("P");
    Adapter().setPassword("Secret-pass-9");
    facade.login(CLIENT_SNS_TWLIVE, false);
    ASSERT_TRUE(Pump([&] { return Current().isFinished(); }));
    EXPECT_EQ(Current().m_stringResult, "TWLiveTWSocialLib:ERROR: Invalid username or password.");
    EXPECT_EQ(Adapter().getErrorID(), 49);
    // The password does reach the server, in field p over TLS; it is the log that must not show
    // it.
    EXPECT_EQ(testsupport::FieldOf(testsupport::SplitRecord(secure_.Records().back()), "p"), "Secret-pass-9");
    // Without a captured line the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines().empty());
    for (const testsupport::LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.find("Secret-pass-9"), std::string::npos) << line.text;
}

TEST_F(CommunityTest, ATimeOutBeforeConfigurationPostsAnInitError) {
    HttpReply stalled = HttpReply::With(200, "f|1|r|s|");
    stalled.stallAfter = 0;
    secure_.Answer(1, stalled);
    ClientSNSInterface& facade = FacadeWith({"TWLive"});
    // The server must be holding the answer before the clock moves, so that the time-out hits a
    // request under way and not one still to be sent.
    ASSERT_TRUE(Pump([&] { return trusted_.server().WaitForStall(1); }));
    clock_.advance(TWXPlayerWebComponent::kTimeoutMs);
    // No test code asked for this request. The failure puts it into the facade by itself, so the
    // pointer is waited for before Current() is used.
    ASSERT_TRUE(Pump([&] { return facade.getCurrentRequest() != nullptr; }));
    EXPECT_EQ(Current().m_sns, CLIENT_SNS_TWLIVE);
    EXPECT_EQ(Current().m_requestType, SNS_REQUEST_TYPE_INIT_ERROR);
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "TWLiveTWSocialLib:ERROR: ServerConfig failed! Because: Timeout.");
    EXPECT_FALSE(facade.isSNSInitialized(CLIENT_SNS_TWLIVE));
    // The held answer is let go after the checks, when it can no longer turn the failure into a
    // success.
    trusted_.server().ReleaseStalls();
}

TEST_F(CommunityTest, AnAvatarUnansweredForFifteenSecondsTimesOut) {
    HoldTheClock();
    ClientSNSInterface& facade = LoggedInOverPlainHttp();
    ASSERT_TRUE(Adapter().isLoggedIn());
    HttpReply stalled = HttpReply::With(200, "f|70|r|s|");
    stalled.stallAfter = 0;
    plainScripts_.Answer(70, stalled);
    facade.getAvatar(CLIENT_SNS_TWLIVE);
    ASSERT_TRUE(Pump([&] { return plain_.WaitForStall(1); }));
    // One millisecond before the limit the request still runs, and the next millisecond ends it,
    // so the limit itself counts as too late.
    now_ += TWLiveTWSocialLib::kAvatarTimeoutMs - 1;
    facade.update();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_RUNNING);
    now_ += 1;
    facade.update();
    EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_ERROR);
    EXPECT_EQ(Current().m_stringResult, "TWLiveTWSocialLib:ERROR: Avatar request timed out.");
    // A deadline of 0 means that no avatar is awaited. It must be cleared with the failure, or a
    // later update would time out again.
    EXPECT_EQ(Adapter().avatarDeadline(), 0);
    plain_.ReleaseStalls();
}

TEST_F(CommunityTest, ATrophyWithTheHiddenNameReachesBothControllersAndSendsNoAward) {
    LoggedInOverPlainHttp();
    // The script is ready before the first trophy, so an award sent under the hidden name would be
    // recorded and counted below.
    plainScripts_.Answer(85, "f|85|r|s|");
    Adapter().setUserName("...");
    {
        testsupport::LogCapture log;
        Adapter().notifyTrophy(4);
        const std::vector<std::string> texts = log.textsOf(twf::kStandardOutput);
        // One closing line is expected from each of the two controllers. rfind with position 0
        // matches the start of the text, so the rest of the line may differ.
        EXPECT_EQ(
            std::count_if(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.rfind("[NotifyTrophy] end!", 0) == 0; }),
            2);
    }
    // The trophy is stored under kNoAccount. One flag in the whole table is set, at the trophy's
    // own index 4.
    const std::optional<std::vector<uint8_t>> flags = twlive::LoadTrophyData(twlive::kNoAccount);
    ASSERT_TRUE(flags);
    EXPECT_EQ(std::count(flags->begin(), flags->end(), 1), 1);
    EXPECT_EQ((*flags)[4], 1);
    Adapter().setUserName("P");
    Adapter().notifyTrophy(5); // with a name the award goes
    // One award in all, and the last record names trophy 5, so trophy 4 sent none.
    ASSERT_TRUE(Pump([&] { return plainScripts_.CountOf(85) == 1; }));
    EXPECT_EQ(plainScripts_.Records().back(), "f|85|i|7|u|123|t|5|");
}

TEST_F(CommunityTest, FriendsAreFilteredByTheRequestsModeAndTheirNamesPacked) {
    struct Case {
        int mode;
        std::vector<std::string> kept;
    };
    ClientSNSInterface& facade = LoggedInOverPlainHttp();
    // Entries are parted by '|' and their parts by '^'. In A's entry part 2 is the name, 3 the
    // country, 7 the game, 9 the language and 11 the image time; empty parts keep their place.
    plainScripts_.Answer(61, "f|61|r|s|x|3|y|1^A^NO^0,0,0^0^1^g1^0^en^^t1^0|2^B^SE^0,0,0^0^2^^0^sv^^^0|"
                             "3^C^FR^0,0,0^0^0^^0^fr^^^0|");
    // Mode 0 keeps B alone, mode 1 keeps everyone but B, and mode 2 keeps all three, in the order
    // of the answer.
    for (const Case& c : {Case{0, {"B"}}, Case{1, {"A", "C"}}, Case{2, {"A", "B", "C"}}}) {
        auto* request =
            new SNSRequestState(CLIENT_SNS_TWLIVE, &SNSWrapperBase::getFriends, SNS_REQUEST_TYPE_FRIENDS,
                                SNS_REQUEST_DATA_TYPE_STRING_LIST, SNS_REQUEST_STATE_PENDING);
        // The parameters are read by position: the count first, then the mode, then the list of
        // names.
        request->writeParamCount(2);
        request->writeIntParam(c.mode);
        request->writeStringListParam({"B"});
        facade.addRequestByPriority(request);
        ASSERT_TRUE(Pump([&] { return Current().isFinished(); })) << c.mode;
        EXPECT_EQ(Current().m_state, SNS_REQUEST_STATE_DONE) << Current().m_stringResult;
        EXPECT_EQ(Current().m_stringListResult, c.kept) << c.mode;
        // The finished request has to go before the next case, or Current() would still be the old
        // one and the wait would end at once.
        facade.removeCurrentRequest();
    }
    EXPECT_EQ(Adapter().friendList().count, 3);
    // Each name takes two bytes of length and one letter: 3 * (2 + 1) = 9.
    EXPECT_EQ(Adapter().friendList().packedLength, 9);

    auto* status = new SNSRequestState(CLIENT_SNS_TWLIVE, &SNSWrapperBase::getFriendsWithStatus,
                                       SNS_REQUEST_TYPE_FRIENDS_WITH_STATUS, SNS_REQUEST_DATA_TYPE_USER_DATA,
                                       SNS_REQUEST_STATE_PENDING);
    facade.addRequestByPriority(status);
    ASSERT_TRUE(Pump([&] { return Current().isFinished(); }));
    ASSERT_EQ(Current().m_userDataResult.count("A"), 1u);
    EXPECT_EQ(Current().m_userDataResult.at("A").m_fields,
              (SNSUserData::Fields{{"state", "1"},
                                   {"userNumber", "1"},
                                   {"currentGame", "g1"},
                                   {"country", "NO"},
                                   {"name", "A"},
                                   {"language", "en"},
                                   {"imageChangeTimeStr", "t1"}}));
}

TEST_F(CommunityTest, TheGameVersionIsTheLastGameVerBeforeTheFirstEmptyLine) {
    struct Case {
        const char* text;
        std::string version;
    };
    const std::string longValue(1000, '1');
    // Spaces before the value are dropped and those after it kept, a CR at the line's end is not
    // part of it, and a later GameVer replaces an earlier one. Lines after an empty line do not
    // count, and without a version the answer is "1.0.0".
    for (const Case& c :
         {Case{"TGI: 7\nGameVer: 2.1.3\n", "2.1.3"}, Case{"TGI: 7\r\nGameVer: 2.1.3\r\n", "2.1.3"},
          Case{"GameVer:   1.2.3  \n", "1.2.3  "}, Case{"GameVer: 1.1.1\nGameVer: 3.0.0\n", "3.0.0"},
          Case{"TGI: 7\n\nGameVer: 2.1.3\n", "1.0.0"}, Case{"", "1.0.0"}, Case{"no colon here\n", "1.0.0"}}) {
        EXPECT_EQ(TWLiveTWSocialLib::gameVersionOf(c.text), c.version) << c.text;
    }
    // A value is cut to 255 characters. A key of 1000 characters is no GameVer, so its value is
    // ignored and the default stands.
    EXPECT_EQ(TWLiveTWSocialLib::gameVersionOf("GameVer: " + longValue + "\n"), longValue.substr(0, 255));
    EXPECT_EQ(TWLiveTWSocialLib::gameVersionOf(std::string(1000, 'k') + ": 9.9.9\n"), "1.0.0");
    sandbox_.write("bundle/oconf.bar", "TGI: 7\r\nGameVer: 2.1.3\r\n");
    EXPECT_EQ(TWLiveTWSocialLib::loadGameVersion(), "2.1.3");
    // A missing file gives the same default as a text without a version.
    std::remove(sandbox_.file("bundle/oconf.bar").c_str());
    EXPECT_EQ(TWLiveTWSocialLib::loadGameVersion(), "1.0.0");
}

// The text for 49 is the one a failed log-in puts behind the adapter's error prefix. An id without
// a text of its own gets a sentence that ends in the id.
TEST_F(CommunityTest, ErrorTextsByTheirIds) {
    EXPECT_EQ(TWLiveTWSocialLib::getErrorString(49), "Invalid username or password.");
    EXPECT_EQ(TWLiveTWSocialLib::getErrorString(-2), "Connection failed.");
    EXPECT_EQ(TWLiveTWSocialLib::getErrorString(16464), "Same account login.");
    EXPECT_EQ(TWLiveTWSocialLib::getErrorString(12345),
              "No error string avaliable, lookup by error code: 12345");
}

TEST(CommunityFriendListTest, TwentyFiveFriendsPackTwentyAndLengthsGoHighByteFirst) {
    _TWLIVETWSOCIALLIB_FRIEND_LIST list;
    // Reset fixes the number of places: 25 names go in and the next one gets null.
    list.Reset(25);
    size_t expected = 0;
    for (int index = 0; index < 25; ++index) {
        const std::string name = "friend" + std::to_string(index);
        ASSERT_NE(list.SetFriendName(name.c_str()), nullptr);
        // Packing stops at 20 names, though count stays 25. Ten names of 7 and ten of 8 letters,
        // each with 2 bytes of length, make 40 + 150 = 190 bytes.
        if (index < 20) expected += 2 + name.size();
    }
    EXPECT_EQ(list.SetFriendName("one too many"), nullptr);
    list.PackFriendList();
    EXPECT_EQ(list.count, 25);
    EXPECT_EQ(list.packedLength, static_cast<int32_t>(expected));
    EXPECT_EQ(list.packed[0], 0);
    EXPECT_EQ(list.packed[1], 7); // "friend0"

    list.Reset(1);
    // 300 is 1 * 256 + 44, so the length bytes are 1 and 44 and the name starts at the third byte.
    // The long name is packed whole: 2 + 300 = 302.
    list.SetFriendName(std::string(300, 'n').c_str());
    list.PackFriendList();
    ASSERT_EQ(list.packedLength, 302);
    EXPECT_EQ(list.packed[0], 1);
    EXPECT_EQ(list.packed[1], 44);
    EXPECT_EQ(list.packed[2], 'n');

    // An empty list has no buffer at all, so packed may be read only when packedLength is above 0.
    list.Reset(0);
    list.PackFriendList();
    EXPECT_EQ(list.packed, nullptr);
    EXPECT_EQ(list.packedLength, 0);
}

TEST(CommunityBase64Test, DecodesStandardTextAndRefusesWhatIsNot) {
    struct Case {
        const char* text;
        std::optional<std::vector<unsigned char>> bytes;
    };
    using Bytes = std::vector<unsigned char>;
    // Padding may be missing: "AQ" holds 12 bits, enough for one byte, and "AQI" 18 bits for two.
    // Reading ends at the first '=', so the D in "AQ=D" is ignored. A single character left over
    // holds 6 bits, too few for a byte, and is refused, as are characters outside the alphabet,
    // line breaks included. Empty text is valid and gives no bytes.
    for (const Case& c :
         {Case{"AQID", Bytes{1, 2, 3}}, Case{"AQ", Bytes{1}}, Case{"AQI", Bytes{1, 2}},
          Case{"AQ==", Bytes{1}}, Case{"AQ=D", Bytes{1}}, Case{"", Bytes{}}, Case{"+/8=", Bytes{0xFB, 0xFF}},
          Case{"A", std::nullopt}, Case{"AQIDB", std::nullopt}, Case{"AQ*D", std::nullopt},
          Case{"AQ\nD", std::nullopt}}) {
        EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
    }
    // The leading character has to be cut off first. Left in, "xAQID" would have five characters
    // and be refused like "AQIDB".
    const std::string avatar = std::string("x") + "AQID";
    EXPECT_EQ(decodeBase64(avatar.substr(1)), (Bytes{1, 2, 3}));
}

} // namespace
