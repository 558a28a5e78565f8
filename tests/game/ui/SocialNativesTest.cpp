// The share buttons of the level-up and achievement dialogs and the social bar's home button, pressed
// as the HUD movie presses them.
#include "game/SocialFixture.h"

#include "game/economy/PlayerProfile.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/ui/levelup/LevelUpNatives.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "game/ui/social/SocialNatives.h"
#include "platform/apple/CrossPromotion.h"
#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
// Single bits, so LogInOn can take both joined with |. A recorded story starts with the same
// number.
constexpr uint32_t kFacebook = 4, kTwitter = 8;
constexpr char kShareSound[] = "EVT_LEVELUP_SPLASH_SHARE";

// Kept outside the fixture because recordPrompt is a plain function with no fixture to write to.
// SetUp empties it, or a test would count the prompts of the one before.
std::vector<std::string> prompts;
void recordPrompt(const std::string& uid, const std::string&, const std::string&, const std::string&) {
    prompts.push_back(uid);
}

// Presses the natives with Call and reads their effects from the recorders: logins_ for stories,
// audio_ for sounds, prompts for refusals and the contract movies for menu calls. Tests that look
// at movie calls first call UseSocialMovies.
class SocialNativesTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
        setString(ConstantId::GiftTimeKeySuffix, "_gift");
        setInt(ConstantId::GiftCooldownSeconds, 100);
        prompts.clear();
        SetGenericPromptHandler(recordPrompt);
    }
    // The menus and the HUD with the clips the social buttons reach.
    void UseSocialMovies() {
        UseHud(gametest::gameHudClipsWith(
            {gametest::contractMethods("ssocialBar.socialBar.btn_gift", {"setDisabled"})}));
        // The neighbours menu takes two kinds of refresh: onPopulate fills the whole list, and
        // updateSingleNeighbour redraws one card.
        UseMenuMovie({gametest::contractMethods("", {"PushMenu", "PopMenu"}),
                      gametest::contractMethods("menu_neighbours", {"onPopulate", "updateSingleNeighbour"}),
                      gametest::contractMethods("menu_neighbours.btn_giftAll", {"setDisabled"}),
                      testsupport::contractClip("menu_castleFriend")});
    }
    // Reads the HUD's movie, whereas the inherited Calls() reads that of the menus.
    std::vector<std::string> HudCalls() const { return testsupport::contractCalls(*game_->hud->GetMovie()); }
    // Whether the friend's gift cool-down has started now.
    bool Gifted(const std::string& uid) const {
        // Has is asked as well, so that a missing entry cannot pass on whatever GetTime returns
        // for it.
        return TimestampStore::GetInstance().GetTime(uid + "_gift") == now &&
               TimestampStore::GetInstance().Has(uid + "_gift");
    }
    void TearDown() override {
        SetGenericPromptHandler(nullptr);
        audio_.reset();
        // The flag is static, so without this the going-home test would leave it set for the tests
        // after it.
        MainWorldGameMode::SetReopenNeighboursMenu(false);
        SocialFixture::TearDown();
    }
    void LogInOn(uint32_t providers) {
        // Asks for the log-in, answers it for all the given providers and lets the update deliver
        // the answer. The list of started log-ins is then emptied so that a test sees just those
        // it causes itself.
        game_->friendManager->LogInProvider(int32_t(providers), FriendManager::kNetworksLogin, nullptr);
        game_->GetSocialConnection().FinishLogin(true, providers);
        game_->friendManager->Update();
        logins_.started.clear();
    }
    // The order of adding gives the index the search returns: the first one added is 0, the next
    // 1.
    void AddAchievement(const std::string& id) {
        AchievementList* list = &game_->achievements;
        list->Add(std::make_unique<Achievement>("ACH_" + id, id, "", 0, 0, 0));
    }

    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
    testsupport::NativeCalls Call;
};

// Choice 0 shares on network 4 and choice 2 on network 8. With -1 the first logged-in network is
// taken, which is 4 while both are logged in. Choices 1 and 3 send no story, though the share
// sound still plays. A story reads network, 0, player level.
TEST_F(SocialNativesTest, AShareGoesToTheChosenNetworkOrTheFirstLoggedInOne) {
    LogInOn(kFacebook | kTwitter);
    const std::string level = std::to_string(GetPlayerLevel());
    struct Case {
        int choice;
        std::vector<std::string> stories;
    } const cases[] = {
        {0, {"4 0 " + level}}, {2, {"8 0 " + level}}, {-1, {"4 0 " + level}}, {3, {}}, {1, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.choice);
        logins_.stories.clear();
        audio_->events.clear();
        NativeLevelUpPlayerDialogShareBtn(Call({ASValue(test.choice)}));
        EXPECT_EQ(logins_.stories, test.stories);
        // Fatal, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(audio_->Names().empty());
        EXPECT_EQ(audio_->Names().front(), kShareSound) << "before the share";
        // Answered with a failure so that no open log-in carries over into the next choice.
        game_->GetSocialConnection().FinishLogin(false, 0); // a log-in the share started
        game_->friendManager->Update();
    }
}

// "care_1_3" is cut to "care" and gives 0; cutting at the last underscore would look for "care_1"
// and find nothing. A reference without an underscore gives -1 even when it equals an id, as
// "recover" does, and so do an unknown id and an empty text.
TEST_F(SocialNativesTest, AnAchievementIsNamedByItsIdBeforeTheFirstUnderscore) {
    AddAchievement("care");
    AddAchievement("recover");
    struct Case {
        const char* reference;
        int32_t index;
    } const cases[] = {{"recover_2", 1}, {"care_1_3", 0}, {"recover", -1}, {"ghost_1", -1}, {"", -1}};
    for (const Case& test : cases)
        EXPECT_EQ(FindSharedAchievement(test.reference), test.index) << test.reference;
}

