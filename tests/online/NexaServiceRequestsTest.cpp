// What the assets, leaderboards, messaging and social operations put on the wire: method, path,
// query or body and the order of their pairs, and the scope each is authorised for.
#include "NexaServicesFixture.h"

#include <cstdlib>
#include <functional>

namespace {

using nexatest::NexaServicesTest;

// Compares the exact request and the authorised scope of each operation with the texts in a table.
// A test fills a vector of cases and hands it to Check, which runs them one by one and
// synchronously on one client. The cases share the fixture's outputs and its clock, so Check
// measures the change in the request counts around each call and not their totals. Where an
// account takes part, its token is the first pair of the query or body, which is why most expected
// texts are put together from this constant.
constexpr char kToken[] = "access_token=device-token";

// The outputs are members so that the lambdas in the tables can refer to them while Check runs.
// Their contents are not looked at here; the requests are what counts.
class NexaServiceRequestsTest : public NexaServicesTest {
protected:
    // The call is kept as a function because it must run between the two counts in Check, not
    // while the table is being built.
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        // Method, path with query, and body are joined by blanks. A GET has no body, so its
        // expected text ends in a blank, and leaving that blank out fails the comparison.
        std::string request; // "METHOD path body"
        std::string scope;   // empty: none is asked for
    };

    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            clock_.Advance(kPastEveryScope); // each case authorises its own scope afresh
            // Both counts are taken after the clock has moved and before the call, so that just
            // the requests of this case fall between them and the checks below.
            const size_t authorizations = RequestsTo("/authorize").size();
            const size_t before = ServiceRequests().size();
            EXPECT_EQ(0, c.call());
            // One operation must send exactly one request. With none, the last request would
            // belong to the case before, so Check stops here and skips the rest of the table.
            ASSERT_EQ(before + 1, ServiceRequests().size());
            EXPECT_EQ(c.request, LastServiceRequest());
            // Without a scope the number of authorisations must stand still. LastScope would be no
            // use for that, as it would still show the scope of an earlier case.
            if (c.scope.empty())
                EXPECT_EQ(authorizations, RequestsTo("/authorize").size());
            else
                EXPECT_EQ(c.scope, LastScope());
        }
    }

    Records records_;
    // The map is sorted by key, so extra pairs go out in key order, whatever order a test lists
    // them in.
    std::map<std::string, std::string> map_;
    char* bytes_ = nullptr;
    int32_t length_ = -1;
    std::string text_;
};

// Reading assets and redeeming a coupon send no token and ask for no scope, while creating coupons
// and uploading need asset_upload. A slash inside an asset name becomes %2F, so it does not add a
// level to the path. A coupon length or use count of 0 is left out of the request, which leaves
// num=10 as the one number sent.
TEST_F(NexaServiceRequestsTest, AssetRequests) {
    // The NUL in the middle shows that an upload goes by its size: three bytes go out as a%00b. A
    // message payload differs, as it ends at the first NUL.
    static const char kBytes[] = {'a', '\0', 'b'};
    Check({
        {"hash of a name with a slash and a blank",
         [&] { return Assets().GetAssetHash("a/b c", &bytes_, &length_, false, nullptr, nullptr); },
         "GET /assets/cid/a%2Fb%20c/hash ", ""},
        {"asset", [&] { return Assets().GetAsset("p1", &bytes_, &length_, false, nullptr, nullptr); },
         "GET /assets/cid/p1 ", ""},
        {"address", [&] { return Assets().GetAssetURL("p1", &text_, false, nullptr, nullptr); },
         "GET /assets/cid/p1/url ", ""},
        {"coupon", [&] { return Assets().RedeemCoupon("C 1", &bytes_, &length_, false, nullptr, nullptr); },
         "GET /coupons/cid/C%201 ", ""},
        {"ten coupons, length and uses 0",
         [&] { return Assets().CreateCoupons(kDevice, "d", &text_, 0, 10, 0, false, nullptr, nullptr); },
         std::string("POST /coupons/cid ") + kToken + "&data=d&num=10", "asset_upload"},
        {"upload with neither flag, NUL bytes included",
         [&] {
             // A flag that is false is left out and not sent as false. The third false is the
             // async flag and has no part in the request.
             return Assets().UploadAsset(kDevice, "p1", kBytes, 3, false, false, false, nullptr, nullptr);
         },
         std::string("POST /assets/cid/p1 ") + kToken + "&data=a%00b", "asset_upload"},
        {"upload with both flags",
         [&] { return Assets().UploadAsset(kDevice, "p1", kBytes, 1, true, true, false, nullptr, nullptr); },
         std::string("POST /assets/cid/p1 ") + kToken + "&data=a&override=true&only_this_client=true",
         "asset_upload"},
        {"upload of no bytes",
         [&] {
             // With size 0 the whole data pair disappears, not just its value, although the
             // pointer is valid.
             return Assets().UploadAsset(kDevice, "p1", kBytes, 0, false, false, false, nullptr, nullptr);
         },
         std::string("POST /assets/cid/p1 ") + kToken, "asset_upload"},
    });
}

