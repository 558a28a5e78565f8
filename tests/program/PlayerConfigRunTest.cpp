// The shipped game's player client reads the bundle's "oconf.bar": its configuration request names
// the game the file names, not the built-in default.
#include "GameRunFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/PlayerServicesServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using programtest::GameRun;

// The sample bundle's "oconf.bar" names this game; the client's default is 1.
constexpr char kBundleGameLine[] = "TGI: 1234\r\n";
constexpr char kBundleGameId[] = "1234";
constexpr int kWebConfigFunction = 1;

class PlayerConfigRunTest : public programtest::GameRunTest {};

TEST_F(PlayerConfigRunTest, TheConfigurationRequestNamesTheBundlesGame) {
    ASSERT_NE(std::string::npos,
              programtest::readFile(home_.file("bundle/data/oconf.bar")).find(kBundleGameLine));
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    testsupport::PlayerServicesServer scripts(server);
    const GameRun run = RunGame({"FABLEMOOR_PLAYER_CONFIG_HOST=" + server.Address(),
                                 "FABLEMOOR_CA_FILE=" + server.CertificateFile()});
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_EQ(std::string::npos, run.output.find("load config - oconf.bar not found")) << run.output;
    size_t configurations = 0;
    for (const std::string& record : scripts.Records()) {
        const testsupport::RecordFields fields = testsupport::SplitRecord(record);
        if (testsupport::FieldOf(fields, "f") != std::to_string(kWebConfigFunction)) continue;
        ++configurations;
        EXPECT_EQ(testsupport::FieldOf(fields, "i"), kBundleGameId) << record;
    }
    EXPECT_GE(configurations, 1u) << run.log;
}

} // namespace
