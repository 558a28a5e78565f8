// The game's tracking: offline it keeps its events in a queue file in Documents/; with the tracking
// host on a server of the test's own, the server receives the start event's package.
#include "GameRunFixture.h"

#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// Long enough for the first send check (three seconds in) and one send cycle: 15 seconds at the
// real-time pace.
constexpr char kTrackingFrames[] = "150";
constexpr char kStartEvent[] = "\"type\" : 1\n";

class TrackingRunTest : public GameRunTest {
protected:
    std::string QueueFile() const {
        const std::string second = readFile(Documents("tracking_data2.dat"));
        return second.empty() ? readFile(Documents("tracking_data1.dat")) : second;
    }
};

TEST_F(TrackingRunTest, OfflineTheStartEventWaitsInTheQueueFile) {
    const GameRun run = RunGame({"FABLEMOOR_TRACKING_HOST="});
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string queue = QueueFile();
    ASSERT_GT(queue.size(), 8u) << "no tracking queue file in Documents/";
    EXPECT_NE(queue.find(kStartEvent), std::string::npos);
    EXPECT_NE(queue.find("\"has_save\" : 0"), std::string::npos);
    for (const char* counter : {"session_time", "close_up_time", "shop_time", "inbox_time"})
        EXPECT_NE(queue.find("\"" + std::string(counter) + "\" : "), std::string::npos) << counter;
}

// The first send check finds only the packages made by then: a run that loads slower than the check
// would send nothing for minutes. An offline run leaves its start event in the queue first, so the
// check of the run on the server finds a package however long its own loading takes.
TEST_F(TrackingRunTest, TheTrackingServerReceivesTheStartEventsPackage) {
    const GameRun offline = RunGame({"FABLEMOOR_TRACKING_HOST="});
    ASSERT_EQ(offline.status, 0) << offline.log;
    ASSERT_NE(QueueFile().find(kStartEvent), std::string::npos) << "no start event waits in Documents/";
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTP);
    server.Route("POST", "/get_last_sent_package_id.php", HttpReply::With(200, "200|-1"));
    server.Route("POST", "/", HttpReply::With(200, "200"));
    const GameRun run =
        RunGame({"FABLEMOOR_TRACKING_HOST=" + server.Address()}, kTrackingFrames, programtest::kRealTimePace);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_GE(server.CountRequests("POST", "/get_last_sent_package_id.php"), 1u) << run.log;
    ASSERT_GE(server.CountRequests("POST", "/"), 1u) << run.log;
    for (const auto& request : server.Requests()) {
        if (request.path != "/") continue;
        const std::string& body = request.body;
        size_t at = 0;
        for (const char* key : {"{\"pkg_id\":\"0\",", "\"tgid\":\"", "\"twdid\":\"", "\"ts\":\"",
                                "\"mac\":\"", "\"proto_ver\":\"1\",", "\"events\":[{"}) {
            const size_t found = body.find(key, at);
            ASSERT_NE(found, std::string::npos) << key << " not in order in " << body;
            at = found + std::strlen(key);
        }
        EXPECT_NE(body.find(kStartEvent, at), std::string::npos) << body;
        EXPECT_EQ(body.substr(body.size() - 2), "]}");
    }
}

} // namespace
