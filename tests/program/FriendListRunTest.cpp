// The shipped game with the player's community account logs in on the services platform at load
// and lists the friends there; without the account it asks the platform for nothing of the kind.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

namespace {

using programtest::GameRun;

constexpr char kFriends[] = "/accounts/me/connections/friend";

class FriendListRunTest : public programtest::GameRunTest {};

TEST_F(FriendListRunTest, TheCommunityAccountsFriendsAreListedFromThePlatform) {
    struct Case {
        std::vector<std::string> account;
        size_t listings;
        const char* logged;
    };
    const Case cases[] = {
        {{"FABLEMOOR_COMMUNITY_USER=me", "FABLEMOOR_COMMUNITY_PASSWORD=s3cretPw"},
         1,
         "Friends listed: 2, 2 new"},
        {{}, 0, nullptr},
    };
    for (const Case& c : cases) {
        testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
        testsupport::LoopbackStorage storage(server);
        testsupport::LoopbackPlatform platform(server);
        platform.Allow("twlive:me", "s3cretPw");
        server.Route("GET", std::string(kFriends) + "*",
                     testsupport::HttpReply::With(
                         200, "[{\"credential\":\"twlive:pal\"},{\"credential\":\"facebook:42\"}]"));
        std::vector<std::string> settings = {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                                             "FABLEMOOR_CA_FILE=" + server.CertificateFile()};
        settings.insert(settings.end(), c.account.begin(), c.account.end());
        // The log-in and the listing answer on the platform's threads: a run that lists waits in real time.
        const GameRun run = RunGame(settings, programtest::kFrames,
                                    c.logged ? programtest::kRealTimePace : std::vector<std::string>{});
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
        std::vector<std::string> listings;
        for (const auto& request : server.Requests())
            if (request.path.rfind(kFriends, 0) == 0) listings.push_back(request.method + " " + request.path);
        ASSERT_EQ(c.listings, listings.size()) << run.log;
        if (!c.logged) continue;
        EXPECT_EQ(listings[0],
                  std::string("GET ") + kFriends + "?access_token=token-me&limit=50&game=mygame");
        EXPECT_NE(std::string::npos, run.log.find(c.logged)) << run.log;
        EXPECT_EQ(std::string::npos, run.log.find("s3cretPw")) << "the password is never logged";
    }
}

} // namespace