TEST_F(NexaServiceRequestsTest, LeaderboardRequests) {
    // The key a sorts before b, so the empty value is the first one reached when the extra pairs
    // are written.
    map_ = {{"b", "x"}, {"a", ""}};
    Check({
        {"score 0 for my position",
         [&] {
             // A score of 0 is a real score and is sent, unlike a limit, offset or delay of 0,
             // which is left out. The true after it asks for replace_score_if=higher, and false
             // would give lower.
             return Leaderboards().UpdateLeaderboardForMyPosition("t 1", kDevice, 0, true, "", nullptr, false,
                                                                  nullptr, nullptr);
         },
         std::string("POST /leaderboards/desc/t%201/me ") + kToken + "&score=0&replace_score_if=higher",
         "leaderboard"},
        {"an extra value that is empty leaves a lone &",
         [&] {
             // Traced through the map: a has no value and leaves just its &, then b adds &b=x,
             // which together read &&b=x after the display name. Group fields behave differently
             // and drop an empty value without a trace.
             return Leaderboards().UpdateLeaderboardForMyPosition("t", kDevice, 7, false, "Al B", &map_,
                                                                  false, nullptr, nullptr);
         },
         std::string("POST /leaderboards/desc/t/me ") + kToken +
             "&score=7&replace_score_if=lower&display_name=Al%20B&&b=x",
         "leaderboard"},
        {"another entry sends the player's own credential",
         [&] {
             // The entry bob is not the player's own, so the request needs the override scope and
             // adds the credential of the account that sends it, facebook:42 in escaped form.
             return Leaderboards().UpdateLeaderboardGeneric("t", "bob", kFacebook, 5, true, "", nullptr,
                                                            false, nullptr, nullptr);
         },
         "POST /leaderboards/desc/t/bob access_token=token-42&score=5&replace_score_if=higher"
         "&credential=facebook%3A42",
         "leaderboard_override"},
        {"the entry me",
         [&] {
             // The same method with the entry me asks for the plain leaderboard scope and adds no
             // credential, so the entry name decides both.
             return Leaderboards().UpdateLeaderboardGeneric("t", "me", kDevice, 5, true, "", nullptr, false,
                                                            nullptr, nullptr);
         },
         std::string("POST /leaderboards/desc/t/me ") + kToken + "&score=5&replace_score_if=higher",
         "leaderboard"},
        {"clear", [&] { return Leaderboards().ClearLeaderboard("t", kDevice, false, nullptr, nullptr); },
         std::string("POST /leaderboards/desc/t/clear ") + kToken, "leaderboard_clear"},
        {"around me/friends",
         [&] {
             // The entry goes into the path with its slash kept, unlike an asset name. Asking for
             // friends also widens the scope to leaderboard social. A null list does not stop the
             // request.
             return Leaderboards().GetLeaderboard("t", kDevice, nullptr, "me/friends", 0, 0, false, nullptr,
                                                  nullptr);
         },
         std::string("GET /leaderboards/desc/t/me/friends?") + kToken + " ", "leaderboard social"},
        {"offset 20, limit 10",
         [&] {
             // The offset comes before the limit among these arguments, the reverse of the social
             // listings.
             return Leaderboards().GetLeaderboard("t", kDevice, nullptr, "", 20, 10, false, nullptr, nullptr);
         },
         std::string("GET /leaderboards/desc/t?") + kToken + "&offset=20&limit=10 ", "leaderboard"},
    });
}

