// How the service operations run: refusals that send nothing, asynchronous calls and the operation
// codes they report, the selection of shared codes on the operation thread, answers handed over to
// the caller's list, and the friend import beside a waiting listing.
#include "NexaServicesFixture.h"

#include "online/nexa/AsyncRequest.h"
#include "online/nexa/ServiceManagers.h"
#include "online/nexa/ServiceOperation.h"

#include <functional>
#include <thread>

namespace {

using nexatest::AsyncReport;
using nexatest::NexaServicesTest;
using testsupport::HttpReply;

// Runs operations both directly on the calling thread and on operation threads that deliver their
// outcome to an AsyncReport. An asynchronous test starts the call, waits for the report and only
// then reads the list or the last request, because the operation thread may be writing until that
// moment. RunRecord goes below the public methods and starts a request record built by hand, so a
// test can pick the parameters that decide between operations sharing one code. The remaining
// tests look at what surrounds a call: refusals, queues, thread names, service addresses and a
// whole sequence of calls after a login.
class NexaServiceCallsTest : public NexaServicesTest {
protected:
    // Runs a record on an operation thread as the dispatcher does, and waits for its report.
    void RunRecord(nexa::AsyncRequest* record, AsyncReport& report) {
        // The operation code alone does not settle what runs. FindOperation is given the
        // parameters too, since one code can stand for two operations, so a record must have its
        // parameters filled in before it comes here.
        const nexa::OperationSpec* spec = nexa::FindOperation(record->operation, record->parameters);
        ASSERT_NE(nullptr, spec);
        ASSERT_EQ(0, Client().StartOperationThread(&Client(), record, spec->threadName));
        // The report is a local of the calling test and the thread writes to it through a plain
        // pointer, so the wait also keeps it alive until the callback has run.
        ASSERT_TRUE(report.Wait());
    }
    // An asynchronous call fills this from its operation thread. Read it once the report has
    // arrived, or after a call that was refused and so started nothing.
    Records records_;
};

TEST_F(NexaServiceCallsTest, ATargetWithoutACredentialOrAValueOutsideItsTableSendsNothing) {
    using Call = std::function<int32_t(bool async, AsyncReport* report)>;
    // Each entry takes the async flag and the report as arguments, so the loop below can send the
    // same bad values down both paths and expect the same refusal from each.
    const std::pair<const char*, Call> calls[] = {
        {"connection to the device account",
         [&](bool async, AsyncReport* r) {
             // The social operations cannot name the device account as a target and refuse it.
             // SendMessageToUser differs: it takes that account type as a receiver.
             return Social().AddConnection(kDevice, 0, 6, "u", async, &AsyncReport::Receive, r);
         }},
        {"delete a connection to the device account",
         [&](bool async, AsyncReport* r) {
             return Social().DeleteConnection(kDevice, 0, 6, "u", async, &AsyncReport::Receive, r);
         }},
        {"import from the device account",
         [&](bool async, AsyncReport* r) {
             return Social().ImportFriends(kDevice, &records_, 0, 6, "u", "s", async, &AsyncReport::Receive,
                                           r);
         }},
        {"profile of the device account",
         [&](bool async, AsyncReport* r) {
             return Social().GetProfile(kDevice, &records_, 6, "u", async, &AsyncReport::Receive, r);
         }},
        {"member of the device account",
         [&](bool async, AsyncReport* r) {
             return Social().AddMemberToGroup(kDevice, "g", 6, "u", async, &AsyncReport::Receive, r);
         }},
        {"trophy to the device account",
         [&](bool async, AsyncReport* r) {
             return Social().AwardTrophy(kDevice, 6, "u", "t", async, &AsyncReport::Receive, r);
         }},
        {"achievements of the device account",
         [&](bool async, AsyncReport* r) {
             return Social().ListAchievements(kDevice, &records_, 6, "u", "g", async, &AsyncReport::Receive,
                                              r);
         }},
        {"target type 10",
         [&](bool async, AsyncReport* r) {
             return Social().AddConnection(kDevice, 0, 10, "u", async, &AsyncReport::Receive, r);
         }},
        {"connection type 2",
         [&](bool async, AsyncReport* r) {
             // Connection types are 0 for friend and 1 for neighbor, so 2 is the first value past
             // the end.
             return Social().ListConnections(kDevice, 2, &records_, 0, 0, "", 0, async, &AsyncReport::Receive,
                                             r);
         }},
        {"request type 2",
         [&](bool async, AsyncReport* r) {
             return Social().ListRequests(kDevice, &records_, 2, 0, 0, "", async, &AsyncReport::Receive, r);
         }},
        {"membership 3",
         [&](bool async, AsyncReport* r) {
             // Membership 0 is open, 1 is owner_approved and 2 is private, which makes 3 the first
             // value outside. A check that let it through would read past those names.
             return Social().CreateGroup(kDevice, &records_, "n", "", "", 0, "", 3, nullptr, async,
                                         &AsyncReport::Receive, r);
         }},
        {"wall object type -1",
         [&](bool async, AsyncReport* r) {
             // The lower end needs its own case, because a check against the upper end alone would
             // let a negative number through.
             return Social().ViewWall(kDevice, &records_, -1, "o", async, &AsyncReport::Receive, r);
         }},
        {"transport 4",
         [&](bool async, AsyncReport* r) {
             // Transports run from 0 to 3: c2dm, apns, inbox and secured.
             return Messaging().RetrieveMessages(kDevice, 4, false, &records_, async, &AsyncReport::Receive,
                                                 r);
         }},
        {"receiver type 10",
         [&](bool async, AsyncReport* r) {
             return Messaging().SendMessageToUser(kDevice, 2, "u", 10, "", 0, "p", 1, async,
                                                  &AsyncReport::Receive, r);
         }},
        {"endpoint without a locale",
         [&](bool async, AsyncReport* r) {
             // Transport 1 is valid and the same call succeeds with the locale en, so the empty
             // locale is what causes the refusal here.
             return Messaging().RegisterEndpoint(kDevice, "e", 1, "", "", async, &AsyncReport::Receive, r);
         }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        for (bool async : {false, true}) {
            AsyncReport report;
            // Authorisations are counted as well as service requests: a check made too late would
            // already have fetched a token, even if the operation itself was never sent.
            const size_t authorizations = RequestsTo("/authorize").size();
            EXPECT_EQ(-20, call.second(async, &report));
            EXPECT_TRUE(ServiceRequests().empty());
            EXPECT_EQ(authorizations, RequestsTo("/authorize").size());
            EXPECT_TRUE(records_.empty());
            EXPECT_FALSE(report.done) << "no thread, no callback";
        }
    }
    Client().Update(); // reaps what finished: a thread started by mistake would still be listed
    EXPECT_FALSE(AsyncReport().done);
}

TEST_F(NexaServiceCallsTest, AnAccountNotLoggedInOrAnUninitialisedClientSendsNothing) {
    // This account has had no login in this test, and -16 comes back from the direct and the
    // asynchronous form alike.
    EXPECT_EQ(-16, Social().JoinGroup(kCommunity, "g1", false, nullptr, nullptr));
    // The callback is given a null report. The refusal is returned by the call itself, so no
    // callback is expected to use it.
    EXPECT_EQ(-16, Leaderboards().ClearLeaderboard("t", kCommunity, true, &AsyncReport::Receive, nullptr));
    EXPECT_EQ(-16, Messaging().ShowSubscriptions(kCommunity, &records_, false, nullptr, nullptr));
    EXPECT_EQ(-16, Assets().CreateCoupons(kCommunity, "d", nullptr, 1, 1, 1, false, nullptr, nullptr));
    // From here on even the device account, which needs no login in the other tests, is refused.
    // GetAsset names no account at all and gets the same -19, so this result concerns the client
    // and not the account.
    Client().Deinitialize();
    char* bytes = nullptr;
    int32_t length = -1;
    EXPECT_EQ(-19, Assets().GetAsset("p", &bytes, &length, false, nullptr, nullptr));
    EXPECT_EQ(-19, Social().JoinGroup(kDevice, "g1", true, &AsyncReport::Receive, nullptr));
    EXPECT_TRUE(ServiceRequests().empty());
}

TEST_F(NexaServiceCallsTest, AnAsynchronousListingAnsweredByOneObjectGivesOneConnectionRecord) {
    // The star covers the query that the listing adds after the path.
    server_.Route("GET", "/accounts/me/connections/neighbor*",
                  HttpReply::With(200, "{\"credential\":\"facebook:7\",\"name\":\"x\"}"));
    records_.emplace_back(Json::Value("kept"), 0);
    AsyncReport report;
    ASSERT_EQ(0, Social().ListConnections(kDevice, 1, &records_, 50, 0, "mygame", 0, true,
                                          &AsyncReport::Receive, &report));
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(0, report.result);
    EXPECT_EQ(nexa::OP_LIST_CONNECTIONS, report.operation);
    // The body went into the records, so the report carries no text of its own.
    EXPECT_EQ("", report.response);
    // ListConnections is exactly 15 characters long, the same length at which the other long names
    // in these tests are cut, so the comparison holds however much of the full name survives.
    EXPECT_EQ("ListConnections", report.thread.substr(0, 15)) << report.thread;
    ASSERT_EQ(2u, records_.size()) << "appended to what the list held";
    EXPECT_EQ("kept", records_[0].GetJSONMessage().asString());
    EXPECT_EQ(4, records_[1].GetMessageType());
    EXPECT_EQ("facebook:7", records_[1].GetJSONMessage()["credential"].asString());
}

TEST_F(NexaServiceCallsTest, ListAnswersAreWrappedOnlyWhenTheyDoNotBeginWithABracket) {
    // The number beside each answer is the count of records it must give: an array gives one for
    // each element, a lone object counts as a list of one, and an empty body gives none and is
    // still a success.
    const std::pair<std::string, size_t> answers[] = {
        {"[{\"credential\":\"a\"},{\"credential\":\"b\"}]", 2}, {"{\"credential\":\"a\"}", 1}, {"", 0}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.first);
        server_.Route("GET", "/accounts/me/requests*", HttpReply::With(200, answer.first));
        Records list;
        EXPECT_EQ(0, Social().ListRequests(kDevice, &list, 0, 0, 0, "", false, nullptr, nullptr));
        ASSERT_EQ(answer.second, list.size());
        for (const auto& record : list)
            EXPECT_EQ(7, record.GetMessageType());
    }
}

// The friend import has its own queue: it goes out while a listing waits for its answer, where a
// second social call from another thread waits behind the listing.
TEST_F(NexaServiceCallsTest, TheFriendImportIsOnTheWireWhileAListingStillWaits) {
    HttpReply slow = HttpReply::With(200, "[{\"credential\":\"facebook:1\"}]");
    // The reply begins and then halts, which holds the listing in the middle of its answer until
    // ReleaseStalls is called.
    slow.stallAfter = 1;
    server_.Route("GET", "/accounts/me/connections/friend*", slow);
    server_.Route("POST", "/accounts/me/connections/friend/import*", HttpReply::With(200, "{\"a\":1}"));
    AsyncReport listing;
    ASSERT_EQ(0, Social().ListConnections(kDevice, 0, &records_, 50, 0, "mygame", 0, true,
                                          &AsyncReport::Receive, &listing));
    // This wait has to come before the next two calls. Without it they might go out before the
    // listing has taken its place, and the test would show nothing about the queues.
    ASSERT_TRUE(server_.WaitForStall(20000));
    int32_t joined = -1;
    // JoinGroup is synchronous and has to wait behind the listing, so it needs a thread of its
    // own. Made on the test thread it would block before the release that lets it go on.
    std::thread joiner([&] { joined = Social().JoinGroup(kDevice, "g1", false, nullptr, nullptr); });
    Records imported;
    // Made on the test thread while the stall still holds: that it returns at all shows it does
    // not share the listing's queue.
    EXPECT_EQ(0, Social().ImportFriends(kDevice, &imported, 0, 0, "42", "s", false, nullptr, nullptr));
    EXPECT_FALSE(listing.done) << "the listing still waits for the rest of its answer";
    ASSERT_EQ(1u, imported.size());
    EXPECT_EQ(5, imported[0].GetMessageType());
    EXPECT_EQ(0u, Count("POST", "/groups/g1/members")) << "the second social call waits behind the listing";
    // The release must come before the wait and the join, since the listing waits for the stalled
    // reply and the joiner waits for the listing. The value of joined is read after join, when the
    // other thread has finished writing it.
    server_.ReleaseStalls();
    ASSERT_TRUE(listing.Wait());
    joiner.join();
    EXPECT_EQ(0, listing.result);
    EXPECT_EQ(0, joined);
    ASSERT_EQ(1u, records_.size());
    EXPECT_EQ(1u, Count("POST", "/groups/g1/members"));
}

TEST_F(NexaServiceCallsTest, SharedCodesRunTheOperationTheirRecordNames) {
    {
        AsyncReport report;
        ASSERT_EQ(0, Leaderboards().UpdateLeaderboardForMyPosition("t", kDevice, 3, true, "", nullptr, true,
                                                                   &AsyncReport::Receive, &report));
        ASSERT_TRUE(report.Wait());
        EXPECT_EQ(nexa::OP_UPDATE_LEADERBOARD, report.operation);
        EXPECT_EQ("UpdateLeaderboa", report.thread) << "the name as the system cuts it";
        EXPECT_EQ("POST /leaderboards/desc/t/me access_token=device-token&score=3&replace_score_if=higher",
                  LastServiceRequest());
    }
    {
        AsyncReport report;
        auto* record = new nexa::AsyncRequest(nexa::OP_UPDATE_LEADERBOARD, &AsyncReport::Receive, &report);
        // The empty entry_name selects the update of the player's own position. The record says
        // nothing about replacing higher scores, and the request carries lower, the same as when
        // false is passed, so a value left out counts as false.
        record->parameters = nexa::OperationValues(
            {{"entry_name", ""}, {"leaderboard_name", "t"}, {"accountType", kDevice}, {"score", 4u}});
        // The full name is taken from the operation's entry, because the thread would show just
        // UpdateLeaderboa, which does not tell one leaderboard update from another.
        EXPECT_EQ("UpdateLeaderboardForMyPosition Thread",
                  std::string(nexa::FindOperation(record->operation, record->parameters)->threadName));
        RunRecord(record, report);
        EXPECT_EQ(nexa::OP_UPDATE_LEADERBOARD, report.operation);
        EXPECT_EQ("POST /leaderboards/desc/t/me access_token=device-token&score=4&replace_score_if=lower",
                  LastServiceRequest());
    }
    {
        AsyncReport report;
        auto* record = new nexa::AsyncRequest(nexa::OP_ADD_MEMBER_TO_GROUP, &AsyncReport::Receive, &report);
        // The record gives a target type but no member, so the shared code runs JoinGroup, which
        // sends credential=me. Calling AddMemberToGroup directly with an empty name does not
        // switch over: it sends the bare prefix facebook%3A.
        record->parameters =
            nexa::OperationValues({{"accountType", kDevice}, {"group_id", "g1"}, {"targetAccountType", 0}});
        RunRecord(record, report);
        EXPECT_EQ(nexa::OP_ADD_MEMBER_TO_GROUP, report.operation);
        EXPECT_EQ("JoinGroup Threa", report.thread);
        EXPECT_EQ("POST /groups/g1/members access_token=device-token&credential=me", LastServiceRequest());
    }
    {
        AsyncReport report;
        ASSERT_EQ(0,
                  Social().DeleteMemberFromGroup(kDevice, "g1", 0, "", true, &AsyncReport::Receive, &report));
        ASSERT_TRUE(report.Wait());
        EXPECT_EQ("POST /groups/g1/members/me/delete access_token=device-token", LastServiceRequest())
            << "no member named: the account leaves";
    }
    {
        AsyncReport report;
        // The first true chooses leaving the list, hence unsubscribe in the path; the second is
        // the async flag.
        ASSERT_EQ(0, Messaging().UpdateListSubscription(kDevice, "news", true, true, &AsyncReport::Receive,
                                                        &report));
        ASSERT_TRUE(report.Wait());
        EXPECT_EQ(nexa::OP_UPDATE_LIST_SUBSCRIPTION, report.operation);
        EXPECT_EQ("POST /lists/news/me/unsubscribe access_token=device-token", LastServiceRequest());
    }
}

TEST_F(NexaServiceCallsTest, OperationThreadsCarryTheirNames) {
    // Awarding a trophy and viewing a wall share a thread name, so the name alone does not tell
    // which one is running. The operation code in the report does.
    const std::pair<int32_t, const char*> names[] = {
        {nexa::OP_AWARD_TROPHY, "ViewWall Thread"},
        {nexa::OP_VIEW_WALL, "ViewWall Thread"},
        {nexa::OP_IGNORE_REQUEST, "IgnoreRequest Thread"},
        {nexa::OP_GET_ASSET_HASH, "GetAssetHash Thread"},
        {nexa::OP_UPDATE_LIST_SUBSCRIPTION, "UpdateListSubscription Thread"},
        {nexa::OP_MEMBER_UPDATE_CUSTOM_FIELDS, "MemberUpdateCustomFields Thread"}};
    for (const auto& name : names)
        EXPECT_EQ(name.second, std::string(nexa::OperationThreadName(name.first))) << name.first;
    AsyncReport report;
    ASSERT_EQ(0, Social().AwardTrophy(kDevice, 0, "42", "t1", true, &AsyncReport::Receive, &report));
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(0, report.result);
    EXPECT_EQ(nexa::OP_AWARD_TROPHY, report.operation);
    // At 15 characters this name just fits and arrives whole.
    EXPECT_EQ("ViewWall Thread", report.thread);
}

TEST_F(NexaServiceCallsTest, EachServiceIsCreatedOnFirstUseAndTakesTheAddressTheLocatorReportsForIt) {
    Records list;
    char* bytes = nullptr;
    int32_t length = 0;
    ASSERT_EQ(0, Messaging().ShowSubscriptions(kDevice, &list, false, nullptr, nullptr));
    ASSERT_EQ(0, Leaderboards().ClearLeaderboard("t", kDevice, false, nullptr, nullptr));
    ASSERT_EQ(0, Social().JoinGroup(kDevice, "g", false, nullptr, nullptr));
    ASSERT_EQ(0, Assets().GetAsset("p", &bytes, &length, false, nullptr, nullptr));
    // Four lookups serve five managers: type 27 below has two, but its service is looked up once.
    for (const char* name : {"message", "leaderboard", "social", "asset"})
        EXPECT_EQ(1u, Count("GET", std::string("/locate?service=") + name)) << name;
    // Any text that differs from the server's address will do, as no service call follows the
    // refresh.
    std::string moved = "127.0.0.1:1";
    const std::pair<int32_t, std::vector<nexa::BaseServiceManager*>> types[] = {
        {24, {Client().GetPellor()}},
        {26, {Client().GetBrennos()}},
        {27, {Client().GetCalvex(), Client().GetCalvexImport()}},
        {28, {Client().GetNimra()}}};
    for (const auto& type : types) {
        for (nexa::BaseServiceManager* manager : type.second) {
            ASSERT_NE(nullptr, manager) << type.first;
            // The old address is checked right before each type's own refresh. A refresh that also
            // changed the managers of a later type would therefore fail here on the next pass.
            EXPECT_EQ(server_.Address(), manager->GetServiceUrl());
        }
        nexa::Nexa::OnServiceUrlRefreshed(type.first, &moved, 0, &Client());
        // Where a type has two managers both must take the new address, or the friend import would
        // keep calling the old one.
        for (nexa::BaseServiceManager* manager : type.second)
            EXPECT_EQ(moved, manager->GetServiceUrl()) << type.first;
    }
    Client().Deinitialize();
    EXPECT_FALSE(Client().HasServiceManagers());
}

TEST_F(NexaServiceCallsTest, FifteenSocialAnswersMakeTheNextPassLocateTheSocialServiceAgain) {
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(0, Social().JoinGroup(kDevice, "g", false, nullptr, nullptr));
    // The first JoinGroup accounts for one lookup, so the second is the repeated one. It is not
    // part of the fifteenth call, which may return before it, so the test polls for it.
    EXPECT_TRUE(testsupport::WaitUntil([this] { return Count("GET", "/locate?service=social") >= 2; }));
}

// The game's own calls: the device's push token on "apns", a gift to a friend on "inbox", its mail
// fetched with deletion, and its friend list of the community service's connections.
TEST_F(NexaServiceCallsTest, TheGamesCallsAsItMakesThem) {
    platform_.Allow("twlive:abc", "pw");
    // The login has to come first, since calls for this account return -16 without it. It must
    // also follow Allow, which makes the server side accept the pair.
    ASSERT_EQ(0, Client().Login(kCommunity, "abc", "pw", false, nullptr, nullptr));
    static const char kGift[] = "{\"gift\":\"egg\"}";
    server_.Route("GET", "/messages/inbox/me*", HttpReply::With(200, "[{\"id\":\"m1\",\"gift\":\"egg\"}]"));
    server_.Route("GET", "/accounts/me/connections/friend*",
                  HttpReply::With(200, "[{\"credential\":\"twlive:f1\"},{\"credential\":\"twlive:f2\"}]"));
    // Every call gets a fresh report, and the helper returns after that report has arrived, so the
    // last request and the lists can be read straight after it.
    const auto runs = [](const std::function<int32_t(AsyncReport&)>& call) {
        AsyncReport report;
        EXPECT_EQ(0, call(report));
        EXPECT_TRUE(report.Wait());
        EXPECT_EQ(0, report.result);
    };
    runs([&](AsyncReport& r) {
        // Registered for the device account, so it carries device-token although another account
        // is logged in; the messages and connections below go out with token-abc.
        return Messaging().RegisterEndpoint(kDevice, "push-1", 1, "en", "", true, &AsyncReport::Receive, &r);
    });
    EXPECT_EQ("POST /transports/apns/endpoints/push-1 access_token=device-token&locale=en",
              LastServiceRequest());
    runs([&](AsyncReport& r) {
        // Subtracting 1 leaves out the closing NUL: the gift text has 14 characters and its array
        // 15.
        return Messaging().SendMessageToUser(kCommunity, 2, "f1", kCommunity, "", 0, kGift,
                                             int32_t(sizeof(kGift) - 1), true, &AsyncReport::Receive, &r);
    });
    EXPECT_EQ("POST /messages/inbox/twlive:f1 access_token=token-abc&payload=%7B%22gift%22%3A%22egg%22%7D",
              LastServiceRequest());
    Records mail;
    runs([&](AsyncReport& r) {
        // The first true asks for deletion, the second makes the call asynchronous.
        return Messaging().RetrieveMessages(kCommunity, 2, true, &mail, true, &AsyncReport::Receive, &r);
    });
    ASSERT_EQ(1u, mail.size());
    EXPECT_EQ("egg", mail[0].GetJSONMessage()["gift"].asString());
    Records friends;
    runs([&](AsyncReport& r) {
        return Social().ListConnections(kCommunity, 0, &friends, 50, 0, "mygame", 0, true,
                                        &AsyncReport::Receive, &r);
    });
    ASSERT_EQ(2u, friends.size());
    EXPECT_EQ("twlive:f2", friends[1].GetJSONMessage()["credential"].asString());
    EXPECT_EQ(0, Social().AddConnection(kCommunity, 0, kCommunity, "f3", false, nullptr, nullptr));
    EXPECT_EQ("POST /accounts/me/connections/friend access_token=token-abc&target_credential=twlive%3Af3",
              LastServiceRequest());
    EXPECT_EQ(-20, Social().AddConnection(kCommunity, 0, kDevice, "f3", false, nullptr, nullptr))
        << "a friend of no known provider";
    runs([&](AsyncReport& r) {
        return Social().DeleteConnection(kCommunity, 0, kCommunity, "f3", true, &AsyncReport::Receive, &r);
    });
    // The colon of a credential is escaped in a connection path, while the inbox path above keeps
    // it as it is.
    EXPECT_EQ("POST /accounts/me/connections/friend/twlive%3Af3/delete access_token=token-abc",
              LastServiceRequest());
}

} // namespace
