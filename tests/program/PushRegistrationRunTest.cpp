// The shipped game registers the device token the platform gives it as the device's push endpoint
// on the services platform; by default no token comes and nothing is registered.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

namespace {

using programtest::GameRun;

constexpr char kToken[] = "00ab12cdef";
// Ends in the same characters as kToken, so a match on the path also shows which token was
// registered; change the two together.
constexpr char kEndpoint[] = "/transports/apns/endpoints/00ab12cdef";

class PushRegistrationRunTest : public programtest::GameRunTest {};

TEST_F(PushRegistrationRunTest, OnThePlatformTheGivenTokenIsRegisteredAsTheApnsEndpoint) {
    struct Case {
        const char* token;
        size_t registrations;
    };
    // The second case gives an empty token, which must end in a normal start of the game with no
    // registration.
    const Case cases[] = {{kToken, 1}, {"", 0}};
    for (const Case& c : cases) {
        // A new server for each case keeps the first case's request out of the second's count. It
        // is declared before the storage and platform built on it, so it is destroyed after them.
        testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
        testsupport::LoopbackStorage storage(server);
        testsupport::LoopbackPlatform platform(server);
        // The route stands in both cases, so the empty token's 0 does not come from a server that
        // lacks the endpoint.
        server.Route("POST", kEndpoint, testsupport::HttpReply::With(200, ""));
        const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                                     "FABLEMOOR_CA_FILE=" + server.CertificateFile(),
                                     std::string("FABLEMOOR_PUSH_TOKEN=") + c.token});
        // The checks in the loop are EXPECTs, so a failure with the first token still lets the
        // second case run.
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
        size_t registrations = 0;
        // The whole path must be equal, so other requests of the run, or one for another token,
        // are not counted.
        for (const auto& request : server.Requests())
            if (request.method == "POST" && request.path == kEndpoint) {
                ++registrations;
                EXPECT_NE(std::string::npos, request.body.find("locale=en")) << request.body;
            }
        EXPECT_EQ(c.registrations, registrations) << "token \"" << c.token << "\"\n" << run.log;
    }
}

} // namespace
