#include "online/twlive/TWLiveManager/PlayerConfig.h"
#include "online/twlive/TWLiveManager/ReplyCollector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayerConfigTest, LinesEndAtLfWithoutTheirCrAndAnEmptyLineEndsTheReading) {
    std::string error;
    const auto config = twlive::readPlayerConfig(
        "TGI:77\r\nXPlayerURL: http://players.test/xp/p.php\r\nXPPHPVerNo:  1.0:b\r\n\r\nTGI: 5\r\n", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->gameId, 77);
    EXPECT_EQ(config->url, "http://players.test/xp/p.php");
    EXPECT_EQ(config->host, "players.test");
    EXPECT_EQ(config->hostName, "players.test");
    EXPECT_EQ(config->path, "/xp/p.php");
    EXPECT_EQ(config->port, 80);
    EXPECT_EQ(config->version, "1.0:b");
}

TEST(PlayerConfigTest, CrLineEndsAloneGiveTheFirstLineAndAPortIsTaken) {
    std::string error;
    auto config = twlive::readPlayerConfig("TGI: 3\rXPPHPVerNo: 2\r", error);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->gameId, 3);
    EXPECT_EQ(config->version, "");
    config = twlive::readPlayerConfig("XPlayerURL: http://127.0.0.1:8080/p\n", error);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->host, "127.0.0.1:8080");
    EXPECT_EQ(config->hostName, "127.0.0.1");
    EXPECT_EQ(config->port, 8080);
}

TEST(PlayerConfigTest, DamagedFilesAreRefusedWithAReason) {
    const std::string cases[] = {
        "XPlayerURL: " + std::string(10 * 1024, 'h') + "\n",
        std::string(40, 'k') + ": v\n",
        "XPPHPVerNo: " + std::string(27, '1') + "\n",
        "XPlayerURL: players.test/p\n",
        "XPlayerURL: http://players.test:99999/p\n",
        "XPlayerURL: http://players.test:/p\n",
        "XPlayerURL: http://:80/p\n",
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(twlive::readPlayerConfig(text, error)) << text.substr(0, 60);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    const auto cut = twlive::readPlayerConfig("TGI: 12\nXPlayerURL: http://pla", error);
    ASSERT_TRUE(cut); // a file cut short reads as far as it goes
    EXPECT_EQ(cut->gameId, 12);
    EXPECT_EQ(cut->host, "pla");
}

TEST(ReplyCollectorTest, CompletesAtTheLengthAndRefusesWhatCannotBeAReply) {
    using Progress = twlive::ReplyCollector::Progress;
    twlive::ReplyCollector reply;
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nX: y\r\n\r\n";
    EXPECT_EQ(reply.add(header.data(), header.size()), Progress::More);
    EXPECT_EQ(reply.add("12345", 5), Progress::More);
    EXPECT_EQ(reply.close(), Progress::Damaged);
    EXPECT_EQ(reply.add("6789abc", 7), Progress::Complete);
    EXPECT_EQ(reply.body(), "123456789abc");

    reply.reset();
    const std::string huge = "HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\n";
    EXPECT_EQ(reply.add(huge.data(), huge.size()), Progress::Damaged);
    reply.reset();
    const std::string endless(twlive::ReplyCollector::kMaxReplyBytes + 1, 'h');
    EXPECT_EQ(reply.add(endless.data(), endless.size()), Progress::Damaged);
    reply.reset();
    EXPECT_EQ(reply.close(), Progress::Damaged);
}

} // namespace
