// The offline shop cache over an HTTPS server on 127.0.0.1: the configuration request, the items
// download into "cuco", a failed download that keeps the last good copy, a stop that ends a stalled
// transfer, and what the cache's prices and promotions do to the shop.
#include "game/social/OfflineItemsCache.h"
#include "core/constants/ConstantsTable.h"
#include "core/options/GameOptions.h"
#include "game/economy/Shop.h"
#include "game/social/PromotionsRefresher.h"
#include "support/AppFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/NestedText.h"
#include "support/SaveCipherText.h"
#include "support/TempDir.h"
#include "support/TestApp.h"
#include "support/WebToolsFixture.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace pt = boost::posix_time;
using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// Item 4 has a previous price and item 5 has none. The tests find just the pair {4, 80} in this
// file: an item without a previous price yields no new price.
constexpr char kItems[] = "<offline><items>"
                          "<item><item_id>4</item_id><price_value>80</price_value>"
                          "<previous_price_value>100</previous_price_value></item>"
                          "<item><item_id>5</item_id><price_value>7</price_value></item>"
                          "</items><promos/></offline>";
// Well formed and with another price for item 4, so if one of the failing answers were taken, 60
// would turn up in place of 80.
constexpr char kOtherItems[] = "<offline><items>"
                               "<item><item_id>4</item_id><price_value>60</price_value>"
                               "<previous_price_value>80</previous_price_value></item>"
                               "</items></offline>";

// Reads the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays both servers on one loopback address: the configuration answers with the address of the
// items, and the items come from whatever reply a test has set. Each test has its own documents
// directory and so begins without a cache.
class OfflineItemsCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        twf::Fs::get()->setDocumentsPath(documents_.documents().c_str());
        ConstantsTable::GetInstance().Load();
        // Keeps each request for the tests, which read the list once the refresh that filled it
        // has returned.
        server_.Handle("/config/*", [this](const HttpRequestRecord& request) {
            configRequests_.push_back(request);
            return HttpReply::With(200, "{\"offline_items\": \"" + server_.Url("/items") + "\"}");
        });
        ServeItems(HttpReply::With(200, kItems));
    }
    void TearDown() override { ConstantsTable::GetInstance().Clear(); }

    void ServeItems(const HttpReply& reply) { server_.Route("GET", "/items*", reply); }

    // The order matters: the download uses the address that the configuration request has found.
    // The cache object is dropped at the end, as the result lies on disk, where the static Apply
    // and Exists find it.
    bool Refresh(const std::atomic<bool>* stop = nullptr) {
        OfflineItemsCache cache(stop);
        cache.FetchItemsUrl(server_.Url(""));
        return cache.Download();
    }

    testsupport::AppEnvironment environment_;
    testsupport::TestApp app_;
    testsupport::TempDir documents_;
    testsupport::TrustedLoopbackServer trusted_;
    // A reference into trusted_, which must therefore be declared before it.
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    std::vector<HttpRequestRecord> configRequests_;
};

TEST_F(OfflineItemsCacheTest, TheConfigurationNamesTheItemsFileWhichLandsEncipheredInTheCache) {
    ASSERT_TRUE(Refresh());
    ASSERT_EQ(1u, configRequests_.size());
    EXPECT_EQ("POST", configRequests_[0].method);
    // Constants 480 and 481, the version, "ios".
    const std::string path = configRequests_[0].path;
    EXPECT_EQ(0u, path.find("/config/2401:7:")) << path;
    EXPECT_EQ(path.size() - 4, path.rfind(":ios")) << path;
    bool productQuery = false;
    // The configuration named just "/items", so the query was added by the cache. The server's
    // list also holds the configuration request, so the right one is searched for.
    for (const HttpRequestRecord& request : server_.Requests())
        productQuery = productQuery || request.path == "/items?product=2401&format=xml";
    EXPECT_TRUE(productQuery);
    // The file is compared after deciphering, byte for byte with what the server sent.
    EXPECT_EQ(kItems, testsupport::DecipherSaveText(ReadFile(OfflineItemsCache::GetPath())));
}

// Each failed download, after a good one: the good copy stays.
struct FailedDownload {
    const char* name;
    HttpReply reply;
};

// Test names, not bytes, in the output.
void PrintTo(const FailedDownload& param, std::ostream* out) {
    *out << param.name;
}

// Takes over the base fixture's set-up, so each case starts with the good reply in place and
// brings its bad one as the parameter.
class OfflineItemsCacheFailureTest : public OfflineItemsCacheTest,
                                     public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(OfflineItemsCacheFailureTest, KeepsTheLastGoodCache) {
    ASSERT_TRUE(Refresh());
    const std::string good = ReadFile(OfflineItemsCache::GetPath());
    ServeItems(GetParam().reply);
    EXPECT_FALSE(Refresh());
    EXPECT_EQ(good, ReadFile(OfflineItemsCache::GetPath()));
    // Equal bytes show that the file was not touched; applying it shows that it can still be used
    // and gives the price of 80 from the first download.
    ServerPrices found;
    ASSERT_TRUE(OfflineItemsCache::Apply(pt::microsec_clock::local_time(), found));
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{4, 80}}), found.prices);
}

