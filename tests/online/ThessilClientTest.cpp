/*
 * Drives the storage client against a loopback server and checks the exact requests it sends, the
 * results it returns and what reaches the log. The fixture initialises Nexa and routes every
 * /data/ path to a stored text, and its Get and Put helpers call the client while LastRequest
 * renders what the server saw. Tests that need another answer remove the broad route first and add
 * a narrower one. The last two tests work on the Nexa singleton itself: a refused configuration
 * address and a destroy that a registered client holds back.
 */
#include "online/nexa/ThessilClient.h"
#include "online/nexa/Nexa.h"

#include "NexaFixture.h"
#include "online/nexa/NexaLog.h"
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

class ThessilClientTest : public nexatest::NexaOnLoopback {
protected:
    void SetUp() override {
        NexaOnLoopback::SetUp();
        platform_.Allow("twlive:t&1", "pw");
        // A fatal failure here makes gtest skip the test body, so no test runs on an instance that
        // failed to initialise.
        ASSERT_EQ(0, Initialize());
        server_.Route("", "/data/*", HttpReply::With(200, "stored text"));
    }

    ThessilClient& Storage() { return Nexa::GetInstance()->GetThessilClient(); }
    // Copies the returned array into value and frees it with delete[], since the caller owns it.
    // The size starts at -1 so that a call which leaves it unset fails the comparison below:
    // size_t(-1) is not the 0 of an empty string. A failed request therefore has to set the size
    // to 0 as well.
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
    // Joins method, path and body with blanks. A GET has an empty body, so its expected text ends
    // in a blank, while a POST carries its parameters, token included, after the second blank.
    std::string LastRequest() const {
        const auto requests = RequestsTo("/data/");
        return requests.empty()
                   ? ""
                   : requests.back().method + " " + requests.back().path + " " + requests.back().body;
    }
};

// The credentials type and user choose the owner segment, while the token stays that of the device
// account in each case. An empty user or "me" gives me; any other user gives type:user with the
// colon escaped. The slash of "a/b" becomes %2F, so it cannot split the segment in two.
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
        EXPECT_EQ(std::string("GET ") + c.path + "?access_token=device-token ", LastRequest());
    }
}

TEST_F(ThessilClientTest, AStoreSendsTheTextUpToItsFirstNulAndTheVisibilityName) {
    // The explicit length 11 counts 4 characters, the NUL and the 6 of "hidden"; without it the
    // string would already end at the NUL and the cut would go untested.
    EXPECT_EQ(0, Put("k", std::string("a+b=\0hidden", 11), 1));
    EXPECT_EQ("POST /data/me/k access_token=device-token&data=a%2Bb%3D&visibility=public", LastRequest());
    EXPECT_EQ(0, Put("k", "plain", ThessilClient::kDefaultVisibility));
    EXPECT_EQ("POST /data/me/k access_token=device-token&data=plain&visibility=private", LastRequest());
}

