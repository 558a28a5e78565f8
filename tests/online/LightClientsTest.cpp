/*
 * Drives the service locator client and the asset client against a loopback server whose routes
 * stand in for the configuration, locator and asset services. The fixture publishes the server's
 * address through an environment variable, and the configuration answer names that same server as
 * the locator, so a search goes from configuration to locator without leaving the machine. A test
 * sets its routes, starts a request, polls through Settle until the state is no longer running,
 * and only then reads results. The recorded requests show what was sent, or that a refused call
 * sent nothing.
 */
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include "online/nexa/AssetClient.h"
#include "online/nexa/ServiceLocatorClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using nexa::AssetClient;
using nexa::ServiceLocatorClient;
using testsupport::HttpReply;

constexpr char kClientId[] = "game:channel:1.0.0:ios";

class LightClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test makes its client, because the search begins at the address this
        // variable holds.
        setenv("FABLEMOOR_CONFIG_ADDRESS", server_.Address().c_str(), 1);
        server_.Route("GET", std::string("/config/") + kClientId,
                      HttpReply::With(200, "{\"vessary\":\"http://" + server_.Address() + "\"}"));
        server_.Route("GET", "/locate/asset", HttpReply::With(200, server_.Address()));
    }
    // The environment belongs to the whole process, so a value left behind would point later tests
    // at a server that no longer exists.
    void TearDown() override { unsetenv("FABLEMOOR_CONFIG_ADDRESS"); }

    // The client name doubles as the service name when Locate gets none: the default "assets"
    // leads to /locate/assets. SetUp only routes /locate/asset, so a test relying on the default
    // name adds its own route.
    nexa::ServiceLocatorSettings Settings(const std::string& clientName = "assets") const {
        nexa::ServiceLocatorSettings settings(clientName, false);
        settings.clientId = kClientId;
        return settings;
    }

    // Update both advances the search and reports its state, and it reports STATE_DONE once before
    // going back to idle. The value that ended the wait is therefore kept and returned; calling
    // Update again to fetch it would lose it. On a timeout the expectation fails and STATE_RUNNING
    // comes back.
    static int32_t Settle(ServiceLocatorClient& client) {
        int32_t state = ServiceLocatorClient::STATE_RUNNING;
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return (state = client.Update()) != ServiceLocatorClient::STATE_RUNNING; }));
        return state;
    }

    // The asset client is only watched through GetState, with no Update call to move it on.
    static int32_t Settle(AssetClient& client) {
        int32_t state = AssetClient::STATE_RUNNING;
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return (state = client.GetState()) != AssetClient::STATE_RUNNING; }));
        return state;
    }

    nexa::AssetClientSettings AssetSettings() const {
        nexa::AssetClientSettings settings;
        settings.gamePath = kClientId;
        settings.serviceAddress = server_.Address();
        settings.assetName = "pack1";
        return settings;
    }

    testsupport::TrustedLoopbackServer trusted_;
    // Refers into trusted_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
};

TEST_F(LightClientsTest, TheLocatorAsksTheConfigurationOnceThenTheLocatorItNamed) {
    server_.Route("GET", "/locate/assets", HttpReply::With(200, server_.Address()));
    ServiceLocatorClient client(Settings());
    ASSERT_TRUE(client.Locate()) << "no name: the client name";
    EXPECT_EQ(nullptr, client.GetResult()) << "nothing while running";
    ASSERT_EQ(ServiceLocatorClient::STATE_DONE, Settle(client));
    EXPECT_EQ(server_.Address(), client.GetLocatorAddress()) << "the seven-letter scheme is dropped";
    ASSERT_NE(nullptr, client.GetResult());
    EXPECT_EQ(server_.Address(), std::string(client.GetResult()));
    // STATE_DONE was consumed by Settle, so the next Update already answers idle.
    EXPECT_EQ(ServiceLocatorClient::STATE_IDLE, client.Update());

    // The locator address is kept: a second search goes straight to it.
    server_.Route("GET", "/locate/storage", HttpReply::With(200, "127.0.0.1:9"));
    // The second search reuses the same client on purpose, since the learned locator address lives
    // in the client. The answer is compared as text and nothing connects to it.
    ASSERT_TRUE(client.Locate("storage"));
    ASSERT_EQ(ServiceLocatorClient::STATE_DONE, Settle(client));
    EXPECT_EQ(std::string("127.0.0.1:9"), client.GetResult());
    // One configuration request after two searches is the proof that the second one skipped that
    // step.
    EXPECT_EQ(1u, server_.CountRequests("GET", std::string("/config/") + kClientId));
    EXPECT_EQ(1u, server_.CountRequests("GET", "/locate/assets"));
}

