// The authentication service's account operations: the request each sends, and what comes back.
#include "NexaFixture.h"

#include "online/nexa/BaseJSONServiceResponse.h"

#include <cstdlib>
#include <functional>

namespace {

using nexa::Nexa;
using testsupport::HttpReply;

constexpr int32_t kNexaAccountsDevice = nexa::ACCOUNT_DEVICE;
constexpr int32_t kNexaAccountsCommunity = nexa::ACCOUNT_COMMUNITY;

class NexaAccountsTest : public nexatest::NexaOnLoopback {
protected:
    void SetUp() override {
        NexaOnLoopback::SetUp();
        // The account must be known to the platform before a test logs in with it.
        platform_.Allow("twlive:alice", "pw");
        ASSERT_EQ(0, Initialize());
        // Empty 200 answers for the operations' paths let each call succeed, so that its request
        // can be examined. A test that needs a particular answer sets a route of its own
        // afterwards.
        for (const char* path :
             {"/me/*", "/devices/*", "/encrypt_token", "/verify*", "/twlive:*", "/iphone*", "/korin:*"})
            server_.Route("", path, HttpReply::With(200, ""));
    }
    // The last request that is not a token request.
    std::string Last() const {
        // Searches from the newest request backwards and skips token requests, which an operation
        // may send before its own. The result is method, path and body joined by spaces, so a
        // request without a body ends in a space, as in "POST /twlive:alice/password ". With
        // nothing to show it is empty.
        const auto requests = server_.Requests();
        for (auto request = requests.rbegin(); request != requests.rend(); ++request)
            if (request->path != "/authorize")
                return request->method + " " + request->path + " " + request->body;
        return "";
    }
    std::string DeviceName() { return Client().GetCredentialDetails(kNexaAccountsDevice, 0); }
};

TEST_F(NexaAccountsTest, EachOperationSendsItsRequest) {
    // The operations under /me act for a logged-in account; without this log-in the community
    // cases would be refused with -16.
    ASSERT_EQ(0, Client().Login(kNexaAccountsCommunity, "alice", "pw", false, nullptr, nullptr));
    struct Case {
        const char* name;
        // Kept as a callable so that the operation runs inside the loop, right before Last reads
        // the request it sent.
        std::function<int32_t()> run;
        std::string sent;
    };
    // The arguments hold characters that must be escaped: "p&w" has to travel as p%26w, or the
    // form would end the password at "p" and begin a new field. The space in "bo b" becomes %20 in
    // the path.
    const Case cases[] = {
        {"create",
         [&] { return Client().CreateAccount("bo b", 3, "p&w", "b@x", "fr", false, nullptr, nullptr); },
         "POST /korin:bo%20b password=p%26w&contact_address=b%40x&language=fr"},
        {"retrieve",
         [&] { return Client().RetrievePassword("alice", kNexaAccountsCommunity, false, nullptr, nullptr); },
         "POST /twlive:alice/password "},
        {"change password",
         [&] { return Client().ChangePassword(kNexaAccountsCommunity, "new", false, nullptr, nullptr); },
         "POST /me/credentials/twlive:alice access_token=token-alice&password=new"},
        {"change address",
         [&] {
             return Client().ChangeContactAddress(kNexaAccountsCommunity, "a@x", 1, false, nullptr, nullptr);
         },
         "POST /me/credentials/twlive:alice access_token=token-alice&contact_address=a%40x"},
        {"add credential",
         [&] {
             // Two account types take part: the first is that of the credential being added and
             // becomes credential_type, the second chooses whose token signs the request, here
             // alice's.
             return Client().AddCredential("fb1", "s", 0, kNexaAccountsCommunity, false, nullptr, nullptr);
         },
         "POST /me/credentials username=fb1&password=s&credential_type=facebook&access_token=token-alice"},
        {"add permission",
         [&] {
             // The same split as above: the device type describes the user given the permission,
             // and the community type supplies the token.
             return Client().AddPermission("u", kNexaAccountsDevice, kNexaAccountsCommunity, "storage", false,
                                           nullptr, nullptr);
         },
         "POST /me/permissions username=u&access_token=token-alice&credential_type=iphone&scope=storage"},
        {"register", [&] { return Client().RegisterDevice("iPhone", "N/A", "XX", "en"); },
         "POST /devices/mydevice "
         "access_token=device-token&model=iPhone&carrier=N%2FA&country=XX&language=en"},
        {"authenticate",
         [&] { return Client().SendAuthentificate("", "pw", kNexaAccountsDevice, false, nullptr, nullptr); },
         "POST /iphone/authenticate password=pw"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, c.run()) << c.name;
        EXPECT_EQ(c.sent, Last()) << c.name;
    }
}

TEST_F(NexaAccountsTest, TheDeviceAccountsCredentialChangeNamesItsOwnUser) {
    // No log-in comes first: the device account is usable straight after initialisation and signs
    // with its own token.
    ASSERT_EQ(0, Client().ChangePassword(kNexaAccountsDevice, "new", false, nullptr, nullptr));
    std::string name;
    // The name is Base64 text, in which only "+", "/" and "=" need escaping in a path, so three
    // replacements are enough to build the expected form.
    for (char c : DeviceName())
        name += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
    EXPECT_EQ("POST /me/credentials/iphone:" + name + " access_token=device-token&password=new", Last());
    EXPECT_EQ(-16, Client().ChangePassword(kNexaAccountsCommunity, "new", false, nullptr, nullptr))
        << "not logged in";
}

TEST_F(NexaAccountsTest, AnAccountLookUpNamesTheTableTextAndA404IsNoSuchAccount) {
    // The look-up writes "iPhone" with a capital P where the credential paths write "iphone".
    // Paths are case-sensitive, so the fixture's /iphone* route does not cover this request.
    server_.Route("GET", "/iPhone:someone", HttpReply::With(404, ""));
    // The 404 is translated to -2 here and not passed on as the HTTP status.
    EXPECT_EQ(-2, Client().CheckIfAccountExists("someone", kNexaAccountsDevice, false, nullptr, nullptr));
    server_.Route("GET", "/twlive:alice", HttpReply::With(200, ""));
    EXPECT_EQ(0, Client().CheckIfAccountExists("alice", kNexaAccountsCommunity, false, nullptr, nullptr));
    EXPECT_EQ(-20, Client().CheckIfAccountExists("x", 12, false, nullptr, nullptr))
        << "a type without a name";
}

TEST_F(NexaAccountsTest, TokenAnswersReachTheCallersLocations) {
    // The explicit length keeps the zero byte in the middle; built from the literal alone, the
    // string would end after "e". The size, not a terminator, tells the caller where the answer
    // ends.
    server_.Route("POST", "/encrypt_token", HttpReply::With(200, std::string("e\0n", 3)));
    char* data = nullptr;
    int32_t size = -1;
    ASSERT_EQ(0, Client().EncryptToken("t", "n1", &data, &size, false, nullptr, nullptr));
    ASSERT_EQ(3, size);
    EXPECT_EQ(std::string("e\0n", 3), std::string(data, 3));
    // The buffer now belongs to the caller and is released with free, not delete.
    std::free(data);
    EXPECT_EQ("POST /encrypt_token access_token=t&nonce=n1", Last());
    server_.Route("POST", "/encrypt_token", HttpReply::With(200, ""));
    // A marker to see whether the pointer is touched. After an empty answer it still points at
    // this local, so a caller must look at the size before using or freeing it.
    char kept = 'k';
    data = &kept;
    ASSERT_EQ(0, Client().EncryptToken("t", "n1", &data, &size, false, nullptr, nullptr));
    EXPECT_EQ(0, size);
    EXPECT_EQ(&kept, data) << "an empty answer leaves the pointer";

    // Each array element becomes one response record, and records from this operation carry
    // message type 6.
    server_.Route("", "/verify*", HttpReply::With(200, "[{\"valid\":true},{\"valid\":false}]"));
    std::vector<nexa::BaseJSONServiceResponse> list;
    ASSERT_EQ(0, Client().VerifyToken("t", "n2", &list, false, nullptr, nullptr));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(6, list[0].GetMessageType());
    EXPECT_TRUE(list[0].GetJSONMessage()["valid"].asBool());

    server_.Route("POST", "/authorize", HttpReply::With(200, "{\"access_token\":\"fresh\"}"));
    std::string refreshed;
    ASSERT_EQ(0, Client().RefreshAccessToken(&refreshed, "other", "r1", "storage", false, nullptr, nullptr));
    // The caller gets the whole JSON answer, not the token taken out of it.
    EXPECT_EQ("{\"access_token\":\"fresh\"}", refreshed);
    EXPECT_EQ("client_id=cid&grant_type=refresh_token&refresh_token=r1&scope=storage",
              RequestsTo("/authorize").back().body);
}

} // namespace
