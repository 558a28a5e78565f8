// The platform client against the configuration, locator, authentication and storage services of a
// loopback HTTPS server, on the fake clock.
#include "NexaFixture.h"

#include "online/nexa/Thessil.h"
#include "online/nexa/ThessilClient.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

using nexa::Nexa;
using nexatest::AsyncReport;
using nexatest::NexaOnLoopback;
using testsupport::HttpReply;
using testsupport::LoopbackPlatform;

constexpr int32_t kNexaClientDevice = nexa::ACCOUNT_DEVICE;
constexpr int32_t kNexaClientCommunity = nexa::ACCOUNT_COMMUNITY;

class NexaClientTest : public NexaOnLoopback {
protected:
    nexa::ThessilClient& Storage() { return Client().GetThessilClient(); }
    // Stores synchronously under the key "k" for the device account. The default visibility 1 is
    // sent as "public".
    int32_t Put(const char* data, int32_t size, int32_t visibility = 1) {
        return Storage().PutData("k", data, size, kNexaClientDevice, kNexaClientDevice, "", visibility, false,
                                 nullptr, nullptr);
    }
    // Size starts at -1 and data at null, so a call that leaves them alone can be told from one
    // that reports an empty value. The buffer is handed over to the caller, who releases it with
    // delete[]; on null that does nothing.
    int32_t Get(const std::string& key, std::string& value, int32_t& size) {
        char* data = nullptr;
        size = -1;
        const int32_t result = Storage().GetData(key, &data, &size, kNexaClientDevice, kNexaClientDevice, "",
                                                 false, nullptr, nullptr);
        value.assign(data ? data : "", data ? size_t(size) : 0);
        delete[] data;
        return result;
    }
    int32_t Authorize(const std::string& scope, int32_t account = kNexaClientDevice) {
        return Client().Authorize(scope, account, false, nullptr, nullptr);
    }
    std::vector<testsupport::HttpRequestRecord> Authorizations() const { return RequestsTo("/authorize"); }
};

TEST_F(NexaClientTest, InitializationReadsTheConfigurationAndTheFirstStorageUseLocatesTheService) {
    ASSERT_EQ(0, Initialize());
    EXPECT_TRUE(Nexa::IsInitialized());
    EXPECT_EQ(1u, Count("GET", "/config/cid"));
    EXPECT_EQ("optional", Client().GetInfo());
    EXPECT_EQ(0u, RequestsTo("/locate").size()) << "services are located on first use";
    // The first store needs the storage service's address, and this is what sends the locate
    // request counted below.
    EXPECT_EQ(0, Put("QUJD", 4));
    EXPECT_EQ(1u, Count("GET", "/locate?service=storage")) << "over TLS: the server only speaks HTTPS";
    EXPECT_EQ(0, Initialize()) << "a second initialisation changes nothing";
    EXPECT_EQ(1u, Count("GET", "/config/cid"));
}

TEST_F(NexaClientTest, AFailedConfigurationLeavesTheClientUninitialisedWithoutManagers) {
    server_.Route("GET", "/config/cid", HttpReply::With(500, "down"));
    // A failed configuration request returns its HTTP status as the result, while refusals made by
    // the client itself are negative, such as the -19 below.
    EXPECT_EQ(500, Initialize());
    EXPECT_FALSE(Nexa::IsInitialized());
    EXPECT_FALSE(Client().HasServiceManagers());
    EXPECT_EQ(-19, Put("QUJD", 4));
}

TEST_F(NexaClientTest, WithoutAConfigurationAddressTheIdentityLoadsAndNothingIsSent) {
    unsetenv("FABLEMOOR_CONFIG_ADDRESS");
    EXPECT_NE(0, Initialize());
    EXPECT_FALSE(Nexa::IsInitialized());
    EXPECT_TRUE(server_.Requests().empty());
    // The device identity is written to the user defaults even though initialisation failed. Its
    // text form must parse back to the same 16 bytes the client holds in memory.
    const std::string stored = platform::userDefaultsString("TARNWICK_TWUID");
    std::vector<uint8_t> block;
    ASSERT_TRUE(nexa::TWUID::ParseDescription(stored, block)) << stored;
    // Has to stop the test here, as the comparison below reads 16 bytes of the block.
    ASSERT_GE(block.size(), 16u);
    EXPECT_EQ(0, std::memcmp(block.data(), Client().GetDeviceTWUID().bytes, 16));
}