// The paths show what the transport numbers mean: 0 is c2dm, 1 apns, 2 inbox and 3 secured.
// Retrieving with deletion is still a GET, with delete=1 as a pair that is left out when nothing
// is to be deleted. An empty id shortens the path: DeleteMessage without one posts to
// /messages/inbox, where an id of m1 gives /messages/inbox/me/m1.
TEST_F(NexaServiceRequestsTest, MessagingRequests) {
    static const char kPayload[] = "{\"gift\":1}";
    Check({
        {"to the device account type, no delay",
         [&] {
             // Size 10 is the whole text without its NUL. In the receiver's path just the name is
             // escaped, so u 1 becomes iPhone:u%201 with its colon kept, where the social paths
             // turn the colon into %3A.
             return Messaging().SendMessageToUser(kDevice, 2, "u 1", kDevice, "", 0, kPayload, 10, false,
                                                  nullptr, nullptr);
         },
         std::string("POST /messages/inbox/iPhone:u%201 ") + kToken + "&payload=%7B%22gift%22%3A1%7D",
         "message"},
        {"a delay and a label, size 0 sends no payload",
         [&] {
             // The size decides whether a payload is sent, not the pointer: kPayload is valid
             // here, yet no payload pair appears. The label and the delay show up because neither
             // is empty or 0.
             return Messaging().SendMessageToUser(kDevice, 0, "u", kFacebook, "l", 30, kPayload, 0, false,
                                                  nullptr, nullptr);
         },
         std::string("POST /messages/c2dm/facebook:u ") + kToken + "&replace_label=l&delay=30", "message"},
        {"endpoint",
         [&] { return Messaging().RegisterEndpoint(kDevice, "ab cd", 1, "en", "", false, nullptr, nullptr); },
         std::string("POST /transports/apns/endpoints/ab%20cd ") + kToken + "&locale=en", "message"},
        {"retrieve and delete",
         [&] { return Messaging().RetrieveMessages(kDevice, 3, true, nullptr, false, nullptr, nullptr); },
         std::string("GET /messages/secured/me?") + kToken + "&delete=1 ", "message"},
        {"retrieve and keep",
         [&] { return Messaging().RetrieveMessages(kDevice, 2, false, nullptr, false, nullptr, nullptr); },
         std::string("GET /messages/inbox/me?") + kToken + " ", "message"},
        {"delete without an id",
         [&] { return Messaging().DeleteMessage(kDevice, 2, "", false, nullptr, nullptr); },
         std::string("POST /messages/inbox ") + kToken, "message"},
        {"delete", [&] { return Messaging().DeleteMessage(kDevice, 2, "m1", false, nullptr, nullptr); },
         std::string("POST /messages/inbox/me/m1 ") + kToken, "message"},
        {"subscribe without a list",
         [&] { return Messaging().Subscribe(kDevice, "", false, nullptr, nullptr); },
         std::string("POST /lists/me ") + kToken, "message"},
        {"unsubscribe", [&] { return Messaging().Unsubscribe(kDevice, "news", false, nullptr, nullptr); },
         std::string("POST /lists/news/me/unsubscribe ") + kToken, "message"},
        {"subscriptions",
         [&] { return Messaging().ShowSubscriptions(kDevice, nullptr, false, nullptr, nullptr); },
         std::string("GET /lists/me?") + kToken + " ", "message"},
    });
}