// The server hangs up without an answer.
HttpReply Closed() {
    HttpReply reply;
    reply.closeAtOnce = true;
    return reply;
}

// Promises 50 bytes more than it sends. The XML that arrives is complete, so the missing length is
// the one sign that the transfer was cut.
HttpReply Cut() {
    HttpReply reply = HttpReply::With(200, kOtherItems);
    reply.declaredLength = int64_t(std::strlen(kOtherItems)) + 50;
    return reply;
}

// The server error carries a good document, so it has to be refused for its status, while the
// unclosed XML comes with status 200 and has to be refused for its content.
INSTANTIATE_TEST_SUITE_P(Answers, OfflineItemsCacheFailureTest,
                         ::testing::Values(FailedDownload{"ServerError", HttpReply::With(500, kOtherItems)},
                                           FailedDownload{"EmptyBody", HttpReply::With(200, "")},
                                           FailedDownload{"NotXml", HttpReply::With(200, "<items><item>")},
                                           FailedDownload{"Closed", Closed()},
                                           FailedDownload{"CutShort", Cut()}),
                         [](const ::testing::TestParamInfo<FailedDownload>& info) {
                             // The test framework needs names of letters, digits and underscores,
                             // which these are.
                             return std::string(info.param.name);
                         });

TEST_F(OfflineItemsCacheTest, AConfigurationServerThatIsDownLeavesTheCacheAsItWas) {
    ASSERT_TRUE(Refresh());
    const std::string good = ReadFile(OfflineItemsCache::GetPath());
    OfflineItemsCache cache;
    // No server is expected on port 1, so the connection fails. The address then stays empty, and
    // the download ends without touching the file.
    cache.FetchItemsUrl("https://127.0.0.1:1");
    EXPECT_EQ("", cache.GetItemsUrl());
    EXPECT_FALSE(cache.Download());
    // Swaps the five letters "https" for "http" and keeps host and port, so the scheme is all that
    // differs from the address that works.
    cache.FetchItemsUrl(server_.Url("").replace(0, 5, "http")); // plain HTTP is refused
    EXPECT_EQ("", cache.GetItemsUrl());
    EXPECT_EQ(good, ReadFile(OfflineItemsCache::GetPath()));
}

TEST_F(OfflineItemsCacheTest, AStopEndsAStalledTransferAndKeepsTheCache) {
    HttpReply stalled = HttpReply::With(200, kOtherItems);
    stalled.stallAfter = 10;
    ServeItems(stalled);
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // Starts as true, so the false expected at the end must have come from the refresh.
    bool replaced = true;
    std::thread pass([&] {
        replaced = Refresh(&stop);
        // Set after the result is stored. The result itself is a plain bool and is read after the
        // join.
        done = true;
    });
    // Waits until the transfer hangs, so the stop meets a running download and not one that has
    // yet to begin.
    ASSERT_TRUE(server_.WaitForStall(20000));
    stop = true;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return done.load(); }, 10)) << "the transfer went on";
    pass.join();
    // Released after the thread has ended, so it was the stop that finished the transfer and not
    // the server.
    server_.ReleaseStalls();
    EXPECT_FALSE(replaced);
    // Nothing had been downloaded before, so keeping the cache means that no file appears, not
    // even a partial one.
    EXPECT_FALSE(OfflineItemsCache::Exists());
}

// A fixed time, so the promotions' windows do not depend on the day the tests run.
const pt::ptime kNow(boost::gregorian::date(2026, 5, 3), pt::hours(10));

// Expects the parse to succeed even for promotions that are dropped: one that does not run or
// cannot be read is left out and does not fail the document.
ServerPrices Parse(const std::string& promos) {
    TiXmlDocument document;
    document.Parse(("<offline><promos>" + promos + "</promos></offline>").c_str());
    ServerPrices found;
    EXPECT_TRUE(OfflineItemsCache::ParsePromotions(document, kNow, found));
    return found;
}

// The id is passed as a whole element, so an empty string leaves the element out altogether.
std::string Promo(const std::string& start, const std::string& end, const std::string& rebate,
                  const std::string& list, const std::string& id = "<promo_id>1</promo_id>") {
    return "<promo>" + id + "<description>d</description><promo_start>" + start +
           "</promo_start><expiration>" + end + "</expiration><rebate>" + rebate + "</rebate><items_list>" +
           list + "</items_list></promo>";
}