TEST_F(NexaClientTest, StorageStoresReadsAndReportsAMissingBlob) {
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Put("QUJD", 4));
    const auto puts = RequestsTo("/data/me/k");
    ASSERT_EQ(1u, puts.size());
    EXPECT_EQ("POST", puts[0].method);
    EXPECT_EQ("access_token=device-token&data=QUJD&visibility=public", puts[0].body);
    std::string value;
    int32_t size = 0;
    EXPECT_EQ(0, Get("k", value, size));
    EXPECT_EQ("QUJD", value);
    EXPECT_EQ(404, Get("missing", value, size));
    // Zero, not the -1 that Get starts from: a missing blob still sets the caller's size.
    EXPECT_EQ(0, size);
}

TEST_F(NexaClientTest, AStoreSendsNoMoreThanItsSize) {
    ASSERT_EQ(0, Initialize());
    // The size is an upper limit: 4 of the 6 characters are sent. In the second store the limit is
    // 5, but the NUL after "ab" ends the text sooner.
    ASSERT_EQ(0, Put("abcdef", 4));
    std::string stored;
    ASSERT_TRUE(storage_.Get(LoopbackPlatform::kDeviceToken, "k", stored));
    EXPECT_EQ("abcd", stored);
    ASSERT_EQ(0, Put("ab\0cd", 5));
    ASSERT_TRUE(storage_.Get(LoopbackPlatform::kDeviceToken, "k", stored));
    EXPECT_EQ("ab", stored) << "the text ends at its NUL";
}

TEST_F(NexaClientTest, AnAccountTypeOrVisibilityWithoutANameSendsNothing) {
    ASSERT_EQ(0, Initialize());
    // Taken after initialisation, so that its own requests do not count. An equal number at the
    // end shows the arguments are checked before any token or locate request goes out.
    const size_t before = server_.Requests().size();
    EXPECT_EQ(-20, Put("QUJD", 4, 3));
    EXPECT_EQ(-20, Put("QUJD", 4, -1));
    // Here the visibility is valid and the type 10 is what has no name; the result is the same
    // -20.
    EXPECT_EQ(
        -20, Storage().PutData("k", "QUJD", 4, kNexaClientDevice, 10, "someone", 1, false, nullptr, nullptr));
    EXPECT_EQ(before, server_.Requests().size());
}

TEST_F(NexaClientTest, AScopeIsAskedForOncePerWindowOfUse) {
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Authorize("storage"));
    // One second short of the 20-second window, so the granted scope still counts as live.
    clock_.Advance(19);
    ASSERT_EQ(0, Authorize("storage"));
    EXPECT_EQ(1u, Authorizations().size()) << "the second use within 20 s sends nothing";
}

TEST_F(NexaClientTest, ANewScopeRenewsTheTokenForTheLiveOnesUntilTheyLapse) {
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Authorize("message"));
    clock_.Advance(10);
    ASSERT_EQ(0, Authorize("storage"));
    auto sent = Authorizations();
    ASSERT_EQ(2u, sent.size());
    // Message is 10 s old and still live, so it is asked for again beside the new scope. The new
    // one comes first and %20 is the space between them.
    EXPECT_NE(std::string::npos, sent[1].body.find("&scope=storage%20message&"));
    clock_.Advance(11); // "message" was granted 21 s ago
    ASSERT_EQ(0, Authorize("message"));
    sent = Authorizations();
    ASSERT_EQ(3u, sent.size());
    // Message has lapsed and forces a new request. Storage is only 11 s old, so it is carried
    // along and would otherwise be missing from the new token.
    EXPECT_NE(std::string::npos, sent[2].body.find("&scope=message%20storage&"));
}

TEST_F(NexaClientTest, TheDeviceAccountsTokenRequestAndNoPasswordInAnyQuery) {
    platform_.Allow("twlive:alice", "pw-a");
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Authorize("storage"));
    const auto sent = Authorizations();
    ASSERT_EQ(1u, sent.size());
    const std::string& body = sent[0].body;
    EXPECT_NE(std::string::npos, body.find("&credential_type=iphone&"));
    // Compares the tail of the body, which pins this field to the last place; the check below pins
    // client_id and username to the start.
    EXPECT_EQ("&access_token_only=1", body.substr(body.size() - std::strlen("&access_token_only=1")));
    EXPECT_EQ(0u, body.find("client_id=cid&username="));
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "alice", "pw-a", false, nullptr, nullptr));
    const auto logins = RequestsTo("/twlive:alice/authenticate");
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ("POST", logins[0].method);
    EXPECT_EQ("password=pw-a", logins[0].body);
    // The recorded path includes the query, so looking through each request shows that the
    // password travels in bodies only.
    for (const auto& request : server_.Requests())
        EXPECT_EQ(std::string::npos, request.path.find("password")) << request.path;
}

