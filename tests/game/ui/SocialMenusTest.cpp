/*
 * Compares the calls that the social menus, the social bar and the mail icon make on their movies
 * with expected lists, in order. The menu stack and the HUD sit on two separate contract movies,
 * so a test reads Calls() for the menus and ContractHud::Calls for the bar. Log-ins are answered
 * by hand: a test calls FinishLogin and then friendManager->Update(), and the menus react during
 * that update. Free functions keep the state of the connection menu and the error prompt, so
 * TearDown resets it before the base fixture goes.
 */
#include "game/SocialFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MovieRecord.h"
#include "engine/ui/UiFlags.h"
#include "game/ui/social/SocialMenus.h"
#include "game/ui/social/SocialNatives.h"
#include "plume/FunctionCall.h"
#include "support/ContractMovie.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

namespace {

using gametest::SocialFixture;

using gametest::contractClip;
using gametest::contractMethods;

// The game's HUD with the social bar and the mail icon.
std::vector<testsupport::ContractClip> socialHudClips() {
    // Starts from the game's own HUD clips so that the rest of the HUD still finds what it needs.
    // The add-friend button gets no methods because the tests read only its visibility, and the
    // mail count is a text field because its number is written as text, not passed in a call.
    std::vector<testsupport::ContractClip> clips = gametest::gameHudClips();
    clips.push_back(contractMethods("ssocialBar", {"onContent"}));
    clips.push_back(contractMethods("ssocialBar.socialBar.btn_gift", {"setDisabled"}));
    clips.push_back(testsupport::contractClip("ssocialBar.socialBar.btn_addFriend"));
    clips.push_back(contractMethods("mail", {"show", "hide"}));
    clips.push_back(testsupport::contractField("mail.notif.tf_number"));
    return clips;
}

// The Game's menus on a contract root movie with the social menus' clips, and its HUD on a contract
// movie with the social bar's clips.
class SocialMenusTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        UseHud(socialHudClips());
        // A fatal failure here keeps the test body from running, so no test goes on to use a HUD
        // without a movie.
        ASSERT_NE(hud().GetMovie(), nullptr);
        // The root takes PushMenu and PopMenu but has no RootLoadSwf, which is why the bag's movie
        // cannot load in the last test.
        UseMenuMovie({contractClip("", {"PushMenu", "PopMenu"}),
                      contractClip("connectionMenu", {"setConnections", "onFBConnect", "onTWConnect"}),
                      contractClip("menu_socialLogin", {"onPopulate", "updateSingleFriend"}),
                      contractClip("menu_neighbours", {"onPopulate"}),
                      contractClip("menu_neighbours.btn_giftAll", {"setDisabled"}),
                      contractClip("menu_Bag", {"reloadInbox", "reloadBag"})});
        // A gift's time is stored under the friend's id followed by this suffix, such as
        // "ann_gift", and blocks another gift for 100 seconds. The neighbours test stores no such
        // time, so its gift-all button comes out enabled.
        setString(ConstantId::GiftTimeKeySuffix, "_gift");
        setInt(ConstantId::GiftCooldownSeconds, 100);
        setString(ConstantId::LikedMarker, "liked");
    }
    void TearDown() override {
        ResetLoadingScreenState();
        CloseConnectionMenu();
        OnErrorPromptClosed();
        SocialFixture::TearDown();
    }
};

