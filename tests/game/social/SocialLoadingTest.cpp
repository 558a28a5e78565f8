// The loading step that makes the friend manager and sets up the social networks: its first log-in,
// the community one with the player's account, lists the friends on the loopback platform.
#include "PlatformSession.h"
#include "game/SocialFixture.h"

#include "engine/ui/FriendProviders.h"
#include "game/social/Friend.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequestRecord;

// The names of the two environment variables from which the loading step takes the player's
// account.
constexpr char kUserSetting[] = "FABLEMOOR_COMMUNITY_USER";
constexpr char kPasswordSetting[] = "FABLEMOOR_COMMUNITY_PASSWORD";
constexpr char kFriends[] = "/accounts/me/connections/friend";
// Updates given to a log-in that should not exist, so that it has the chance to show itself.
constexpr int kFrames = 20;

// The step, open to the test.
struct SocialLoadingStep : gametest::OpenGame {
    using Game::LoadSocialNetwork;
};

class SocialLoadingTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        ClientSNSInterface& facade = *socialLib::CSingleton<ClientSNSInterface>::getInstance();
        // The test wrappers are installed before the loading step runs, so the step finds them for
        // all three networks.
        for (int network : {CLIENT_SNS_TWLIVE, CLIENT_SNS_FACEBOOK, CLIENT_SNS_TWITTER})
            facade.installWrapper(network, std::make_unique<TestSNSWrapper>());
        session_.server().Handle("/accounts/*",
                                 [](const HttpRequestRecord&) { return HttpReply::With(200, ""); });
        session_.server().Route("GET", std::string(kFriends) + "*",
                                HttpReply::With(200, "[{\"credential\":\"twlive:pal\"}]"));
        // The platform is told to accept the account, but Start names no user: the log-in itself
        // is left to the loading step.
        session_.Allow("twlive:me", "pw");
        session_.Start();
    }
    void TearDown() override {
        // The settings belong to the whole process; left in place, they would make the test
        // without an account log in.
        unsetenv(kUserSetting);
        unsetenv(kPasswordSetting);
        SocialFixture::TearDown(); // the game and its networks go first
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
        session_.Stop();
    }
    void LoadSocialNetwork() {
        // The using-declaration opens the step to the test but leaves it a member of Game, so the
        // pointer has type Game::* and can be called on game_, which need not be a
        // SocialLoadingStep.
        bool (Game::*step)() = &SocialLoadingStep::LoadSocialNetwork;
        ASSERT_TRUE((game_->*step)());
    }
    FriendManager& friends() { return *game_->friendManager; }
    // The log-ins the platform was asked for.
    size_t LogIns() {
        size_t count = 0;
        for (const HttpRequestRecord& request : session_.server().Requests())
            if (request.path.find("/authenticate") != std::string::npos) ++count;
        return count;
    }

    gametest::PlatformSession session_;
};

TEST_F(SocialLoadingTest, WithTheCommunityAccountTheFirstLogInListsTheFriendsOnThePlatform) {
    // Both settings must be there before the step runs, since it is the step that starts the
    // log-in.
    setenv(kUserSetting, "me", 1);
    setenv(kPasswordSetting, "pw", 1);
    LoadSocialNetwork();
    // The updates carry the log-in's answer and then the listing into the manager, so each poll
    // runs one.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        friends().Update();
        // The uid is the credential without its provider: "twlive:pal" is found as "pal".
        return friends().GetFriend("pal") != nullptr;
    }));
    EXPECT_TRUE(friends().GetFriend("pal")->IsNeighbour());
    EXPECT_TRUE(friends().IsLoggedIn(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin));
    EXPECT_EQ(friends().GetUserName(kCommunityProviderBit), "me");
    // The step and all the updates after it together made one log-in, and that led to one listing.
    EXPECT_EQ(LogIns(), 1u);
    const auto listings = session_.RequestsTo("GET", kFriends);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].path, std::string(kFriends) + "?access_token=token-me&limit=50&game=mygame");
}

TEST_F(SocialLoadingTest, WithoutAnAccountNothingIsAskedOfThePlatform) {
    LoadSocialNetwork();
    EXPECT_EQ(friends().GetLoginState(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin),
              FriendManager::kLoggedOut)
        << "no log-in runs";
    // Nothing can be waited for when nothing should happen, so a fixed 20 updates run before the
    // requests are counted.
    for (int i = 0; i < kFrames; ++i)
        friends().Update();
    EXPECT_EQ(LogIns(), 0u);
    // With the empty method this covers listings, additions and any other account request.
    EXPECT_TRUE(session_.RequestsTo("", "/accounts").empty());
    const std::vector<FriendManager::FriendPtr> known = friends().GetAllFriends();
    // The list is not empty without the platform: two neighbours are built in, and both must be
    // NPCs.
    EXPECT_EQ(known.size(), 2u) << "the built-in neighbours alone";
    for (const FriendManager::FriendPtr& entry : known)
        EXPECT_TRUE(entry->IsNpc()) << entry->GetUid();
    EXPECT_FALSE(friends().IsLoggedIn(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin));
}

} // namespace
