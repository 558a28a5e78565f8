#include "online/nexa/ThessilClient.h"
#include "online/nexa/Nexa.h"

#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"
#include "twwebtools/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using nexa::Nexa;
using nexa::ThessilClient;
using testsupport::HttpReply;

class ThessilClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("FABLEMOOR_STORAGE_ADDRESS", server_.Address().c_str(), 1);
        ASSERT_EQ(0, Nexa::GetInstance()->Initialize("game:channel:1.0.0:ios", false, nullptr, nullptr));
        server_.Route("", "/data/*", HttpReply::With(200, "stored text"));
    }
    void TearDown() override {
        Nexa::DestroyInstance();
        unsetenv("FABLEMOOR_STORAGE_ADDRESS");
    }

    ThessilClient& Storage() { return Nexa::GetInstance()->GetThessilClient(); }
    int32_t Get(const std::string& key, std::string& value, int32_t account = nexa::ACCOUNT_DEVICE,
                int32_t credentials = nexa::ACCOUNT_DEVICE, const std::string& user = "") {
        char* data = nullptr;
        int32_t size = -1;
        const int32_t result =
            Storage().GetData(key, &data, &size, account, credentials, user, false, nullptr, nullptr);
        value.assign(data ? data : "", data ? size_t(size) : 0);
        EXPECT_EQ(size_t(size), value.size());
        delete[] data;
        return result;
    }
    int32_t Put(const std::string& key, const std::string& value, int32_t visibility) {
        return Storage().PutData(key, value.data(), int32_t(value.size()), nexa::ACCOUNT_DEVICE,
                                 nexa::ACCOUNT_DEVICE, "", visibility, false, nullptr, nullptr);
    }
    std::string LastRequest() const {
        const auto requests = server_.Requests();
        return requests.empty()
                   ? ""
                   : requests.back().method + " " + requests.back().path + " " + requests.back().body;
    }

    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
};

TEST_F(ThessilClientTest, TheOwnerSegmentNamesTheAccount) {
    struct Case {
        int32_t credentials;
        const char* user;
        const char* path;
    } cases[] = {{6, "", "/data/me/key%201"},
                 {6, "me", "/data/me/key%201"},
                 {0, "12345", "/data/facebook%3A12345/key%201"},
                 {6, "abc", "/data/iphone%3Aabc/key%201"},
                 {2, "a/b", "/data/twlive%3Aa%2Fb/key%201"}};
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(0, Get("key 1", value, nexa::ACCOUNT_DEVICE, c.credentials, c.user));
        EXPECT_EQ("stored text", value);
        EXPECT_EQ(std::string("GET ") + c.path + " ", LastRequest());
    }
}

TEST_F(ThessilClientTest, AStoreSendsTheTextUpToItsFirstNulAndTheVisibilityName) {
    EXPECT_EQ(0, Put("k", std::string("a+b=\0hidden", 11), 1));
    EXPECT_EQ("POST /data/me/k data=a%2Bb%3D&visibility=public", LastRequest());
    EXPECT_EQ(0, Put("k", "plain", ThessilClient::kDefaultVisibility));
    EXPECT_EQ("POST /data/me/k data=plain", LastRequest());
}

TEST_F(ThessilClientTest, ALoggedInAccountSendsItsAccessToken) {
    std::string value;
    EXPECT_EQ(nexa::RESULT_NOT_LOGGED_IN, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    EXPECT_TRUE(server_.Requests().empty()) << "nothing is sent";
    Nexa::GetInstance()->SetAccessToken(nexa::ACCOUNT_COMMUNITY, "t&1");
    EXPECT_EQ(0, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    EXPECT_EQ("GET /data/me/k?access_token=t%261 ", LastRequest());
}

TEST_F(ThessilClientTest, NoLogLineCarriesTheAccessToken) {
    constexpr char kToken[] = "secret-token";
    Nexa::GetInstance()->SetAccessToken(nexa::ACCOUNT_COMMUNITY, kToken);
    twwt::SetLogLevel(twwt::LOG_VERBOSE);
    testsupport::LogCapture capture;
    std::string value;
    EXPECT_EQ(0, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    EXPECT_EQ(0, Storage().PutData("k", "v", 1, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY, "",
                                   ThessilClient::kDefaultVisibility, false, nullptr, nullptr));
    twwt::SetLogLevel(0);
    EXPECT_FALSE(capture.lines().empty()) << "the verbose lines were written";
    for (const auto& line : capture.lines())
        EXPECT_EQ(std::string::npos, line.text.find(kToken)) << line.text;
}

TEST_F(ThessilClientTest, AMissingBlobGivesTheStatusAndTheErrorBody) {
    server_.Route("GET", "/data/me/gone", HttpReply::With(404, "no such key"));
    std::string value;
    EXPECT_EQ(404, Get("gone", value));
    EXPECT_EQ("no such key", value);
    server_.Route("GET", "/data/me/empty", HttpReply::With(200, ""));
    EXPECT_EQ(0, Get("empty", value));
    EXPECT_EQ("", value);
}

TEST_F(ThessilClientTest, NothingIsSentBeforeTheInitialisationOrAsynchronously) {
    std::string value;
    EXPECT_EQ(nexa::RESULT_NO_THREAD, Storage().PutData("k", "v", 1, nexa::ACCOUNT_DEVICE,
                                                        nexa::ACCOUNT_DEVICE, "", 1, true, nullptr, nullptr));
    Nexa::DestroyInstance();
    unsetenv("FABLEMOOR_STORAGE_ADDRESS");
    EXPECT_EQ(nexa::RESULT_NO_SERVICE, Nexa::GetInstance()->Initialize("id", false, nullptr, nullptr));
    EXPECT_EQ(nexa::RESULT_NOT_INITIALIZED, Get("k", value));
    setenv("FABLEMOOR_STORAGE_ADDRESS", "evil.example/path?", 1);
    EXPECT_EQ(nexa::RESULT_NO_SERVICE, Nexa::GetInstance()->Initialize("id", false, nullptr, nullptr))
        << "an address that would change the URLs";
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ThessilClientTest, ADestroyWhileAUserHoldsTheClientKeepsIt) {
    Nexa* client = Nexa::GetInstance();
    client->AddUse();
    Nexa::DestroyInstance();
    EXPECT_EQ(client, Nexa::GetInstance());
    EXPECT_TRUE(client->IsInitialized());
    client->RemoveUse();
}

} // namespace