TEST_F(ThessilClientTest, ALoggedInAccountSendsItsAccessToken) {
    std::string value;
    EXPECT_EQ(nexa::RESULT_NOT_LOGGED_IN, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    EXPECT_TRUE(RequestsTo("/data/").empty()) << "nothing is sent";
    ASSERT_EQ(0, Nexa::GetInstance()->Login(nexa::ACCOUNT_COMMUNITY, "t&1", "pw", false, nullptr, nullptr));
    EXPECT_EQ(0, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    // The ampersand of the token is sent as %26, since a bare one would end the parameter and
    // start another.
    EXPECT_EQ("GET /data/me/k?access_token=token-t%261 ", LastRequest());
}

TEST_F(ThessilClientTest, NoLogLineCarriesTheAccessToken) {
    const std::string kToken = testsupport::LoopbackPlatform::TokenOf("t&1");
    // Both loggers, that of the web tools and that of Nexa, are opened fully, so the search below
    // covers their most talkative output.
    twwt::SetLogLevel(twwt::LOG_VERBOSE);
    nexa::SetLogThreshold(nexa::LOG_VERBOSE);
    testsupport::LogCapture capture;
    ASSERT_EQ(0, Nexa::GetInstance()->Login(nexa::ACCOUNT_COMMUNITY, "t&1", "pw", false, nullptr, nullptr));
    std::string value;
    EXPECT_EQ(0, Get("k", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    EXPECT_EQ(0, Storage().PutData("k", "v", 1, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY, "",
                                   ThessilClient::kDefaultVisibility, false, nullptr, nullptr));
    // The broad route also matches the refused key and answers 200, so it goes before the 403
    // route is added.
    server_.RemoveRoute("", "/data/*");
    server_.Route("", "/data/me/refused*", HttpReply::With(403, "refused"));
    EXPECT_EQ(403, Get("refused", value, nexa::ACCOUNT_COMMUNITY, nexa::ACCOUNT_COMMUNITY));
    // The levels are process-wide, so they are put back before the checks and do not spill into
    // later tests.
    twwt::SetLogLevel(0);
    nexa::SetLogThreshold(nexa::LOG_NONE);
    EXPECT_FALSE(capture.lines().empty()) << "the verbose lines were written";
    bool errorLine = false;
    for (const auto& line : capture.lines()) {
        // The prefix "token-t" catches the token both raw, as token-t&1, and escaped, as
        // token-t%261.
        EXPECT_EQ(std::string::npos, line.text.find("token-t")) << line.text;
        EXPECT_EQ(std::string::npos, line.text.find("pw")) << line.text;
        errorLine |= line.text.find("access_token=***") != std::string::npos;
    }
    EXPECT_TRUE(errorLine) << "the failed request's line names the masked token";
}

TEST_F(ThessilClientTest, AMissingBlobGivesTheStatusAndNoBody) {
    server_.RemoveRoute("", "/data/*");
    server_.Route("GET", "/data/me/gone*", HttpReply::With(404, "no such key"));
    std::string value;
    EXPECT_EQ(404, Get("gone", value));
    EXPECT_EQ("", value);
    server_.Route("GET", "/data/me/made*", HttpReply::With(204, ""));
    // 200 is turned into 0, but 204 comes back as itself, so a caller cannot take every success to
    // be 0.
    EXPECT_EQ(204, Get("made", value)) << "a status other than 200 below 400 is the result";
    server_.Route("GET", "/data/me/empty*", HttpReply::With(200, ""));
    EXPECT_EQ(0, Get("empty", value));
    EXPECT_EQ("", value);
}

TEST_F(ThessilClientTest, AConfigurationAddressThatWouldChangeTheUrlsIsRefused) {
    // The instance initialised by SetUp has to go first; the next GetInstance then makes one whose
    // own Initialize meets the new address.
    Nexa::DestroyInstance();
    // A slash and a question mark in a host would move the request path and turn what follows into
    // a query.
    setenv("FABLEMOOR_CONFIG_ADDRESS", "evil.example/path?", 1);
    // Requests made during SetUp are already in the list, so the check compares counts instead of
    // expecting none.
    const size_t before = server_.Requests().size();
    EXPECT_NE(0, Nexa::GetInstance()->Initialize("id", false, nullptr, nullptr));
    std::string value;
    EXPECT_EQ(nexa::RESULT_NOT_INITIALIZED, Get("k", value));
    EXPECT_EQ(before, server_.Requests().size());
}

TEST_F(ThessilClientTest, ADestroyWhileAClientHoldsItKeepsIt) {
    Nexa* client = Nexa::GetInstance();
    client->AddClient();
    // With one client registered the destroy returns 0 and leaves the same, still initialised
    // object; once that client is removed it returns 1.
    EXPECT_EQ(0, Nexa::DestroyInstance());
    EXPECT_EQ(client, Nexa::GetInstance());
    EXPECT_TRUE(client->IsInitialized());
    client->RemoveClient();
    EXPECT_EQ(1, Nexa::DestroyInstance());
}

} // namespace
