/*
 * Drives the share and follow requests of the level-up, monster and achievement dialogs against a
 * recorded social connection and a HUD whose clips record the calls made on them. A request may
 * first start a log-in, which the test answers by hand with FinishLogin; the friend manager acts
 * on that answer in its next Update, so a Frame() comes before the results are checked. Started
 * log-ins, posted stories and opened pages collect in logins_, and calls to the dialogs are read
 * back from the HUD's movie. Provider numbers are bits, so 4 | 8 stands for two networks at once.
 */
#include "game/SocialFixture.h"

#include "engine/ui/MovieRecord.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/ui/common/MenuQueries.h"
#include "game/ui/levelup/LevelUpSharing.h"

#include <gtest/gtest.h>

namespace {

using gametest::contractMethods;
using gametest::SocialFixture;

constexpr char kLevelUpSharingStatus[] = "setNetworkConnectionStatus";

// The game's HUD with the connect clips of the three share dialogs.
std::vector<testsupport::ContractClip> shareHudClips() {
    // Each dialog has a clip path of its own, so a recorded call shows which dialog was refreshed.
    return gametest::gameHudClipsWith(
        {contractMethods("LevelUpDialogPlayer.networkConnect", {kLevelUpSharingStatus}),
         contractMethods("monster_info.levelUpShare.box.networkConnect", {kLevelUpSharingStatus}),
         contractMethods("achievementShare.box.networkConnect", {kLevelUpSharingStatus})});
}

class LevelUpSharingTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        UseHud(shareHudClips());
        ASSERT_NE(hud().GetMovie(), nullptr);
        // The friend manager holds this callback, so a test that replaces the manager has to set
        // it again.
        friends().SetConnectionErrorPrompt([this](uint32_t text) { errors_.push_back(text); });
    }
    FriendManager& friends() { return *game_->friendManager; }
    void Frame() { friends().Update(); }
    // Goes through a whole log-in: start it, answer it with success for the given bits, then let
    // one update take the answer in. The list of started log-ins is emptied last, so a later check
    // sees just those the tested request starts.
    void LogInOn(uint32_t providers) {
        friends().LogInProvider(int32_t(providers), FriendManager::kNetworksLogin, nullptr);
        game_->GetSocialConnection().FinishLogin(true, providers);
        Frame();
        logins_.started.clear();
    }
    // The calls pile up over the test in the order they were made, so back() is the latest one.
    std::vector<std::string> HudCalls() const { return testsupport::contractCalls(*game_->hud->GetMovie()); }
    std::string Level() const { return std::to_string(GetPlayerLevel()); }

    std::vector<uint32_t> errors_;
};

