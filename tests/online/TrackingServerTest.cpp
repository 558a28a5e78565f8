// The tracking manager against a tracking server on 127.0.0.1.
#include "TrackingFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/WebToolsFixture.h"

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using trackingtest::TrackingTest;

constexpr char kIdPath[] = "/get_last_sent_package_id.php";

// Each test drives the manager by hand through Update, which takes the milliseconds that have
// passed, so time moves by what a test passes in while the loopback exchange is polled.
class TrackingServerTest : public TrackingTest {
protected:
    // Updates until the manager is idle again, the first update being a send check.
    bool RunCycle(twot::TrackingManager& manager) {
        // One step past kFirstCheckMs makes the send check due at once. The updates after it pass
        // 0, so they move the exchange along without bringing the next timed check nearer.
        manager.Update(twot::TrackingManager::kFirstCheckMs + 1);
        return testsupport::WaitUntil([&] {
            manager.Update(0);
            return manager.GetSendState() == twot::STATE_IDLE;
        });
    }
    // A manager with one event that has run one cycle against the two answers.
    std::unique_ptr<twot::TrackingManager> AfterOneCycle(const char* idAnswer,
                                                         const HttpReply& packageAnswer) {
        // Both answers are routed before the manager's first update, since that update already
        // starts the send check that asks for the last sent id.
        server_.Route("POST", kIdPath, HttpReply::With(200, idAnswer));
        server_.Route("POST", "/", packageAnswer);
        auto manager = Make(server_.Address());
        manager->WriteEvent("{}");
        // This must be an EXPECT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(RunCycle(*manager));
        return manager;
    }
    // The ids come in queue order, and -1 stands for a package that has no number yet.
    std::vector<int32_t> Ids(const twot::TrackingManager& manager) const {
        std::vector<int32_t> ids;
        for (const auto& package : manager.GetPackages())
            ids.push_back(package->id);
        return ids;
    }

    LoopbackHttpServer server_{LoopbackHttpServer::Scheme::HTTP};
};

TEST_F(TrackingServerTest, ALastSentIdFreesThePackagesUpToItAndNumbersTheNewOnes) {
    // The queue mixes numbered packages with two that still carry -1. With 12 as the last sent id,
    // 3 and 12 are freed, the two unnumbered ones become 13 and 14, and 20 keeps its number.
    std::string data = trackingtest::DataFileHeader(-1, -1);
    for (int32_t id : {3, -1, 12, -1, 20})
        trackingtest::AppendRecord(data, id, 0, 1, "{\"n\":" + std::to_string(id) + "}");
    Write("tracking_data1.dat", data);
    server_.Route("POST", kIdPath, HttpReply::With(200, "200|12"));
    server_.Route("POST", "/", HttpReply::With(500, ""));
    auto manager = Make(server_.Address());
    ASSERT_EQ(Ids(*manager), (std::vector<int32_t>{3, -1, 12, -1, 20}));
    // The loop stops while the first package is in flight, so the queue is looked at after the id
    // answer was applied and before the 500 to the package is handled.
    manager->Update(twot::TrackingManager::kFirstCheckMs + 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        manager->Update(0);
        return manager->GetSendState() == twot::STATE_WAIT_PACKAGE_REPLY;
    }));
    EXPECT_EQ(Ids(*manager), (std::vector<int32_t>{13, 14, 20}));
    EXPECT_EQ(manager->GetPackageIdCounter(), 14);
    EXPECT_EQ(manager->GetLastSentPackageId(), 12);
    // The cycle is run to its end before the server's records are read.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        manager->Update(0);
        return manager->GetSendState() == twot::STATE_IDLE;
    }));

    const auto requests = server_.Requests();
    // A package answered with 500 is posted again, so there may be more than two requests; the
    // first two are the ones with a fixed order.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kIdPath);
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body,
              "{\"twdid\":\"00:00:00:00:00:00\",\"tgid\":\"7\",\"mac\":\"\",\"proto_ver\":\"1\"}");
    EXPECT_EQ(requests[1].path, "/");
    EXPECT_EQ(requests[1].body,
              "{\"pkg_id\":\"13\",\"tgid\":\"7\",\"twdid\":\"00:00:00:00:00:00\",\"ts\":\"1700000000\","
              "\"mac\":\"\",\"proto_ver\":\"1\",\"events\":[{\"n\":-1}]}");
}