TEST_F(NexaClientTest, AfterALogOutTheNextAccountGetsItsOwnToken) {
    platform_.Allow("twlive:alice", "pw-a");
    platform_.Allow("twlive:bob", "pw-b");
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "alice", "pw-a", false, nullptr, nullptr));
    ASSERT_EQ(0, Authorize("storage", kNexaClientCommunity));
    EXPECT_EQ(LoopbackPlatform::TokenOf("alice"), Client().GetAccessToken(kNexaClientCommunity));
    // Logging out must also drop the token. If alice's stayed cached for the community type, bob's
    // store below would land in her storage.
    Client().Logout(kNexaClientCommunity);
    EXPECT_EQ("Token NOT Available", Client().GetAccessToken(kNexaClientCommunity));
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "bob", "pw-b", false, nullptr, nullptr));
    // The same scope was granted to alice moments ago on the same clock, so this also shows that
    // her grant does not count as bob's.
    ASSERT_EQ(0, Authorize("storage", kNexaClientCommunity));
    EXPECT_EQ(LoopbackPlatform::TokenOf("bob"), Client().GetAccessToken(kNexaClientCommunity));
    ASSERT_EQ(0, Storage().PutData("k", "Qg==", 4, kNexaClientCommunity, kNexaClientCommunity, "", 0, false,
                                   nullptr, nullptr));
    std::string stored;
    EXPECT_TRUE(storage_.Get(LoopbackPlatform::TokenOf("bob"), "k", stored))
        << "bob saves into his own storage";
    EXPECT_FALSE(storage_.Get(LoopbackPlatform::TokenOf("alice"), "k", stored));
}

TEST_F(NexaClientTest, ARefusedLogInLeavesTheTypeLoggedOut) {
    platform_.Allow("twlive:alice", "pw-a");
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "alice", "pw-a", false, nullptr, nullptr));
    // The attempt names the account that is already logged in, and its failure ends that earlier
    // log-in as well.
    EXPECT_EQ(401, Client().Login(kNexaClientCommunity, "alice", "wrong", false, nullptr, nullptr));
    EXPECT_FALSE(Client().IsLoggedIn(kNexaClientCommunity));
    EXPECT_EQ(-16, Authorize("storage", kNexaClientCommunity));
}

TEST_F(NexaClientTest, CredentialDetailsOfTheDeviceAccount) {
    EXPECT_EQ("NOT INITED", Client().GetCredentialDetails(kNexaClientDevice, 0));
    ASSERT_EQ(0, Initialize());
    const std::string name = Client().GetCredentialDetails(kNexaClientDevice, 0);
    // Sixteen bytes in Base64: five groups of three give 20 characters, and the last byte gives
    // two more and "==", which makes 24.
    EXPECT_EQ(24u, name.size());
    EXPECT_EQ("==", name.substr(22));
    // Detail 2 is the name with its type in front, the form used in credential paths. Detail 3
    // does not exist and gives "ERROR".
    EXPECT_EQ("iphone:" + name, Client().GetCredentialDetails(kNexaClientDevice, 2));
    EXPECT_EQ("NOT LOGGED", Client().GetCredentialDetails(0, 0));
    EXPECT_EQ("ERROR", Client().GetCredentialDetails(kNexaClientDevice, 3));
}

TEST_F(NexaClientTest, AnAsynchronousStoreReportsOnItsOwnThread) {
    ASSERT_EQ(0, Initialize());
    AsyncReport report;
    // Static, so the bytes stay valid whenever the operation thread gets to read them.
    static const char kData[] = "QUJD";
    ASSERT_EQ(0, Storage().PutData("k", kData, 4, kNexaClientDevice, kNexaClientDevice, "", 1, true,
                                   &AsyncReport::Receive, &report));
    ASSERT_TRUE(report.Wait());
    // The report is filled in on the operation's thread, so its fields are read under its mutex.
    std::lock_guard<std::mutex> hold(report.mutex);
    EXPECT_EQ("PutData Thread", report.thread);
    EXPECT_EQ(2, report.operation);
    EXPECT_EQ("", report.response);
    EXPECT_EQ(0, report.result);
    std::string stored;
    EXPECT_TRUE(storage_.Get(LoopbackPlatform::kDeviceToken, "k", stored));
}