TEST_F(LevelUpSharingTest, AShareWithoutAChosenNetworkPostsOnTheFirstLoggedInOneOnly) {
    struct Case {
        // The cases fix the order of preference: 4 goes before 2, and 2 before 8. With 2 | 4 | 8
        // the share goes to 4, so the lowest bit does not simply win.
        uint32_t loggedIn;
        uint32_t postedOn;
    } const cases[] = {{4 | 8, 4}, {2 | 8, 2}, {2 | 4 | 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedIn);
        // A new manager per case keeps the log-ins of the case before from counting. logins_
        // outlives the manager, so its stories are cleared separately.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        friends().SetConnectionErrorPrompt([this](uint32_t text) { errors_.push_back(text); });
        logins_.stories.clear();
        LogInOn(c.loggedIn);
        ShareOnAnyNetwork(kPlayerLevelUpShare, 0);
        EXPECT_EQ(logins_.stories, std::vector<std::string>{std::to_string(c.postedOn) + " 0 " + Level()});
        EXPECT_TRUE(logins_.started.empty()) << "already logged in";
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(LevelUpSharingTest, AShareLoggedInNowhereOnlyRefreshesThatDialogsConnectButtons) {
    const std::pair<int32_t, std::string> kinds[] = {
        {kPlayerLevelUpShare, "LevelUpDialogPlayer.networkConnect"},
        {kMonsterLevelUpShare, "monster_info.levelUpShare.box.networkConnect"},
        {kAchievementShare, "achievementShare.box.networkConnect"},
    };
    for (const auto& kind : kinds) {
        ShareOnAnyNetwork(kind.first, 0);
        const std::vector<std::string> calls = HudCalls();
        ASSERT_FALSE(calls.empty());
        // rfind with position 0 matches only at the start of the string, so this checks clip and
        // method and leaves the arguments open.
        EXPECT_EQ(calls.back().rfind(kind.second + "." + kLevelUpSharingStatus + "(", 0), 0u) << calls.back();
    }
    // One call per share and none besides: three kinds, three calls.
    EXPECT_EQ(HudCalls().size(), std::size(kinds));
    EXPECT_TRUE(logins_.stories.empty());
    EXPECT_TRUE(logins_.started.empty());
}

TEST_F(LevelUpSharingTest, ARequestLogsInFirstAndPostsOnlyOnSuccess) {
    PostSocialRequest(kPlayerLevelUpShare, 4, 0);
    // The request names network 4, but the log-in it starts covers 6, which is 2 | 4.
    ASSERT_EQ(logins_.started, std::vector<std::string>{"6 kind 1"});
    game_->GetSocialConnection().FinishLogin(false, 0);
    Frame();
    EXPECT_TRUE(logins_.stories.empty()) << "a failed log-in posts nothing";

    // The failed log-in must not block a later try, so the same request is made again and this
    // time answered with success.
    PostSocialRequest(kPlayerLevelUpShare, 4, 0);
    game_->GetSocialConnection().FinishLogin(true, 4);
    Frame();
    EXPECT_EQ(logins_.stories, std::vector<std::string>{"4 0 " + Level()});
    ASSERT_FALSE(HudCalls().empty());
    // A successful log-in also refreshes the connect buttons of the dialog that asked.
    EXPECT_EQ(HudCalls().back().rfind("LevelUpDialogPlayer.networkConnect.setNetworkConnectionStatus(", 0),
              0u);
}

TEST_F(LevelUpSharingTest, ATwitterShareLogsInOnTwitterAfterTheNetworksLogIn) {
    PostSocialRequest(kPlayerLevelUpShare, 8, 0);
    // The first answer brings only network 4. The share wants 8, so it stays unposted and a second
    // log-in, for 8 alone, follows.
    game_->GetSocialConnection().FinishLogin(true, 4);
    Frame();
    EXPECT_EQ(logins_.started, (std::vector<std::string>{"6 kind 1", "8 kind 1"}));
    EXPECT_TRUE(logins_.stories.empty());
    game_->GetSocialConnection().FinishLogin(true, 8);
    Frame();
    EXPECT_EQ(logins_.stories, std::vector<std::string>{"8 0 " + Level()}) << "not on Facebook";
}

TEST_F(LevelUpSharingTest, WithoutNetworkARequestShowsTheNoConnectionMessageAndStartsNothing) {
    reachable = false;
    NetworkStatus::GetInstance()->IsReachable(true);
    PostSocialRequest(kAchievementShare, 4, 0);
    PostSocialRequest(kTwitterFollow, 8, 0);
    // Both requests are refused with the same text, one entry each, whichever network they name.
    EXPECT_EQ(errors_,
              (std::vector<uint32_t>{FriendManager::kNoConnectionText, FriendManager::kNoConnectionText}));
    EXPECT_TRUE(logins_.started.empty());
    EXPECT_TRUE(logins_.pages.empty());
}

TEST_F(LevelUpSharingTest, AMonsterShareOutsideTheCloseUpPostsNothing) {
    // Both networks are logged in beforehand, so a missing log-in cannot be the reason that
    // nothing is posted.
    LogInOn(4 | 8);
    PostSocialRequest(kMonsterLevelUpShare, 4, 0);
    EXPECT_TRUE(logins_.stories.empty());
    EXPECT_TRUE(HudCalls().empty());
}

TEST_F(LevelUpSharingTest, AFollowOpensTheMakersPageAndAConfirmedFollowIsRewardedOnce) {
    std::vector<uint32_t> rewarded;
    friends().SetFollowReward([&rewarded](uint32_t provider) { rewarded.push_back(provider); });
    friends().SetUserName(8, "bird");
    LogInOn(4 | 8);
    PostSocialRequest(kTwitterFollow, 8, 0);
    // The page opens and the check starts within the request itself, before any update. The check
    // carries the user name set above.
    EXPECT_EQ(logins_.pages, (std::vector<std::string>{"page 8", "check 8 bird"}));
    Frame();
    EXPECT_TRUE(friends().GetBusyIndicator().IsShown()) << "busy while the check runs";
    game_->GetSocialConnection().FinishFollowCheck(true);
    Frame();
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
    // The second follow is confirmed just like the first, yet the list still holds a single 8.
    PostSocialRequest(kTwitterFollow, 8, 0);
    game_->GetSocialConnection().FinishFollowCheck(true);
    Frame();
    EXPECT_EQ(rewarded, std::vector<uint32_t>{8}) << "once";
    EXPECT_TRUE(friends().IsFollowRewarded(8));
    EXPECT_FALSE(friends().IsFollowRewarded(4));
}

TEST_F(LevelUpSharingTest, AFollowCheckThatCannotStartLeavesNoBusyOverlay) {
    // The recorder still notes the attempted check, so "check 4 me" appears although no answer
    // will follow.
    logins_.followChecks = false;
    friends().SetUserName(4, "me");
    LogInOn(4);
    FollowMakerOnFacebook();
    Frame();
    EXPECT_EQ(logins_.pages, (std::vector<std::string>{"page 4", "check 4 me"}));
    EXPECT_FALSE(friends().GetBusyIndicator().IsShown());
    // The depth is compared as well as the visibility, so that a show without its matching hide is
    // noticed.
    EXPECT_EQ(friends().GetBusyIndicator().GetDepth(), 0);
}

TEST_F(LevelUpSharingTest, TheMonstersShareDialogNamesItsSpeciesAndOpensFromItsShowLabel) {
    constexpr int kMonsterShareEntry = 133;
    // The placeholder stands twice in the text, which shows that each occurrence is replaced. The
    // species' name key "kind" is translated to "Drake".
    UseTexts({{kMonsterShareEntry, "My #Monster# and its #Monster# friends"}}, {}, 0, {{"kind", "Drake"}});
    // Replaces the HUD from SetUp, as this test needs the dialog clip itself to take calls rather
    // than its connect buttons.
    UseHud(gametest::gameHudClipsWith(
        {contractMethods("monster_info.levelUpShare", {"onContent", "enableShare"})}));
    auto species = std::make_shared<MonsterTemplate>("monster");
    species->SetName("kind");
    const boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(species));
    ShowMonsterLevelUpShare(*monster);
    const std::vector<std::string> calls = HudCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("monster_info.levelUpShare.onContent(", 0), 0u) << calls[0];
    // The recorded call is matched only by its beginning, so the content is built once more here
    // to look at its members.
    const MovieRecord content = BuildMonsterLevelUpShareContent(*monster);
    ASSERT_EQ(content.GetMembers().size(), 2u);
    EXPECT_EQ(content.GetMembers()[0].first, "uid");
    // The uid member carries the translated name, not the key "kind" or the template's "monster".
    EXPECT_EQ(std::string(content.Get("uid").toString()), "Drake");
    const std::string text = content.Get("text").toString();
    EXPECT_NE(text.find("My Drake and its Drake friends"), std::string::npos) << text;
    EXPECT_EQ(calls[1], "monster_info.levelUpShare.enableShare(true)");
    EXPECT_TRUE(IsLevelUpShareShown());
    EXPECT_EQ(hud().GetClip("monster_info.levelUpShare").label, "show");
    HideMonsterLevelUpShare();
    EXPECT_EQ(hud().GetClip("monster_info.levelUpShare").label, "hide");
    EXPECT_FALSE(IsLevelUpShareShown());
}

} // namespace