TEST_F(SocialNativesTest, GoingHomeSavesAtOnceAndAsksForTheHomeIslandWithTheNeighboursMenuToFollow) {
    // Zeroed so that a save at once shows as a changed time. The SaveGame call then leaves one
    // save pending, which the home button must write instead of leaving it for later.
    game_->lastSaveTime = 0;
    game_->SaveGame(false, false);
    ASSERT_EQ(pendingSaves(), 1);
    NativeSocialHomeOnUp(Call({}));
    EXPECT_NE(game_->lastSaveTime, 0) << "saved now";
    EXPECT_EQ(pendingSaves(), 0);
    EXPECT_TRUE(MainWorldGameMode::IsReopeningNeighboursMenu());
    // The press only asks for the change of state; the test ends with the request still pending.
    EXPECT_TRUE(game_->stateChangePending);
    EXPECT_EQ(game_->stateChangeKind, 0);
    EXPECT_EQ(audio_->Names(), std::vector<std::string>{"EVT_SOCIAL_HOME_BUTTON"});
}

TEST_F(SocialNativesTest, AGiftToAllNeighboursSkipsTheOneInItsCoolDownAndRefreshesTheMenu) {
    UseSocialMovies();
    AddFriend("ann", true);
    AddFriend("bob", true);
    AddFriend("stranger", false);
    // Ten seconds into a cool-down of 100, so 90 are left and bob is skipped. His refusal brings
    // up the one prompt, yet it does not stop ann's gift or the refresh of the menu.
    TimestampStore::GetInstance().SetTime("bob_gift", now - 10);
    NativeGiftAllOnUp(Call({}));
    EXPECT_TRUE(Gifted("ann"));
    EXPECT_FALSE(Gifted("bob")) << "still cooling down";
    EXPECT_FALSE(Gifted("stranger")) << "no neighbour";
    EXPECT_EQ(prompts, std::vector<std::string>{"GenericCannotSendMoreGiftToday"});
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "menu_neighbours.onPopulate()");
}

TEST_F(SocialNativesTest, AGiftToOneFriendRefreshesItsCardOnlyWhenItWasSent) {
    UseSocialMovies();
    const auto ann = AddFriend("ann", true);
    // The list index becomes the first argument of updateSingleNeighbour and tells the menu which
    // card to redraw.
    ann->SetListIndex(2);
    NativeGiftUserOnUp(Call({ASValue("ann")}));
    EXPECT_TRUE(Gifted("ann"));
    ASSERT_EQ(Calls().size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this checks the method and
    // the index and leaves the card's own argument open.
    EXPECT_EQ(Calls()[0].rfind("menu_neighbours.updateSingleNeighbour(2, ", 0), 0u) << Calls()[0];
    // The second gift to ann falls into the cool-down the first one started and brings up the
    // prompt. An unknown id is ignored without one, so a single prompt is recorded.
    NativeGiftUserOnUp(Call({ASValue("ann")}));
    NativeGiftUserOnUp(Call({ASValue("nobody")}));
    EXPECT_EQ(Calls().size(), 1u) << "refused, and nobody to give to";
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(SocialNativesTest, AGiftToTheVisitedFriendDisablesTheBarsGiftButtonOnce) {
    UseSocialMovies();
    Visit(AddFriend("ann", true));
    // Visiting may already have called the HUD, so the test counts the calls added from here on.
    const size_t before = HudCalls().size();
    NativeSocialSendGift(Call({}));
    NativeSocialSendGift(Call({}));
    const std::vector<std::string> calls = HudCalls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back(), "ssocialBar.socialBar.btn_gift.setDisabled(true)");
    EXPECT_EQ(prompts.size(), 1u) << "the second is refused";
}

TEST_F(SocialNativesTest, TheConnectionButtonIsTrackedAndTheCastleButtonPushesItsMenu) {
    UseSocialMovies();
    // Emptied so that the list compared below holds the button's own tracking and nothing recorded
    // while the test was set up.
    tracked.clear();
    NativeConnectionRequest(Call({}));
    EXPECT_EQ(tracked, std::vector<std::string>{"23030 35397"});
    NativeCastleButtonOnUp(Call({}));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "PushMenu(menu_castleFriend)");
}

TEST_F(SocialNativesTest, ThePromotionBrowserOpensInItsNumberOfTheGamesLanguageAndIsTracked) {
    // Indexed by the game's language: 3 gives 4, 4 gives 3, 5 gives 8 and 10 falls back to 0. The
    // loop starts at -1, which also gives 0 and must not be used as an index into the table.
    const int32_t browserLanguages[] = {0, 1, 2, 4, 3, 8, 5, 9, 6, 7, 0};
    for (int32_t language = -1; language <= 10; ++language)
        EXPECT_EQ(GetPromoLanguageIndex(language), language < 0 ? 0 : browserLanguages[language]) << language;

    // Sets the game to language 3, which the table above turns into the 4 of the log line.
    UseTexts({{1, "Menus"}}, {}, 3);
    testsupport::LogCapture log;
    NativeTarnwickButtonOnUp(Call({}));
    EXPECT_TRUE(nativeIsIGPRequested());
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "Promotion browser requested in language 4\n"));
    EXPECT_EQ(tracked, std::vector<std::string>{"23030 24869"});
    nativeShowIGP(); // as the next frame does, so that no request outlives the test
    nativeReleaseIGP();
    EXPECT_FALSE(nativeIsIGPRequested());
}

} // namespace
