// The shipped game reports its start to the promotion redirect server once loading has finished:
// offline the send is remembered in "dateS" beside the install date "dateI"; pointed at a loopback
// redirect server, the server deciphers the record and the remembered sends are emptied.
#include "GameRunFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/TrackingDecipher.h"

#include <algorithm>

namespace {

using testsupport::fieldOf;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

// The route adds "*" to this path and the filter compares only the start, since a send carries its
// record in the query behind it.
constexpr char kRedirect[] = "/redir/iphoneloading.php";
// Set to nothing, the address leaves the game no redirect server, which is what these tests take
// as offline.
constexpr char kOffline[] = "FABLEMOOR_PROMOTION_ADDRESS=";

class PromotionTrackingRunTest : public programtest::GameRunTest {
protected:
    // The failed sends "dateS" holds, each ending "#".
    static size_t Entries(const std::string& failed) {
        // Each send adds one "#", so text holding two sends gives 2 and an empty file gives 0.
        return size_t(std::count(failed.begin(), failed.end(), '#'));
    }
};

TEST_F(PromotionTrackingRunTest, OfflineTheSendsAreRememberedAndTheInstallDateKept) {
    const programtest::GameRun first = RunGame({kOffline, "FABLEMOOR_PORTAL_ADDRESS="});
    ASSERT_EQ(0, first.status) << first.log;
    const std::string installed = programtest::readFile(Documents("dateI"));
    const std::string failed = programtest::readFile(Documents("dateS"));
    // The date is that of the run and cannot be known here, so only its length is compared: 19
    // characters.
    EXPECT_EQ(installed.size(), std::string("2026-12-19_13:30:00").size()) << installed;
    // Stops the test here, as back() on an empty string is undefined.
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back(), '#');
    EXPECT_EQ(Entries(failed), 1u) << failed;

    const programtest::GameRun second = RunGame({kOffline, "FABLEMOOR_PORTAL_ADDRESS="});
    ASSERT_EQ(0, second.status) << second.log;
    EXPECT_EQ(programtest::readFile(Documents("dateI")), installed);
    const std::string again = programtest::readFile(Documents("dateS"));
    // rfind from position 0 can match only at the very start, so 0 means that the second run kept
    // the first send unchanged and added its own behind it.
    EXPECT_EQ(again.rfind(failed, 0), 0u) << again;
    EXPECT_EQ(Entries(again), 2u) << again;
}

TEST_F(PromotionTrackingRunTest, TheRedirectServerGetsTheLoadsRecordAndTheRememberedSendsEmpty) {
    // This offline run leaves one send in "dateS" and sets "dateI", both of which the checks below
    // compare with what the server got.
    const programtest::GameRun offline = RunGame({kOffline, "FABLEMOOR_PORTAL_ADDRESS="});
    ASSERT_EQ(0, offline.status) << offline.log;
    // Read before the next run, which empties the file once its send succeeds.
    const std::string failed = programtest::readFile(Documents("dateS"));

    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    server.Route("POST", std::string(kRedirect) + "*", HttpReply::With(200, "ok"));
    // The server speaks HTTPS with its own certificate, so the run is given that certificate's
    // file along with the address.
    const programtest::GameRun run =
        RunGame({"FABLEMOOR_PROMOTION_ADDRESS=" + server.Url(""),
                 "FABLEMOOR_PORTAL_ADDRESS=", "FABLEMOOR_CA_FILE=" + server.CertificateFile()});
    ASSERT_EQ(0, run.status) << run.log;
    std::vector<testsupport::HttpRequestRecord> sends;
    for (const auto& request : server.Requests())
        if (request.path.rfind(kRedirect, 0) == 0) sends.push_back(request);
    ASSERT_EQ(sends.size(), 1u) << run.output;
    const std::string& path = sends[0].path;
    // The 6 is the length of "?data=". In "/redir/iphoneloading.php?data=AB&enc=2" the mark is
    // found at 24, so the record starts at 30 and, with "&enc=2" at 32, is 2 characters long.
    const size_t start = path.find("?data=") + 6;
    const std::string record =
        testsupport::decipherTrackingData(path.substr(start, path.find("&enc=2") - start));
    EXPECT_EQ(record.rfind("game=", 0), 0u) << record;
    EXPECT_EQ(fieldOf(record, "ver"), "1.7.0") << record;
    EXPECT_EQ(fieldOf(record, "date_r"), programtest::readFile(Documents("dateI"))) << record;
    EXPECT_EQ(fieldOf(record, "resume"), "") << record; // the load's send
    // The remembered sends travel in the body just as "dateS" held them, "#" included, while the
    // new record goes in the query.
    EXPECT_EQ(sends[0].body, "&data=" + failed);
    EXPECT_EQ(programtest::readFile(Documents("dateS")), "");
}

} // namespace