// Account type 0 gives the prefix facebook and 2 gives twlive, and the colon after it is escaped
// in paths and bodies alike. Deleting, accepting, rejecting and ignoring are POST requests whose
// last path part names the action. For ListRequests type 0 adds connection_approval to the path,
// while type 1 covers every type and adds nothing.
TEST_F(NexaServiceRequestsTest, ConnectionRequestAndProfileRequests) {
    Check({
        {"add a neighbour",
         [&] { return Social().AddConnection(kDevice, 1, 0, "42", false, nullptr, nullptr); },
         std::string("POST /accounts/me/connections/neighbor ") + kToken + "&target_credential=facebook%3A42",
         "social"},
        {"delete", [&] { return Social().DeleteConnection(kDevice, 0, 0, "42", false, nullptr, nullptr); },
         std::string("POST /accounts/me/connections/friend/facebook%3A42/delete ") + kToken, "social"},
        {"exists", [&] { return Social().ConnectionExists(kDevice, 0, 2, "a", false, nullptr, nullptr); },
         std::string("GET /accounts/me/connections/friend/twlive%3Aa?") + kToken + " ", "social"},
        {"import",
         [&] { return Social().ImportFriends(kDevice, nullptr, 0, 0, "42", "s!", false, nullptr, nullptr); },
         std::string("POST /accounts/me/connections/friend/import ") + kToken +
             "&from_credential=facebook%3A42&secret=s%21",
         "social"},
        {"list with limit 50 and a game",
         [&] {
             // Offset 0, and 0 seconds since the last login, count as not given, so just the limit
             // and the game are sent.
             return Social().ListConnections(kDevice, 0, nullptr, 50, 0, "mygame", 0, false, nullptr,
                                             nullptr);
         },
         std::string("GET /accounts/me/connections/friend?") + kToken + "&limit=50&game=mygame ", "social"},
        {"list with every pair",
         [&] {
             // The limit is passed before the offset, but the query has them the other way round:
             // 5, 10 becomes offset=10&limit=5. Swapping two such arguments still compiles, and a
             // case with both values set is what shows it.
             return Social().ListConnections(kDevice, 1, nullptr, 5, 10, "", 60, false, nullptr, nullptr);
         },
         std::string("GET /accounts/me/connections/neighbor?") + kToken +
             "&offset=10&limit=5&seconds_since_last_login=60 ",
         "social"},
        {"requests of every type",
         [&] { return Social().ListRequests(kDevice, nullptr, 1, 20, 0, "", false, nullptr, nullptr); },
         std::string("GET /accounts/me/requests?") + kToken + "&limit=20 ", "social"},
        {"approval requests",
         [&] { return Social().ListRequests(kDevice, nullptr, 0, 0, 0, "new", false, nullptr, nullptr); },
         std::string("GET /accounts/me/requests/connection_approval?") + kToken + "&status=new ", "social"},
        {"accept", [&] { return Social().AcceptRequest(kDevice, "r1", false, nullptr, nullptr); },
         std::string("POST /accounts/me/requests/r1/accept ") + kToken, "social"},
        {"reject", [&] { return Social().RejectRequest(kDevice, "r1", false, nullptr, nullptr); },
         std::string("POST /accounts/me/requests/r1/reject ") + kToken, "social"},
        {"ignore", [&] { return Social().IgnoreRequest(kDevice, "r1", false, nullptr, nullptr); },
         std::string("POST /accounts/me/requests/r1/ignore ") + kToken, "social"},
        {"profile without a language",
         [&] { return Social().UpdateProfile(kDevice, "Al", "", "fr", false, nullptr, nullptr); },
         std::string("POST /accounts/me ") + kToken + "&name=Al&country=fr", "social"},
        {"another's profile",
         [&] { return Social().GetProfile(kDevice, nullptr, 2, "abc", false, nullptr, nullptr); },
         std::string("GET /accounts/twlive%3Aabc?") + kToken + " ", "social"},
    });
}