TEST_F(NexaClientTest, AnAsynchronousCallBeforeInitialisationIsRefusedWithoutACallback) {
    AsyncReport report;
    // The refusal is the return value alone. A caller that waits for the callback without checking
    // it would wait in vain.
    EXPECT_EQ(-19, Storage().PutData("k", "QUJD", 4, kNexaClientDevice, kNexaClientDevice, "", 1, true,
                                     &AsyncReport::Receive, &report));
    EXPECT_EQ(-19, Client().Login(kNexaClientCommunity, "a", "b", true, &AsyncReport::Receive, &report));
    // The client's end joins every operation thread it started: a callback would have run by then.
    ASSERT_EQ(1, nexa::Nexa::DestroyInstance());
    EXPECT_FALSE(report.done);
}

TEST_F(NexaClientTest, AnAsynchronousLogInDropsTheOldEntryBeforeItsThreadRuns) {
    platform_.Allow("twlive:alice", "pw-a");
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "alice", "pw-a", false, nullptr, nullptr));
    // The accepted log-in's body is empty: chunked, its last chunk is what the stall holds back.
    HttpReply stalled = HttpReply::With(200, "");
    stalled.chunked = true;
    stalled.stallAfter = 0;
    server_.Route("POST", "/twlive:alice/authenticate", stalled);
    AsyncReport report;
    ASSERT_EQ(0, Client().Login(kNexaClientCommunity, "alice", "pw-a", true, &AsyncReport::Receive, &report));
    // Holds as soon as the call returns, whatever the new thread has done by then: the old entry
    // is dropped on the caller's side.
    EXPECT_FALSE(Client().IsLoggedIn(kNexaClientCommunity));
    ASSERT_TRUE(server_.WaitForStall(20000));
    EXPECT_FALSE(Client().IsLoggedIn(kNexaClientCommunity));
    // Must come before the wait, because the log-in cannot finish while the server holds its
    // answer back.
    server_.ReleaseStalls();
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(1, report.operation);
    EXPECT_EQ(0, report.result);
    EXPECT_TRUE(Client().IsLoggedIn(kNexaClientCommunity));
}

TEST_F(NexaClientTest, AnAsynchronousInitialisationReportsOperation72) {
    AsyncReport report;
    ASSERT_EQ(0, Client().Initialize("cid", true, &AsyncReport::Receive, &report));
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(72, report.operation);
    EXPECT_EQ(0, report.result);
    // Fifteen characters, which together with the final NUL fill a 16-byte name buffer.
    EXPECT_EQ("Nexa Initialize", report.thread) << "the thread's name, cut to what the system keeps";
    EXPECT_TRUE(Nexa::IsInitialized());
}

TEST_F(NexaClientTest, AFailedRefreshKeepsTheServiceAddress) {
    ASSERT_EQ(0, Initialize());
    ASSERT_EQ(0, Put("QUJD", 4));
    nexa::Thessil* storage = Client().GetThessil();
    ASSERT_NE(nullptr, storage);
    // A copy, so the later comparisons do not depend on the object whose address is being
    // refreshed.
    const std::string address = storage->GetServiceUrl();
    std::string empty;
    // The callback is called directly, without a request. Operation 23 is the refresh of the
    // storage address; with an error result its empty answer must not replace the address in use.
    Nexa::OnServiceUrlRefreshed(23, &empty, 404, &Client());
    EXPECT_EQ(address, storage->GetServiceUrl());
    std::string answered = "127.0.0.1:1";
    Nexa::OnServiceUrlRefreshed(22, &answered, 0, &Client());
    EXPECT_EQ(address, storage->GetServiceUrl()) << "another service's answer";
    // The right operation with result 0 is the one combination of the three that changes the
    // address.
    Nexa::OnServiceUrlRefreshed(23, &answered, 0, &Client());
    EXPECT_EQ("127.0.0.1:1", storage->GetServiceUrl());
}

TEST_F(NexaClientTest, AnUpdatePassBeforeTheLocatorExistsSkipsTheAbsentManagers) {
    ASSERT_FALSE(Client().HasServiceManagers());
    Client().Update(); // the update thread's first passes run before initialisation creates the locator
    EXPECT_EQ(0, Initialize());
    Client().Update();
    EXPECT_TRUE(Nexa::IsInitialized());
}

TEST_F(NexaClientTest, FifteenAnswersMakeTheNextPassLocateTheServiceAgain) {
    ASSERT_EQ(0, Initialize());
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(0, Put("QUJD", 4));
    // The first store caused one locate request, and the fifteen answers cause the second. That
    // one is sent by a later update pass and not by the last store, so the count has to be waited
    // for.
    EXPECT_TRUE(testsupport::WaitUntil([this] { return Count("GET", "/locate?service=storage") == 2; }));
}

} // namespace