// Both ends of the window are exclusive. With the time at 10:00:00, a start or an end at exactly
// that second does not run, while a start at 09:59:59 does.
TEST_F(OfflineItemsCacheTest, OnlyAPromotionWhoseWindowHoldsTheTimeRuns) {
    EXPECT_TRUE(Parse(Promo("2026-05-03 10:00:00", "2026-05-04 10:00:00", "20", "ALL")).promotions.empty())
        << "one that starts now";
    EXPECT_TRUE(Parse(Promo("2026-05-01 10:00:00", "2026-05-03 10:00:00", "20", "ALL")).promotions.empty())
        << "one that ends now";
    // A start that is no date drops the promotion.
    EXPECT_TRUE(Parse(Promo("yesterday", "2026-05-04 10:00:00", "20", "ALL")).promotions.empty());
    EXPECT_TRUE(
        Parse(Promo("2026-05-01 10:00:00", "2026-05-04 10:00:00", "20", "ALL", "")).promotions.empty())
        << "one without a number";

    // Each number in brackets is one item, so "[4][12]" gives 4 and 12, while "ALL" sets the flag
    // instead. The promotions keep the order of the document.
    const ServerPrices found = Parse(Promo("2026-05-03 09:59:59", "2026-05-04 09:59:00", "20", "[4][12]") +
                                     Promo("2026-05-01 00:00:00", "2026-06-01 00:00:00", "15", "ALL"));
    ASSERT_EQ(2u, found.promotions.size());
    EXPECT_FALSE(found.promotions[0].all);
    EXPECT_EQ((std::vector<int32_t>{4, 12}), found.promotions[0].items);
    EXPECT_EQ(20, found.promotions[0].rebate);
    EXPECT_EQ(pt::ptime(boost::gregorian::date(2026, 5, 4), pt::time_duration(9, 59, 0)),
              found.promotions[0].end);
    EXPECT_TRUE(found.promotions[1].all);
}

// Works on a shop in memory, without server or cache. Each item has a server number and a price;
// "C" has the number 0, which counts as none.
class ServerPricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [id, server, price] :
             {std::tuple{"A", 4, 100}, {"B", 12, 200}, {"C", 0, 50}, {"D", 5, 40}}) {
            ShopItem item(id);
            item.SetSoftPrice(price);
            item.SetServerItemId(server);
            shop_.AddItem(item);
        }
    }
    int32_t Price(const char* id) { return shop_.GetItem(id).GetSoftPrice(); }

    Shop shop_;
    GameOptions options_;
};

TEST_F(ServerPricesTest, PricesAndRebatesApplyAndTheLastRunningPromotionSetsTheEnd) {
    ServerPrices found;
    found.prices = {{4, 90}, {5, 0}, {12, -3}};
    const pt::ptime first(boost::gregorian::date(2026, 5, 4), pt::hours(1));
    const pt::ptime last(boost::gregorian::date(2026, 5, 9), pt::hours(1));
    // The fields are the flag for all items, the item numbers, the rebate and the end.
    found.promotions = {{false, {12}, 50, first}, {true, {}, 10, last}};
    EXPECT_TRUE(ApplyServerPrices(found, shop_, options_));
    // 90 less 10 %; 200 less 50 % then 10 % of the regular price; the item without a server number
    // stays; prices of 0 and below are refused.
    EXPECT_EQ(81, Price("A"));
    // The second rebate does not build on the first: 10 % off the regular 200 gives 180, whereas
    // 10 % off the 100 left by the first would give 90. For "A" the server's 90 has become the
    // regular price, hence 81.
    EXPECT_EQ(180, Price("B"));
    EXPECT_EQ(50, Price("C"));
    EXPECT_EQ(36, Price("D"));
    EXPECT_EQ(last, options_.promotionEndTime);
}

TEST_F(ServerPricesTest, ARebateAbove100IsRefusedAndARebateOf0ChangesNoPrice) {
    ServerPrices found;
    const pt::ptime end(boost::gregorian::date(2026, 5, 4), pt::hours(1));
    // A refused rebate changes neither the prices nor the end time, and with nothing else to apply
    // the result is false.
    found.promotions = {{true, {}, 150, end}};
    EXPECT_FALSE(ApplyServerPrices(found, shop_, options_));
    EXPECT_EQ(100, Price("A"));
    EXPECT_TRUE(options_.promotionEndTime.is_not_a_date_time());
    // A rebate of 0 is accepted and so returns true, but the shop does not count it as a running
    // promotion.
    found.promotions = {{true, {}, 0, end}};
    EXPECT_TRUE(ApplyServerPrices(found, shop_, options_));
    EXPECT_EQ(100, Price("A"));
    EXPECT_FALSE(shop_.IsPromotionActive());
}

} // namespace

