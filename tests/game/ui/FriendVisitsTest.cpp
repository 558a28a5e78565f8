// Visits to friends' islands as the friend manager starts them and as the neighbours menu, the social
// bar and the social action button ask for them.
#include "game/SocialFixture.h"

#include "game/social/VersionUpdater.h"
#include "game/ui/social/SocialNatives.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
// Registered in SetUp as the first built-in friend's uid, so a friend added under this uid is
// visited with state 1 and the others with state 2.
constexpr char kBuiltIn[] = "npc_one";
constexpr uint32_t kFriendVisitsCommunity = 2, kFriendVisitsFacebook = 4;

class FriendVisitsTest : public gametest::SocialFixture {
protected:
    // The base SetUp runs first because the calls after it go through game_. The manager is handed
    // the address of updater_ and a callback that captures this. Both stay valid through TearDown,
    // since gtest calls TearDown before it destroys the fixture.
    void SetUp() override {
        SocialFixture::SetUp();
        setString(ConstantId::FirstBuiltInFriendId, kBuiltIn);
        friends().SetVersionUpdater(&updater_);
        // Text ids are collected instead of shown, so a test can check that a refusal prompted
        // exactly once and that other outcomes did not prompt.
        friends().SetConnectionErrorPrompt([this](uint32_t text) { prompts_.push_back(text); });
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        audio_.reset();
        SocialFixture::TearDown();
    }
    FriendManager& friends() { return *game_->friendManager; }
    // The state asked for (1 a neighbour's visit, 2 a random one) and the friend it visits; "none" when
    // no change was asked for.
    std::string Asked() {
        if (!game_->stateChangePending) return "none";
        // Reading consumes the request: a second call without a new visit answers "none". The
        // visited friend is left as it is, so a following neighbour step starts from the island
        // just asked for.
        game_->stateChangePending = false;
        const std::shared_ptr<Friend>& visited = friends().GetVisitedFriend();
        return std::to_string(game_->stateChangeKind) + " " + (visited ? visited->GetUid() : "nobody");
    }

    VersionUpdater updater_;
    std::vector<uint32_t> prompts_;
    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
    testsupport::NativeCalls Call;
};

// The built-in friend is asked for at level 3 as well as at level 0, while for others levels 0, 1
// and 4 let the visit through and levels 2 and 3 refuse it. A null friend returns false whatever
// the level says.
TEST_F(FriendVisitsTest, ABuiltInFriendIsVisitedAsANeighbourAndAnyoneElseAtRandomWhileTheVersionIsCurrent) {
    const auto npc = AddFriend(kBuiltIn, true);
    const auto ann = AddFriend("ann", true);
    const auto stranger = AddFriend("stranger", false);
    struct Case {
        int32_t level;
        std::shared_ptr<Friend> visited;
        std::string asked;
    } const cases[] = {
        {0, npc, "1 npc_one"}, {0, ann, "2 ann"},     {1, stranger, "2 stranger"}, {2, ann, "none"},
        {3, stranger, "none"}, {3, npc, "1 npc_one"}, {4, ann, "2 ann"},           {0, nullptr, "none"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.level) + " " + (test.visited ? test.visited->GetUid() : "nobody"));
        updater_.SetUpdateLevel(test.level);
        // Clears the friend and the prompts left by the previous case, so that both checks below
        // see this case alone.
        friends().SetVisitedFriend(nullptr);
        prompts_.clear();
        EXPECT_EQ(friends().VisitFriend(test.visited), test.asked != "none");
        EXPECT_EQ(Asked(), test.asked);
        // Only a real friend held back by the level counts as refused. The null case also asks for
        // nothing, but it must not prompt.
        const bool refused = test.visited && test.asked == "none";
        EXPECT_EQ(prompts_, refused ? std::vector<uint32_t>{0x100B2} : std::vector<uint32_t>{});
    }
}