TEST_F(TrackingServerTest, ServerCodesDropOrKeepThePackageInFlight) {
    struct Case {
        int status;
        std::string body;
        bool kept;
    };
    // With HTTP status 200 the code is taken from the body: "409" there drops the package just as
    // status 409 does, while "416 no" keeps it. "20" is not taken for 200, so the package stays.
    const Case cases[] = {{409, "", false}, {410, "", false},      {415, "", false},    {411, "", true},
                          {416, "", true},  {200, "416 no", true}, {200, "409", false}, {200, "20", true}};
    for (const Case& c : cases) {
        // A server for each case makes its request count start at zero, which the exact count of
        // three relies on.
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
        server.Route("POST", kIdPath, HttpReply::With(200, "200|-1"));
        server.Route("POST", "/", HttpReply::With(c.status, c.body));
        auto manager = Make(server.Address());
        manager->WriteEvent("{}");
        ASSERT_TRUE(RunCycle(*manager));
        EXPECT_EQ(manager->GetPackages().size(), c.kept ? 1u : 0u) << c.status << " " << c.body;
        EXPECT_EQ(server.CountRequests("POST", "/"), 3u) << "three posts make the cycle fail";
        // The manager goes before its queue files are removed, so the next case starts with an
        // empty queue and its single event makes a single package.
        manager.reset();
        RemoveQueueFiles();
    }
}

// A last id out of range or not a number is refused: the counter neither wraps nor moves, nothing is
// acknowledged and no package is sent on it.
TEST_F(TrackingServerTest, ALastSentIdOutOfRangeIsRefused) {
    // 1073741824 is one more than the largest id accepted, 99999999999 does not fit in 32 bits,
    // and 2147483647 has no next number. A negative id is refused here, although -1 is accepted in
    // the test of the server codes.
    for (const char* answer :
         {"200|2147483647", "200|1073741824", "200|99999999999", "200|12abc", "200|-5", "200|"}) {
        SCOPED_TRACE(answer);
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
        server.Route("POST", kIdPath, HttpReply::With(200, answer));
        server.Route("POST", "/", HttpReply::With(200, "200"));
        // The header holds the last sent id 4, then the counter 6. Both must read the same after
        // the refused answer, and package 7 must still be queued.
        Write(
            "tracking_data1.dat", trackingtest::DataFileHeader(4, 6) + [] {
                std::string records;
                trackingtest::AppendRecord(records, 7, 0, 1, "{\"n\":7}");
                return records;
            }());
        auto manager = Make(server.Address());
        ASSERT_TRUE(RunCycle(*manager));
        EXPECT_EQ(manager->GetPackageIdCounter(), 6);
        EXPECT_EQ(manager->GetLastSentPackageId(), 4);
        EXPECT_EQ(Ids(*manager), std::vector<int32_t>{7});
        // One question and no post: a refused id ends the cycle without asking again.
        EXPECT_EQ(server.CountRequests("POST", kIdPath), 1u);
        EXPECT_EQ(server.CountRequests("POST", "/"), 0u);
        manager.reset();
        RemoveQueueFiles();
    }
}

// The largest id accepted leaves the counter room to number on without a wrap.
TEST_F(TrackingServerTest, TheLargestLastSentIdStillNumbersOn) {
    // The new package gets 1073741823 + 1 = 1073741824, far below the 32-bit limit of 2147483647.
    // The 500 keeps it in the queue so that its number can be read.
    const auto manager = AfterOneCycle("200|1073741823", HttpReply::With(500, ""));
    EXPECT_EQ(Ids(*manager), std::vector<int32_t>{1073741824});
}

// A server that takes every package but never counts it gets one package a send interval, not a
// request at every update.
TEST_F(TrackingServerTest, AServerThatNeverCountsItsPackagesIsAskedOnceAnInterval) {
    // The id answer stays at 5, so the package goes out as 6, is answered with 200, and the second
    // question still says 5. An accepted post alone does not free a package.
    const auto manager = AfterOneCycle("200|5", HttpReply::With(200, "200"));
    // No time passes in these updates, so neither request count may grow.
    for (int i = 0; i < 200; ++i)
        manager->Update(0);
    EXPECT_EQ(server_.CountRequests("POST", kIdPath), 2u) << "asked, then told the package was not counted";
    EXPECT_EQ(server_.CountRequests("POST", "/"), 1u);
    // Once a send interval has passed, the same package is posted again under its old number 6.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        manager->Update(twot::TrackingManager::kSendIntervalMs);
        manager->Update(0);
        return server_.CountRequests("POST", "/") == 2u;
    }));
    EXPECT_EQ(Ids(*manager), std::vector<int32_t>{6}) << "the package waits for the server to count it";
}

} // namespace