namespace {

// The refresher over the same server, named by the configuration setting as "host:port".
class PromotionsRefresherTest : public OfflineItemsCacheTest {
protected:
    // The base comes first because the server's address is needed for the setting. The variable
    // belongs to the whole process, so TearDown removes it.
    void SetUp() override {
        OfflineItemsCacheTest::SetUp();
        setenv("FABLEMOOR_CONFIG_ADDRESS", server_.Address().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("FABLEMOOR_CONFIG_ADDRESS");
        OfflineItemsCacheTest::TearDown();
    }
    // The refresher's first pass, run to its end on the refresher's thread.
    static bool RunFirstPass(PromotionsRefresher& refresher) {
        // Stops and joins even if the wait ran out, so the thread does not outlive the test's
        // refresher. Stop has to come before join, or the join would wait on a thread that goes on
        // to its next period.
        if (!refresher.Start(1)) return false;
        const bool passed = testsupport::WaitUntil([&] { return refresher.GetRefreshCount() == 1; });
        refresher.Stop();
        refresher.join();
        return passed;
    }
};

TEST_F(PromotionsRefresherTest, ThePassAtStartLeavesItsFindingsForTheFrameOnce) {
    PromotionsRefresher refresher;
    ASSERT_TRUE(refresher.Start(1));
    // The count shows that the pass has ended, so its findings are ready to be taken.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return refresher.GetRefreshCount() == 1; }));
    ServerPrices found;
    ASSERT_TRUE(refresher.TakeFound(found));
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{4, 80}}), found.prices);
    // Taking the findings empties them, so a frame that asks again does not apply the same prices
    // twice.
    EXPECT_FALSE(refresher.TakeFound(found)) << "taken once";
    refresher.Stop();
    refresher.join();
    EXPECT_EQ(1, refresher.GetRefreshCount()) << "the next pass waits for its period";
}

// Elements nested 300 deep, on the refresher's small stack: an items file so nested is refused before it
// is parsed, and a cache so nested applies nothing; the pass goes on and ends.
const std::string kDeepItems =
    "<offline><items>" + testsupport::nestedText(300, "<item>", "</item>") + "</items></offline>";

TEST_F(PromotionsRefresherTest, AnItemsFileNestedTooDeeplyIsRefusedAndThePassEnds) {
    // Sent with status 200 and correctly closed, so its depth is what gets it refused.
    ServeItems(HttpReply::With(200, kDeepItems));
    testsupport::LogCapture log;
    PromotionsRefresher refresher;
    // The refresher's thread has been joined when this returns, so the log holds all that the pass
    // wrote.
    ASSERT_TRUE(RunFirstPass(refresher));
    EXPECT_TRUE(log.contains(twf::kStandardOutput,
                             "Item server: the items file is no XML document; the cache is kept\n"));
    EXPECT_FALSE(OfflineItemsCache::Exists());
}

TEST_F(PromotionsRefresherTest, ACacheNestedTooDeeplyAppliesNothingAndThePassEnds) {
    unsetenv("FABLEMOOR_CONFIG_ADDRESS"); // no server: the pass reads the cache alone
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // pass begins. It is enciphered as the cache expects, which leaves the nesting as the reason
    // for the failure.
    std::ofstream(OfflineItemsCache::GetPath(), std::ios::binary)
        << testsupport::EncipherSaveText(kDeepItems);
    testsupport::LogCapture log;
    PromotionsRefresher refresher;
    ASSERT_TRUE(RunFirstPass(refresher));
    ServerPrices found;
    // A cache was there to read, so the pass hands over findings, though they are empty. With no
    // cache at all, as in the next test, there is nothing to take.
    ASSERT_TRUE(refresher.TakeFound(found));
    EXPECT_TRUE(found.prices.empty());
    EXPECT_TRUE(log.contains(twf::kStandardOutput,
                             "Item server: the cache does not parse whole (Error): only "
                             "what comes before the damage applies\n"));
}

TEST_F(PromotionsRefresherTest, AStopEndsAPassStalledInItsDownload) {
    HttpReply stalled = HttpReply::With(200, kItems);
    stalled.stallAfter = 10;
    ServeItems(stalled);
    PromotionsRefresher refresher;
    ASSERT_TRUE(refresher.Start(1));
    // The pass is now held inside its download, which is where the stop has to reach it.
    ASSERT_TRUE(server_.WaitForStall(20000));
    const auto stopped = std::chrono::steady_clock::now();
    refresher.Stop();
    refresher.join();
    // The server still holds the stall here, so the join could not have returned because the
    // download finished.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10));
    server_.ReleaseStalls();
    ServerPrices found;
    EXPECT_FALSE(refresher.TakeFound(found)) << "nothing was cached";
    EXPECT_FALSE(OfflineItemsCache::Exists());
}

} // namespace
