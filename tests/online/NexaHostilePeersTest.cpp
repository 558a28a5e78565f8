// The services platform client against configuration servers that do not play fair: answers nested
// past any stack, too long, or no JSON object end the request with a line and never the program; a
// setting the client cannot use is named; a client going while its configuration request stalls or
// trickles goes at once.
#include "online/nexa/ConfigAddress.h"
#include "online/nexa/ServiceLocatorClient.h"

#include "NexaFixture.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"

#include <chrono>
#include <string>

namespace {

using testsupport::HttpReply;

constexpr char kHostileClientId[] = "game:channel:1.0.0:ios";
constexpr int64_t kHostileGoneWithinMs = 4000;

// Every line the log took, one after another.
std::string hostileLogText(const testsupport::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.textsOf(twf::kStandardOutput))
        text += line;
    return text;
}

size_t occurrencesIn(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string nestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct BadAnswer {
    const char* name;
    HttpReply reply;
    const char* line; // what the log says, empty when the transfer itself fails
};

std::vector<BadAnswer> badConfigurationAnswers() {
    HttpReply tooLong = HttpReply::With(200, "{\"vessary\":\"" + std::string(1 << 20, 'a') + "\"}");
    return {
        {"nested 10,000 deep", HttpReply::With(200, nestedArrays(10000)), "is not a JSON object"},
        {"objects nested 10,000 deep",
         HttpReply::With(200,
                         [] {
                             std::string text;
                             for (int i = 0; i < 10000; ++i)
                                 text += "{\"a\":";
                             return text + "1" + std::string(10000, '}');
                         }()),
         "is not a JSON object"},
        {"an array", HttpReply::With(200, "[\"vessary\"]"), "is not a JSON object"},
        {"no JSON", HttpReply::With(200, "vessary=somewhere"), "is not a JSON object"},
        {"longer than the cap", tooLong, ""},
    };
}

class LightLocatorAnswersTest : public ::testing::Test {
protected:
    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::ScopedSetting address_{"FABLEMOOR_CONFIG_ADDRESS", server_.Address()};
};

TEST_F(LightLocatorAnswersTest, ABadConfigurationAnswerFailsTheLocateWithALine) {
    server_.Route("GET", "/locate/asset", HttpReply::With(200, server_.Address()));
    for (const BadAnswer& bad : badConfigurationAnswers()) {
        SCOPED_TRACE(bad.name);
        server_.Route("GET", std::string("/config/") + kHostileClientId, bad.reply);
        testsupport::LogCapture log;
        nexa::ServiceLocatorSettings settings("asset", false);
        settings.clientId = kHostileClientId;
        nexa::ServiceLocatorClient client(settings);
        ASSERT_TRUE(client.Locate());
        int32_t state = nexa::ServiceLocatorClient::STATE_RUNNING;
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return (state = client.Update()) != nexa::ServiceLocatorClient::STATE_RUNNING; }));
        EXPECT_NE(nexa::ServiceLocatorClient::STATE_DONE, state);
        EXPECT_EQ("", client.GetLocatorAddress());
        EXPECT_EQ(0u, server_.CountRequests("GET", "/locate/asset")) << "no locator was named";
        if (*bad.line) {
            EXPECT_EQ(1u, occurrencesIn(hostileLogText(log), bad.line)) << hostileLogText(log);
        }
    }
}

class NexaConfigurationTest : public nexatest::CleanIdentity {
protected:
    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
};

TEST_F(NexaConfigurationTest, ABadConfigurationAnswerLeavesTheClientOfflineWithALine) {
    testsupport::ScopedSetting address("FABLEMOOR_CONFIG_ADDRESS", server_.Address());
    for (const BadAnswer& bad : badConfigurationAnswers()) {
        SCOPED_TRACE(bad.name);
        server_.Route("GET", "/config/*", bad.reply);
        testsupport::LogCapture log;
        nexa::Nexa* client = nexa::Nexa::GetInstance();
        std::string address;
        const bool located =
            client->Initialize(kHostileClientId, false, nullptr, nullptr) == nexa::RESULT_OK &&
            client->GetServiceUrl("auth", address, false, nullptr, nullptr) == nexa::RESULT_OK;
        EXPECT_FALSE(located) << address;
        if (*bad.line) {
            EXPECT_EQ(1u, occurrencesIn(hostileLogText(log), bad.line)) << hostileLogText(log);
        }
        EXPECT_EQ(1, nexa::Nexa::DestroyInstance());
    }
}

TEST_F(NexaConfigurationTest, AnAddressWrittenAsAUrlIsNamedOnce) {
    testsupport::ScopedSetting address("FABLEMOOR_CONFIG_ADDRESS", "https://" + server_.Address());
    testsupport::LogCapture log;
    EXPECT_EQ("", nexa::ConfigAddress());
    EXPECT_EQ("", nexa::ConfigAddress());
    EXPECT_EQ(nexa::RESULT_NO_LOCATOR,
              nexa::Nexa::GetInstance()->Initialize(kHostileClientId, false, nullptr, nullptr));
    EXPECT_EQ(1u, occurrencesIn(hostileLogText(log), "is not \"host:port\"")) << hostileLogText(log);
    EXPECT_TRUE(server_.Requests().empty());
}

// Going, the client cancels its configuration request and joins its threads at once, however long
// the server would take.
TEST_F(NexaConfigurationTest, TheClientGoesAtOnceWhileItsConfigurationRequestStallsOrTrickles) {
    testsupport::ScopedSetting address("FABLEMOOR_CONFIG_ADDRESS", server_.Address());
    HttpReply silent;
    silent.silent = true;
    HttpReply trickling = HttpReply::With(200, "{\"vessary\":\"" + std::string(100000, 'a') + "\"}");
    trickling.trickleMs = 50;
    const std::pair<const char*, HttpReply> servers[] = {{"silent", silent}, {"trickling", trickling}};
    for (const auto& [name, reply] : servers) {
        SCOPED_TRACE(name);
        server_.Route("GET", "/config/*", reply);
        nexatest::AsyncReport report;
        ASSERT_EQ(nexa::RESULT_OK, nexa::Nexa::GetInstance()->Initialize(
                                       kHostileClientId, true, &nexatest::AsyncReport::Receive, &report));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !server_.Requests().empty(); }));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(1, nexa::Nexa::DestroyInstance());
        EXPECT_LT(std::chrono::steady_clock::now() - started,
                  std::chrono::milliseconds(kHostileGoneWithinMs));
        EXPECT_TRUE(report.done) << "the initialisation reported before the client went";
        EXPECT_NE(nexa::RESULT_OK, report.result);
        EXPECT_FALSE(nexa::Nexa::IsInitialized());
    }
}

} // namespace