// The ring here is a, b, c, with the stranger skipped although it was added between b and c. Next
// from c wraps to a and previous from a wraps to c. From a friend outside the ring, next enters at
// a and previous at c. A direction that is neither constant, such as 2 or -1, returns false and
// asks for nothing.
TEST_F(FriendVisitsTest, TheNeighbourButtonsGoRoundTheNeighboursAndStartFromTheEndsOutsideThem) {
    AddFriend("a", true);
    AddFriend("b", true);
    AddFriend("stranger", false);
    AddFriend("c", true);
    struct Case {
        const char* from;
        int32_t direction;
        const char* asked;
    } const cases[] = {
        {"b", FriendManager::kNextNeighbour, "2 c"},
        {"c", FriendManager::kNextNeighbour, "2 a"},
        {"a", FriendManager::kPreviousNeighbour, "2 c"},
        {"b", FriendManager::kPreviousNeighbour, "2 a"},
        {"stranger", FriendManager::kNextNeighbour, "2 a"},
        {"stranger", FriendManager::kPreviousNeighbour, "2 c"},
        {"", FriendManager::kNextNeighbour, "2 a"},
        {"b", 2, "none"},
        {"b", -1, "none"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.from) + " " + std::to_string(test.direction));
        friends().SetVisitedFriend(friends().GetFriend(test.from));
        EXPECT_EQ(friends().VisitNeighbour(test.direction), std::string(test.asked) != "none");
        EXPECT_EQ(Asked(), test.asked);
    }
    // The last case set b as the visited friend, yet the start goes to a: it takes the first
    // neighbour and does not step on from the current one.
    EXPECT_TRUE(friends().StartNeighbourVisits());
    EXPECT_EQ(Asked(), "2 a") << "the first neighbour";
}

// The friends are added in an order that matches neither hearts nor menu, so a ring that followed
// insertion would fail. The built-in character has the most hearts, 9, and still comes last.
TEST_F(FriendVisitsTest, VisitsGoRoundTheNeighboursInTheOrderTheMenuListsThem) {
    constexpr uint32_t kCharacterProvider = 16;
    AddFriend("most", true)->SetHearts(5);
    AddFriend("few", true)->SetHearts(1);
    AddFriend(kBuiltIn, true, kCharacterProvider)->SetHearts(9);
    AddFriend("some", true)->SetHearts(3);
    // The players by hearts, most first, then the built-in character (visited as a neighbour).
    const std::vector<std::string> menu{"2 most", "2 some", "2 few", "1 npc_one"};
    EXPECT_TRUE(friends().StartNeighbourVisits());
    EXPECT_EQ(Asked(), menu[0]);
    // Runs one step past the end of the list: with four entries, step 4 gives index 4 % 4 = 0, so
    // the round has to close on the first neighbour again.
    for (size_t step = 1; step <= menu.size(); ++step) {
        EXPECT_TRUE(friends().VisitNeighbour(FriendManager::kNextNeighbour));
        EXPECT_EQ(Asked(), menu[step % menu.size()]) << step;
    }
    // The loop ended on the first entry, so one step back must wrap to the last.
    EXPECT_TRUE(friends().VisitNeighbour(FriendManager::kPreviousNeighbour));
    EXPECT_EQ(Asked(), menu.back());
}

// With a single neighbour that is already being visited, both directions would lead back to the
// same island, so they return false and ask for no state change.
TEST_F(FriendVisitsTest, WithTheVisitedNeighbourAloneOrNoneThereIsNoOtherIslandToGoTo) {
    EXPECT_FALSE(friends().StartNeighbourVisits());
    EXPECT_FALSE(friends().VisitNeighbour(FriendManager::kNextNeighbour));
    const auto only = AddFriend("only", true);
    friends().SetVisitedFriend(only);
    EXPECT_FALSE(friends().VisitNeighbour(FriendManager::kNextNeighbour));
    EXPECT_FALSE(friends().VisitNeighbour(FriendManager::kPreviousNeighbour));
    EXPECT_EQ(Asked(), "none");
    // Now there is a neighbour to go to and only the level stands in the way. The single prompt
    // expected below also proves that the earlier failures, which had no island to offer, did not
    // prompt.
    updater_.SetUpdateLevel(2);
    friends().SetVisitedFriend(nullptr);
    EXPECT_FALSE(friends().StartNeighbourVisits()) << "refused by the version";
    EXPECT_EQ(prompts_, std::vector<uint32_t>{0x100B2});
}