// Three calls give one push and two refreshes. The first call accounts for the push and one
// refresh, so the later two add a single refresh between them, and neither pushes again or closes
// the menu.
TEST_F(SocialMenusTest, TheConnectionMenuIsPushedOnceAndItsButtonsRefreshedEachTime) {
    OnConnectionsLogin(true);
    OnConnectionsLogin(true);
    OnConnectionsLogin(false);
    const std::vector<std::string> expected = {"PushMenu(connectionMenu)",
                                               "connectionMenu.setConnections(false, false)",
                                               "connectionMenu.setConnections(false, false)"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(IsConnectionMenuOpen());
}

// A log-in answered while the prompt is up is remembered, not dropped, and the menu is pushed when
// the prompt closes. The (true, true) passed in between is not kept: the refresh after the push
// shows (false, false), the connections as they really are. Closing the prompt a second time finds
// nothing remembered and adds no call.
TEST_F(SocialMenusTest, AnErrorPromptKeepsTheMenuClosedUntilItCloses) {
    OnErrorPromptShown();
    EXPECT_TRUE(IsErrorPromptOpen());
    OnConnectionsLogin(true);
    UpdateConnectionMenuButtons(true, true);
    EXPECT_TRUE(Calls().empty()) << "closed: the buttons are not refreshed";
    OnErrorPromptClosed();
    EXPECT_FALSE(IsErrorPromptOpen());
    const std::vector<std::string> expected = {"PushMenu(connectionMenu)",
                                               "connectionMenu.setConnections(false, false)"};
    EXPECT_EQ(Calls(), expected);
    OnErrorPromptClosed();
    EXPECT_EQ(Calls().size(), 2u) << "reopened once";
}

// Provider 4 reaches onFBConnect, while both 2 and 8 reach onTWConnect. No PushMenu appears, so a
// report neither needs the menu nor opens it.
TEST_F(SocialMenusTest, ProvidersReportTheirConnectionWhetherTheMenuIsOpenOrNot) {
    OnProviderConnected(4);
    OnProviderDisconnected(2);
    OnProviderConnected(8);
    const std::vector<std::string> expected = {"connectionMenu.onFBConnect(true)",
                                               "connectionMenu.onTWConnect(false)",
                                               "connectionMenu.onTWConnect(true)"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(SocialMenusTest, TheConnectionLogInOpensTheMenuWhenItsAnswerArrives) {
    InstallSocialMenus();
    game_->GetSocialConnection().RequestConnectionMenu();
    EXPECT_TRUE(Calls().empty()) << "queued for the frame";
    // The first update starts the log-in and the second one, after FinishLogin, delivers its
    // answer. Only provider 4 is granted, hence setConnections(true, false). The loading animation
    // goes up before the connection menu and comes down after the menu has been filled.
    game_->friendManager->Update();
    ASSERT_EQ(logins_.started, std::vector<std::string>{"6 kind 2"});
    game_->GetSocialConnection().FinishLogin(true, 4);
    game_->friendManager->Update();
    const std::vector<std::string> expected = {"PushMenu(menu_loadingAnim)", "PushMenu(connectionMenu)",
                                               "connectionMenu.setConnections(true, false)",
                                               "PopMenu(menu_loadingAnim)"};
    EXPECT_EQ(Calls(), expected) << "busy while logging in";
}

TEST_F(SocialMenusTest, APendingInboxAnswerRunsOnceTheFriendsListArrives) {
    MailInbox& inbox = game_->inbox;
    // The sender is the one part that differs, so the text of a message tells which gift is left
    // at an index.
    const auto gift = [](const char* sender) {
        return std::string(R"({"gifts":[{"name":"coins","value":1}],"message":"","sender":")") + sender +
               "\"}";
    };
    mail_.arriving = {gift("one"), gift("two"), gift("three")};
    inbox.Refresh();
    InstallSocialMenus();
    // The id is read before processing because the pending action is kept by id, not by index.
    // Once the second message is gone, index 1 belongs to the third.
    const int32_t second = inbox.GetMessageId(1);
    EXPECT_FALSE(inbox.ProcessMessage(1, false));
    EXPECT_EQ(GetPendingInboxAction(), second) << "a log-in comes first";
    EXPECT_EQ(inbox.GetMessageCount(), 3u);
    game_->GetSocialConnection().FinishLogin(true, 2);
    game_->friendManager->Update();
    // Runs the remembered action now that the log-in has succeeded: three messages become two and
    // the pending id goes back to -1. The same call again finds -1 and must not remove another
    // message.
    RunInboxActionAfterLogin(-1);
    EXPECT_EQ(GetPendingInboxAction(), -1);
    EXPECT_EQ(inbox.GetMessageCount(), 2u);
    EXPECT_EQ(inbox.GetMessage(1), gift("three"));
    RunInboxActionAfterLogin(-1);
    EXPECT_EQ(inbox.GetMessageCount(), 2u) << "forgotten after it ran";
    inbox.AcceptAll();
    EXPECT_EQ(inbox.GetMessageCount(), 0u);
}

TEST_F(SocialMenusTest, TheNeighboursMenuOpensAfterItsLogInWithTheGiftAllButtonSet) {
    AddFriend("ann", true);
    // The name is set for provider 2, the one the log-in below is answered with.
    game_->friendManager->SetUserName(2, "me");
    LoginForNeighboursMenu();
    game_->GetSocialConnection().FinishLogin(true, 2);
    game_->friendManager->Update();
    // The button is set before the menu is pushed, so the menu does not come up with an outdated
    // button.
    const std::vector<std::string> expected = {"menu_neighbours.btn_giftAll.setDisabled(false)",
                                               "PushMenu(menu_neighbours)"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(log_, std::vector<std::string>{"requirement 82"});
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 1) << "the world's sounds fade out";
    EXPECT_TRUE(game_->friendManager->IsNeighboursListing());
    EXPECT_FALSE(game_->friendManager->IsFriendsListing());
    // The second close must leave the count at 0. Counting down twice would give -1 and upset the
    // balance for the next full-screen menu.
    CloseNeighboursMenu();
    CloseNeighboursMenu();
    EXPECT_FALSE(game_->friendManager->IsNeighboursListing());
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0) << "counted back once";
}

TEST_F(SocialMenusTest, AFriendEntryIsSentOnlyForAFriendWithAListIndex) {
    const auto ann = AddFriend("ann", false);
    UpdateFriendEntry(ann);
    EXPECT_TRUE(Calls().empty());
    // The service index becomes the first argument of updateSingleFriend, here 3. The entry itself
    // is recorded just as [object Object], so its fields are checked through BuildFriendEntry
    // below.
    ann->SetServiceIndex(3);
    UpdateFriendEntry(ann);
    EXPECT_EQ(Calls(), std::vector<std::string>{"menu_socialLogin.updateSingleFriend(3, [object Object])"});
    const MovieRecord entry = BuildFriendEntry(*ann);
    EXPECT_EQ(std::string(entry.Get("username").toString()), "ann name");
    EXPECT_TRUE(entry.Get("enabled").toBool()) << "not invited";
    setString(ConstantId::InviteTimeKey, "invited_");
    // The key is the constant's text followed by the service and the friend's id. A time of now
    // means the invitation has just gone out, so the entry is disabled.
    TimestampStore::GetInstance().SetTime("invited_facebook:ann", now);
    EXPECT_FALSE(BuildFriendEntry(*ann).Get("enabled").toBool());
}

// Level 4 gives 5 stars, while the 9 hearts pass through unchanged. The like is hidden because the
// friend's id equals the constant set as the first built-in friend's id.
TEST_F(SocialMenusTest, TheSocialBarShowsStarsOneAboveTheLevelAndHidesTheLikeOfABuiltInFriend) {
    setString(ConstantId::FirstBuiltInFriendId, "keeper");
    Friend keeper("keeper", 16);
    keeper.SetLevel(4);
    keeper.SetHearts(9);
    const MovieRecord content = BuildSocialBarContent(keeper, true);
    EXPECT_FALSE(content.Get("like_visible").toBool());
    EXPECT_EQ(content.Get("stars").toNumber(), 5);
    EXPECT_EQ(content.Get("hearts").toNumber(), 9);
    EXPECT_TRUE(content.Get("liked").toBool());
    EXPECT_FALSE(content.Get("isFriend").toBool());
}

TEST_F(SocialMenusTest, AStrangersGiftButtonIsDisabledAndTheMailCountShowsOnTheHud) {
    const auto bob = AddFriend("bob", false);
    Visit(bob);
    // Hidden by hand so that finding it visible later proves ShowSocialBar did it.
    hud().SetClipVisible("ssocialBar", false); // until the bar is shown
    ShowSocialBar();
    // The count is written into the text field, so it adds nothing to the recorded calls, unlike
    // hiding and showing the icon, which go through the clip's own methods.
    SetMailCount(12);
    const std::vector<std::string> expected = {"ssocialBar.onContent([object Object])",
                                               "ssocialBar.socialBar.btn_gift.setDisabled(true)"};
    EXPECT_EQ(gametest::ContractHud::Calls(hud()), expected);
    EXPECT_FALSE(hud().IsClipVisible("ssocialBar.socialBar.btn_addFriend"));
    EXPECT_TRUE(hud().IsClipVisible("ssocialBar"));
    EXPECT_EQ(hud().GetFieldText("mail.notif.tf_number"), "12");
    HideMailIcon();
    EXPECT_FALSE(IsMailIconVisible());
    ShowMailIcon();
    EXPECT_TRUE(IsMailIconVisible());
    std::vector<std::string> withIcon = expected;
    withIcon.insert(withIcon.end(), {"mail.hide()", "mail.show()"});
    EXPECT_EQ(gametest::ContractHud::Calls(hud()), withIcon);
}

TEST_F(SocialMenusTest, TheMenusCloseButtonsCloseTheirMenus) {
    OnConnectionsLogin(true);
    NativeQuitConnectionMenu(plume::FunctionCall());
    EXPECT_FALSE(IsConnectionMenuOpen());
    // The menu is already closed, so this press adds no second PopMenu to the list below.
    NativeQuitConnectionMenu(plume::FunctionCall());
    OpenFriendsMenu();
    // Leaving the friends menu switches the friend manager over to listing neighbours, without a
    // push of the neighbours menu. The next native ends that listing too.
    NativeQuitFriendsMenu(plume::FunctionCall());
    EXPECT_TRUE(game_->friendManager->IsNeighboursListing());
    EXPECT_FALSE(game_->friendManager->IsFriendsListing());
    NativeQuitNeighboursMenu(plume::FunctionCall());
    EXPECT_FALSE(game_->friendManager->IsNeighboursListing());
    const std::vector<std::string> expected = {
        "PushMenu(connectionMenu)",  "connectionMenu.setConnections(false, false)",
        "PopMenu(connectionMenu)",   "PushMenu(menu_socialLogin)",
        "PopMenu(menu_socialLogin)", "PopMenu(menu_neighbours)"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(SocialMenusTest, TheBagKeepsItsTabWhenItsMovieCannotLoadAndReloadsBothLists) {
    // The asked-for tab is stored even though the load fails, and the HUD keeps its touches: with
    // no movie to give them back, the player would be locked out of the HUD.
    OpenBagMenu(3);
    EXPECT_EQ(GetBagTab(), 3);
    EXPECT_TRUE(hud().inputEnabled) << "no movie loaded";
    mail_.arriving = {"a gift"};
    // Fetches the arriving mail first, so the inbox already holds its one message when the movie
    // is told to reload, the inbox list before the bag.
    ReloadBagAndInbox(1);
    EXPECT_EQ(game_->inbox.GetMessageCount(), 1u);
    CloseBagMenu();
    const std::vector<std::string> expected = {"menu_Bag.reloadInbox(1)", "menu_Bag.reloadBag(2)",
                                               "PopMenu(menu_Bag)"};
    EXPECT_EQ(Calls(), expected);
}

} // namespace
