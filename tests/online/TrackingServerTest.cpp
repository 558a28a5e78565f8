// The tracking manager against a tracking server on 127.0.0.1.
#include "TrackingFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/WebToolsFixture.h"

namespace {

using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;
using trackingtest::TrackingTest;

constexpr char kIdPath[] = "/get_last_sent_package_id.php";

class TrackingServerTest : public TrackingTest {
protected:
    // Updates until the manager is idle again, the first update being a send check.
    bool RunCycle(twot::TrackingManager& manager) {
        manager.Update(twot::TrackingManager::kFirstCheckMs + 1);
        return testsupport::WaitUntil([&] {
            manager.Update(0);
            return manager.GetSendState() == twot::STATE_IDLE;
        });
    }
    std::vector<int32_t> Ids(const twot::TrackingManager& manager) const {
        std::vector<int32_t> ids;
        for (const auto& package : manager.GetPackages())
            ids.push_back(package->id);
        return ids;
    }

    LoopbackHttpServer server_{LoopbackHttpServer::Scheme::HTTP};
};

TEST_F(TrackingServerTest, ALastSentIdFreesThePackagesUpToItAndNumbersTheNewOnes) {
    std::string data = trackingtest::DataFileHeader(-1, -1);
    for (int32_t id : {3, -1, 12, -1, 20})
        trackingtest::AppendRecord(data, id, 0, 1, "{\"n\":" + std::to_string(id) + "}");
    Write("tracking_data1.dat", data);
    server_.Route("POST", kIdPath, HttpReply::With(200, "200|12"));
    server_.Route("POST", "/", HttpReply::With(500, ""));
    auto manager = Make(server_.Address());
    ASSERT_EQ(Ids(*manager), (std::vector<int32_t>{3, -1, 12, -1, 20}));
    manager->Update(twot::TrackingManager::kFirstCheckMs + 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        manager->Update(0);
        return manager->GetSendState() == twot::STATE_WAIT_PACKAGE_REPLY;
    }));
    EXPECT_EQ(Ids(*manager), (std::vector<int32_t>{13, 14, 20}));
    EXPECT_EQ(manager->GetPackageIdCounter(), 14);
    EXPECT_EQ(manager->GetLastSentPackageId(), 12);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        manager->Update(0);
        return manager->GetSendState() == twot::STATE_IDLE;
    }));

    const auto requests = server_.Requests();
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
    const Case cases[] = {{409, "", false}, {410, "", false},      {415, "", false},    {411, "", true},
                          {416, "", true},  {200, "416 no", true}, {200, "409", false}, {200, "20", true}};
    for (const Case& c : cases) {
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
        server.Route("POST", kIdPath, HttpReply::With(200, "200|-1"));
        server.Route("POST", "/", HttpReply::With(c.status, c.body));
        auto manager = Make(server.Address());
        manager->WriteEvent("{}");
        ASSERT_TRUE(RunCycle(*manager));
        EXPECT_EQ(manager->GetPackages().size(), c.kept ? 1u : 0u) << c.status << " " << c.body;
        EXPECT_EQ(server.CountRequests("POST", "/"), 3u) << "three posts make the cycle fail";
        manager.reset();
        RemoveQueueFiles();
    }
}

} // namespace