// ann is added as no neighbour, so the home button works for any known friend and does not depend
// on the neighbour ring. The unknown uid goes first to show that it leaves no request behind.
TEST_F(FriendVisitsTest, AFriendsHomeButtonVisitsItsIslandAndAnUnknownUidNothing) {
    AddFriend("ann", false);
    NativeUserHomeOnUp(Call({ASValue("nobody")}));
    EXPECT_EQ(Asked(), "none");
    NativeUserHomeOnUp(Call({ASValue("ann")}));
    EXPECT_EQ(Asked(), "2 ann");
}

// With two neighbours, next from a gives b, and previous from b gives a again, because the first
// press already moved the visited friend. Each press plays the sound once, hence two equal names.
TEST_F(FriendVisitsTest, TheSocialBarsArrowsChangeTheNeighbourAndPlayTheirSound) {
    AddFriend("a", true);
    AddFriend("b", true);
    Visit(friends().GetFriend("a"));
    NativeNextFriend(Call({}));
    EXPECT_EQ(Asked(), "2 b");
    NativePreviousFriend(Call({}));
    EXPECT_EQ(Asked(), "2 a");
    EXPECT_EQ(audio_->Names(),
              (std::vector<std::string>{"EVT_SOCIAL_CHANGE_NEIGHBOUR", "EVT_SOCIAL_CHANGE_NEIGHBOUR"}));
}

TEST_F(FriendVisitsTest, TheSocialActionVisitsTheFirstNeighbourOnceLoggedInElseLogsInOrOpensTheFriendsMenu) {
    UseMenuMovie({gametest::contractMethods("", {"PushMenu", "PopMenu"}),
                  testsupport::contractClip("menu_socialLogin"),
                  testsupport::contractClip("connectionMenu")});
    AddFriend("first", true);
    AddFriend("second", true);

    // The action is chosen by the second argument; the first has no influence on it. Action 1
    // starts a log-in while logged out and visits the first neighbour once logged in.
    NativeSocialActionButton(Call({ASValue("ignored"), ASValue(1)}));
    EXPECT_EQ(Asked(), "none") << "logged out";
    EXPECT_EQ(logins_.started, std::vector<std::string>{"6 kind 2"}) << "the connections' log-in";
    // Ends the log-in started above without success, so that the presses that follow are still
    // made while logged out and with no log-in under way.
    game_->GetSocialConnection().FinishLogin(false, 0);
    friends().Update();

    // Numbers outside the two known actions, here 2 and -1, must neither call the menu movie nor
    // ask for a visit.
    NativeSocialActionButton(Call({ASValue("ignored"), ASValue(2)}));
    NativeSocialActionButton(Call({ASValue("ignored"), ASValue(-1)}));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Asked(), "none");

    // Action 0 while logged out leads to the log-in menu and not to a visit.
    NativeSocialActionButton(Call({ASValue("ignored"), ASValue(0)}));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front(), "PushMenu(menu_socialLogin)");

    // Either provider alone is enough for the visit. Logging out at the end of each round keeps
    // the first provider's log-in from carrying the second round.
    for (const uint32_t provider : {kFriendVisitsCommunity, kFriendVisitsFacebook}) {
        SCOPED_TRACE(provider);
        LogInForConnections(provider);
        NativeSocialActionButton(Call({ASValue("ignored"), ASValue(1)}));
        EXPECT_EQ(Asked(), "2 first");
        EXPECT_TRUE(logins_.started.empty());
        friends().LogOut(provider);
    }
}

} // namespace