// Creating a group needs the scope social_group, the other operations here just social. An empty
// id is not refused but left out, so DeleteGroup posts to /groups/delete. AddMemberToGroup with an
// empty name still sends the prefix, while JoinGroup sends credential=me.
TEST_F(NexaServiceRequestsTest, GroupRequests) {
    // The keys here bring their own equals sign, and it appears once on the wire. Listed as z, a,
    // e, the fields go out as a and then z, and the empty e is dropped.
    map_ = {{"z=", "2"}, {"a=", "1 1"}, {"e=", ""}};
    Check({
        {"create with limit 0 and no id",
         [&] {
             // The member limit 0 is left out, but the membership 0 is sent, because there 0 is a
             // real choice and stands for open.
             return Social().CreateGroup(kDevice, nullptr, "n", "", "", 0, "", 0, nullptr, false, nullptr,
                                         nullptr);
         },
         std::string("POST /groups ") + kToken + "&name=n&membership=open", "social_group"},
        {"create with every pair and two fields",
         [&] {
             // Custom fields come after every built-in pair, and their values are escaped: the
             // blank in 1 1 becomes %201 between the two digits.
             return Social().CreateGroup(kDevice, nullptr, "n", "c", "d", 8, "g1", 1, &map_, false, nullptr,
                                         nullptr);
         },
         std::string("POST /groups ") + kToken +
             "&name=n&category=c&description=d&member_limit=8&group_id=g1&membership=owner_approved&a=1%201&"
             "z=2",
         "social_group"},
        {"update names the group in its path",
         [&] {
             // The id moves from the body, where create puts it, to the path, and appears there
             // with its name as group_id=g1. Membership 2 is sent as private.
             return Social().UpdateGroup(kDevice, nullptr, "n", "", "", 0, "g1", 2, nullptr, false, nullptr,
                                         nullptr);
         },
         std::string("POST /groups/group_id=g1 ") + kToken + "&name=n&membership=private", "social"},
        {"delete without an id", [&] { return Social().DeleteGroup(kDevice, "", false, nullptr, nullptr); },
         std::string("POST /groups/delete ") + kToken, "social"},
        {"show", [&] { return Social().ShowGroup(kDevice, nullptr, "g1", false, nullptr, nullptr); },
         std::string("GET /groups/g1?") + kToken + " ", "social"},
        {"search for nothing",
         [&] { return Social().SearchGroups(kDevice, nullptr, "", "", 0, 0, false, nullptr, nullptr); },
         std::string("GET /groups?") + kToken + " ", "social"},
        {"membership",
         [&] { return Social().MembershipCheck(kDevice, nullptr, "g1", 0, "42", false, nullptr, nullptr); },
         std::string("GET /groups/g1/members/facebook%3A42?") + kToken + " ", "social"},
        {"join", [&] { return Social().JoinGroup(kDevice, "g1", false, nullptr, nullptr); },
         std::string("POST /groups/g1/members ") + kToken + "&credential=me", "social"},
        {"leave", [&] { return Social().LeaveGroup(kDevice, "g1", false, nullptr, nullptr); },
         std::string("POST /groups/g1/members/me/delete ") + kToken, "social"},
        {"add a member without a name",
         [&] { return Social().AddMemberToGroup(kDevice, "g1", 0, "", false, nullptr, nullptr); },
         std::string("POST /groups/g1/members ") + kToken + "&credential=facebook%3A", "social"},
        {"remove a member",
         [&] { return Social().DeleteMemberFromGroup(kDevice, "g1", 0, "42", false, nullptr, nullptr); },
         std::string("POST /groups/g1/members/facebook%3A42/delete ") + kToken, "social"},
        {"members",
         [&] { return Social().ListGroupMembers(kDevice, nullptr, "g1", 10, 0, false, nullptr, nullptr); },
         std::string("GET /groups/g1/members?") + kToken + "&limit=10 ", "social"},
        {"a member's fields",
         [&] {
             // Here the group comes first and the account after the map, unlike the other group
             // calls. The member's credential is built from type 2 and the name a, and the fields
             // follow the same order and dropping of empty values as in CreateGroup.
             return Social().MemberUpdateCustomFields("g1", &map_, kDevice, 2, "a", false, nullptr, nullptr);
         },
         std::string("POST /groups/g1/members/twlive%3Aa ") + kToken + "&a=1%201&z=2", "social"},
    });
}