// The locator is reached over verified HTTPS whichever scheme the configuration writes, and by its
// address alone: a scheme cut by its length would leave "/127.0.0.1:P" for "https://".
TEST_F(LightClientsTest, TheConfigurationsLocatorIsTheAddressWhateverItsScheme) {
    for (const char* scheme : {"http://", "https://"}) {
        SCOPED_TRACE(scheme);
        server_.Route(
            "GET", std::string("/config/") + kClientId,
            HttpReply::With(200, "{\"vessary\":\"" + std::string(scheme) + server_.Address() + "\"}"));
        // A new client for each scheme, because one that already knows its locator would not read
        // the changed configuration.
        ServiceLocatorClient client(Settings());
        ASSERT_TRUE(client.Locate("asset"));
        ASSERT_EQ(ServiceLocatorClient::STATE_DONE, Settle(client));
        EXPECT_EQ(server_.Address(), client.GetLocatorAddress());
        ASSERT_NE(nullptr, client.GetResult());
        EXPECT_EQ(server_.Address(), std::string(client.GetResult()));
    }
    // Two passes with one search each: both schemes led to the same locator path.
    EXPECT_EQ(2u, server_.CountRequests("GET", "/locate/asset"));
}

TEST_F(LightClientsTest, TheLocatorStartsNothingWithoutANameOrAConfigurationAddress) {
    ServiceLocatorClient nameless(Settings(""));
    EXPECT_FALSE(nameless.Locate());
    // Removed only after the nameless client was refused, so that the first refusal can come from
    // the missing name alone and the second from the missing address alone.
    unsetenv("FABLEMOOR_CONFIG_ADDRESS");
    ServiceLocatorClient offline(Settings());
    EXPECT_FALSE(offline.Locate("asset"));
    // A refused Locate still leaves its mark: the state is failed, not idle.
    EXPECT_EQ(ServiceLocatorClient::STATE_FAILED, offline.Update());
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(LightClientsTest, BadConfigurationsAndAnswersFailForGood) {
    struct Case {
        const char* what;
        HttpReply config;
        HttpReply locate;
    };
    // The 503 case sends this valid body too, so only the status can make it fail. The locator
    // cases use it to get past the configuration step and fail at the second one.
    const std::string good = "{\"vessary\":\"http://" + server_.Address() + "\"}";
    const Case cases[] = {
        {"configuration error", HttpReply::With(503, good), HttpReply::With(200, server_.Address())},
        {"not JSON", HttpReply::With(200, "{\"vessary\":"), HttpReply::With(200, server_.Address())},
        {"no member", HttpReply::With(200, "{\"other\":1}"), HttpReply::With(200, server_.Address())},
        {"locator error", HttpReply::With(200, good), HttpReply::With(404, "")},
        {"answer that is no address", HttpReply::With(200, good), HttpReply::With(200, "evil.example/x?@")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Route("GET", std::string("/config/") + kClientId, c.config);
        server_.Route("GET", "/locate/asset", c.locate);
        ServiceLocatorClient client(Settings());
        ASSERT_TRUE(client.Locate("asset"));
        // The outcome is checked through the next Update instead: after a success that call would
        // give idle, so a repeated STATE_FAILED shows that failure is not reported just once.
        Settle(client);
        EXPECT_EQ(nullptr, client.GetResult());
        EXPECT_EQ(ServiceLocatorClient::STATE_FAILED, client.Update()) << "failed stays";
    }
}

TEST_F(LightClientsTest, TheAssetClientAsksForTheHashSizeAndDataOfItsAsset) {
    server_.Route("GET", std::string("/assets/") + kClientId + "/pack1/hash", HttpReply::With(200, "abc123"));
    HttpReply pack = HttpReply::With(200, std::string(5000, 'k'));
    // The empty method lets one route answer both the HEAD request for the size and the GET
    // request for the data.
    server_.Route("", std::string("/assets/") + kClientId + "/pack1", pack);
    testsupport::TempDir dir;
    // One client makes all three requests in turn, so each step also shows that the previous
    // answer does not leak into the next. Each must settle before the next starts, as a running
    // request refuses another.
    AssetClient client(AssetSettings());

    ASSERT_TRUE(client.RequestHash());
    ASSERT_EQ(AssetClient::STATE_DONE, Settle(client));
    EXPECT_EQ("abc123", client.GetText());
    EXPECT_EQ(0u, client.GetContentLength()) << "the size reader does not read a hash answer";

    ASSERT_TRUE(client.RequestSize());
    ASSERT_EQ(AssetClient::STATE_DONE, Settle(client));
    EXPECT_EQ(5000u, client.GetContentLength());
    // The hash text from the first request is gone once the size request has finished.
    EXPECT_EQ("", client.GetText());

    ASSERT_TRUE(client.RequestData(nullptr, dir.file("pack1.tmp").c_str()));
    ASSERT_EQ(AssetClient::STATE_DONE, Settle(client));
    EXPECT_EQ(5000u, client.GetReceivedSize());
    std::ifstream in(dir.file("pack1.tmp"), std::ios::binary);
    EXPECT_EQ(pack.body, std::string(std::istreambuf_iterator<char>(in), {}));
    const void* data = nullptr;
    // Starts at 1 so that the zero expected below has to be written by GetData.
    size_t size = 1;
    EXPECT_TRUE(client.GetData(data, size));
    EXPECT_EQ(0u, size) << "a body that went to a file is not kept in memory";
}

TEST_F(LightClientsTest, ContentLengthsThatSayNothingGiveZero) {
    // The body goes out in chunks although a header claims 10 bytes; in HTTP the chunked coding
    // overrides Content-Length, so the 10 must not be reported.
    HttpReply chunked;
    chunked.chunked = true;
    chunked.headers = {{"Content-Length", "10"}};
    HttpReply huge;
    huge.headers = {{"X-Length", "1"}};
    // Above 4294967295, the largest 32-bit value. Merely cutting off the high bits would report
    // 1215752191, a believable but false size, where zero is expected.
    huge.declaredLength = 99999999999LL;
    const std::pair<const char*, HttpReply> cases[] = {{"chunked", chunked}, {"beyond 32 bits", huge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        server_.Route("HEAD", std::string("/assets/") + kClientId + "/pack1", c.second);
        AssetClient client(AssetSettings());
        ASSERT_TRUE(client.RequestSize());
        // An unusable length is not a failed request: the state is done and only the length is
        // zero.
        ASSERT_EQ(AssetClient::STATE_DONE, Settle(client));
        EXPECT_EQ(0u, client.GetContentLength());
    }
}

TEST_F(LightClientsTest, ARequestWhileOneRunsIsRefusedAndCancelEndsTheRunningOne) {
    HttpReply stalled = HttpReply::With(200, std::string(10000, 'd'));
    // The server sends 100 of the 10000 bytes and then holds back, which keeps the request running
    // for as long as the test needs.
    stalled.stallAfter = 100;
    server_.Route("GET", std::string("/assets/") + kClientId + "/pack1", stalled);
    AssetClient client(AssetSettings());
    ASSERT_TRUE(client.RequestData());
    // Without this wait the second request might be tried before the first has reached the server.
    ASSERT_TRUE(server_.WaitForStall(20000));
    EXPECT_FALSE(client.RequestHash());
    EXPECT_EQ(AssetClient::STATE_RUNNING, client.GetState());
    EXPECT_EQ(0u, server_.CountRequests("GET", std::string("/assets/") + kClientId + "/pack1/hash"));
    client.Cancel();
    // Cancelling ends in the failed state, so a caller polling for the end needs no separate case
    // for it.
    EXPECT_EQ(AssetClient::STATE_FAILED, Settle(client));
}

TEST_F(LightClientsTest, NoAddressOrNameStartsNothing) {
    nexa::AssetClientSettings settings = AssetSettings();
    settings.assetName.clear();
    AssetClient nameless(settings);
    EXPECT_FALSE(nameless.RequestHash());
    settings.assetName = "pack1";
    // In a URL the text before "@" is user information and the host follows it, so this value
    // would name a different host than it seems to. It is refused before a request is made.
    settings.serviceAddress = "evil.example@127.0.0.1";
    AssetClient tricked(settings);
    EXPECT_FALSE(tricked.RequestHash());
    EXPECT_TRUE(server_.Requests().empty());
}

} // namespace
