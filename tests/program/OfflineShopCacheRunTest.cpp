// The shipped game asks the configuration server named by its setting for the item server's file,
// keeps it enciphered in Documents as "cuco" and saves the end of the promotion it serves.
#include "GameRunFixture.h"
#include "SaveBlocks.h"

#include "support/LoopbackHttpServer.h"
#include "support/SaveCipherText.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;
namespace pt = boost::posix_time;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

constexpr uint32_t kOptionsBlock = 4;
// Enough frames for the refresher's first pass to be applied after loading: 16 seconds at the
// real-time pace.
constexpr char kOfflineShopCacheRunFrames[] = "160";

// "YYYY-MM-DD HH:MM:SS", as the item server writes its times.
std::string ServerTime(const pt::ptime& time) {
    return pt::to_iso_extended_string(pt::ptime(time.date(), pt::seconds(time.time_of_day().total_seconds())))
        .replace(10, 1, " ");
}

class OfflineShopCacheRunTest : public GameRunTest {};

TEST_F(OfflineShopCacheRunTest, TheServedFileLandsInTheCacheAndThePromotionEndInTheSave) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    const pt::ptime now = pt::second_clock::local_time();
    const pt::ptime end = now + pt::hours(3);
    const std::string items = "<offline><items><item><item_id>1</item_id><price_value>150</price_value>"
                              "<previous_price_value>200</previous_price_value></item></items><promos>"
                              "<promo><promo_id>9</promo_id><promo_start>" +
                              ServerTime(now - pt::hours(1)) + "</promo_start><expiration>" +
                              ServerTime(end) +
                              "</expiration><rebate>20</rebate><items_list>ALL</items_list></promo></promos>"
                              "</offline>";
    server.Handle("/config/*", [&server](const testsupport::HttpRequestRecord&) {
        return HttpReply::With(200, "{\"offline_items\": \"" + server.Url("/items") + "\"}");
    });
    server.Route("GET", "/items*", HttpReply::With(200, items));

    // A player past the tutorial, whose runs save at their exit.
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()},
        kOfflineShopCacheRunFrames, programtest::kRealTimePace);
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.output.find("Promos refreshed")) << run.output;
    EXPECT_EQ(items, testsupport::DecipherSaveText(readFile(Documents("cuco"))));
    const std::string options =
        block(readFile(Documents(programtest::kSaveFile)), kOptionsBlock, DeviceKey());
    EXPECT_NE(std::string::npos, options.find(pt::to_simple_string(end))) << "the promotion's end is saved";
}

TEST_F(OfflineShopCacheRunTest, WithoutAServerTheGameRunsOnAndWritesNoCache) {
    const GameRun run = RunGame({}, kOfflineShopCacheRunFrames, programtest::kRealTimePace);
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.output.find("Promos refreshed")) << run.output;
    EXPECT_FALSE(fs::exists(Documents("cuco")));
}

} // namespace