// Creating an event asks for social_event, while changing, reading or deleting one asks for
// social. In AddEventAward a start rank of 0 counts as not given, so the request begins its own
// pairs with end_rank=3.
TEST_F(NexaServiceRequestsTest, EventRequests) {
    Check({
        {"create",
         [&] {
             // Description comes before category among the arguments, but the category is written
             // first in the body. CreateGroup takes the two in the opposite order, so arguments
             // copied from one call to the other would swap them without a compile error.
             return Social().CreateEvent(kDevice, nullptr, "n", "d", "c", "s", "e", "", nullptr, false,
                                         nullptr, nullptr);
         },
         std::string("POST /events ") + kToken + "&name=n&category=c&description=d&start_date=s&end_date=e",
         "social_event"},
        {"update without an id",
         [&] {
             // The first empty text is the event id. Without it the path is the same /events that
             // create posts to, and just the scope tells the two requests apart. The empty dates
             // and texts leave no pairs behind.
             return Social().UpdateEvent(kDevice, nullptr, "", "n", "", "", "", "", "g1", nullptr, false,
                                         nullptr, nullptr);
         },
         std::string("POST /events ") + kToken + "&name=n&group_id=g1", "social"},
        {"delete", [&] { return Social().DeleteEvent(kDevice, "e1", false, nullptr, nullptr); },
         std::string("POST /events/e1/delete ") + kToken, "social"},
        {"show", [&] { return Social().ShowEvent(kDevice, nullptr, "e1", false, nullptr, nullptr); },
         std::string("GET /events/e1?") + kToken + " ", "social"},
        {"search with limit 10",
         [&] { return Social().SearchEvents(kDevice, nullptr, "", "", "", 10, 0, false, nullptr, nullptr); },
         std::string("GET /events?") + kToken + "&limit=10 ", "social"},
        {"tournament",
         [&] {
             // The two texts after the event id are the type and then the leaderboard, in the
             // order in which they are sent.
             return Social().SetTournamentInfo(kDevice, nullptr, "e1", "cup", "t", false, nullptr, nullptr);
         },
         std::string("POST /events/e1/tournament ") + kToken + "&type=cup&leaderboard=t", "social"},
        {"award", [&] { return Social().AddEventAward(kDevice, "e1", 1, 3, "g", false, nullptr, nullptr); },
         std::string("POST /events/e1/awards ") + kToken + "&start_rank=1&end_rank=3&gifts=g", "social"},
        {"award from rank 0",
         [&] { return Social().AddEventAward(kDevice, "e1", 0, 3, "g", false, nullptr, nullptr); },
         std::string("POST /events/e1/awards ") + kToken + "&end_rank=3&gifts=g", "social"},
        {"remove an award names it in the path",
         [&] { return Social().DeleteEventAward(kDevice, "e1", 2, false, nullptr, nullptr); },
         std::string("POST /events/e1/awards&start_rank=2/delete ") + kToken, "social"},
    });
}

// Object type 1 stands for groups, 2 for events and 3 for game_objects. An empty object or
// activity id is left out together with its slash, so the path closes up to /groups/wall or
// /wall/vote. Trophies are awarded and listed on the same path, by POST and GET, but awarding
// needs the scope social_trophies.
TEST_F(NexaServiceRequestsTest, WallAndTrophyRequests) {
    Check({
        {"an event's wall",
         [&] { return Social().ViewWall(kDevice, nullptr, 2, "e1", false, nullptr, nullptr); },
         std::string("GET /events/e1/wall?") + kToken + " ", "social"},
        {"a wall without an object id",
         [&] { return Social().ViewWall(kDevice, nullptr, 1, "", false, nullptr, nullptr); },
         std::string("GET /groups/wall?") + kToken + " ", "social"},
        {"post without a language",
         [&] { return Social().PostOnWall(kDevice, 3, "o1", "hi there", "", false, nullptr, nullptr); },
         std::string("POST /game_objects/o1/wall ") + kToken + "&text=hi%20there", "social"},
        {"vote", [&] { return Social().UpvoteWallPost(kDevice, 1, "g1", "a7", false, nullptr, nullptr); },
         std::string("POST /groups/g1/wall/a7/vote ") + kToken, "social"},
        {"vote without an activity",
         [&] { return Social().UpvoteWallPost(kDevice, 1, "g1", "", false, nullptr, nullptr); },
         std::string("POST /groups/g1/wall/vote ") + kToken, "social"},
        {"trophy", [&] { return Social().AwardTrophy(kDevice, 0, "42", "t1", false, nullptr, nullptr); },
         std::string("POST /accounts/facebook%3A42/trophies ") + kToken + "&trophy_id=t1", "social_trophies"},
        {"achievements",
         [&] { return Social().ListAchievements(kDevice, nullptr, 0, "42", "g", false, nullptr, nullptr); },
         std::string("GET /accounts/facebook%3A42/trophies?") + kToken + "&game=g ", "social"},
    });
}

} // namespace
