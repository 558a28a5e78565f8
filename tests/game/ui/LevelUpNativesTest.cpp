// The level-up and achievement dialogs' share and continue buttons and the mail button, as the HUD
// movie calls them.
#include "game/SocialFixture.h"

#include "game/economy/PlayerProfile.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/ui/common/FlushTextNatives.h"
#include "game/ui/levelup/LevelUpNatives.h"
#include "game/ui/social/FriendNatives.h"
#include "game/ui/social/SocialMenus.h"
#include "plume/display/Character.h"
#include "plume/fx/RenderFX.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::contractMethods;

// Used both to declare the method on the dialog's clip and to recognise the recorded call, so the
// two cannot drift apart.
constexpr char kStatus[] = "setNetworkConnectionStatus";
// The top bit alone, apart from the bits 2, 4 and 8 of the networks; any choice outside 0 to 2 in
// the table below gives this value.
constexpr uint32_t kNoNetwork = 0x80000000u;

class LevelUpNativesTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // Adds the connect buttons' clip with its refresh method to the game's usual HUD clips, so
        // that the call can be recorded.
        UseHud(
            gametest::gameHudClipsWith({contractMethods("LevelUpDialogPlayer.networkConnect", {kStatus})}));
    }
    // The list takes ownership. Achievements are found by their index in the order of adding:
    // after "feed" and "grow", "grow" is 1.
    void addAchievement(const std::string& id) {
        AchievementList* list = &game_->achievements;
        list->Add(std::make_unique<Achievement>(id + "_KEY", id, "", 0, 0, 0));
    }

    testsupport::NativeCalls call;
};

TEST_F(LevelUpNativesTest, AShareButtonsChoiceNamesItsNetworkAndAnyOtherNone) {
    struct Case {
        int32_t choice;
        uint32_t providers;
    } const cases[] = {{0, 4}, {1, 2}, {2, 8}, {3, kNoNetwork}, {-2, kNoNetwork}, {1000, kNoNetwork}};
    for (const Case& c : cases)
        EXPECT_EQ(NetworkOfChoice(c.choice), c.providers) << c.choice;

    testsupport::AudioEventRecorder sounds;
    // The movie passes numbers as doubles, and 0.5 is cut to choice 0. The player is not logged in
    // yet, so the press only leaves the story waiting.
    NativeLevelUpPlayerDialogShareBtn(call({plume::ASValue(0.5)}));
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_LEVELUP_SPLASH_SHARE"});
    // The log-in reports all three networks, 4 | 2 | 8 = 14, yet a single story for network 4 is
    // expected: the choice made at the press decides, not the log-in's result. The story is looked
    // for after the friend manager's update.
    game_->GetSocialConnection().FinishLogin(true, 4 | 2 | 8);
    game_->friendManager->Update();
    EXPECT_EQ(logins_.stories, std::vector<std::string>{"4 0 " + std::to_string(GetPlayerLevel())})
        << "0.5 is Facebook";
}

// Logged in nowhere, the first-network choice shares nothing and refreshes the dialog's connect
// buttons, after the share sound.
TEST_F(LevelUpNativesTest, TheFirstNetworkChoiceLoggedInNowhereOnlyRefreshesTheConnectButtons) {
    testsupport::AudioEventRecorder sounds;
    // -1 is the first-network choice, unlike -2, which the table above maps to no network.
    NativeLevelUpPlayerDialogShareBtn(call({plume::ASValue(-1.0)}));
    EXPECT_TRUE(logins_.started.empty());
    EXPECT_TRUE(logins_.stories.empty());
    const std::vector<std::string> calls = gametest::ContractHud::Calls(hud());
    // Stops the test here if nothing was called, as back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    // Compares only the start of the recorded call, the path and the method; its arguments are
    // left open.
    EXPECT_EQ(calls.back().rfind(std::string("LevelUpDialogPlayer.networkConnect.") + kStatus, 0), 0u);
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_LEVELUP_SPLASH_SHARE"});
}

TEST_F(LevelUpNativesTest, AnAchievementIsNamedByWhatPrecedesTheFirstUnderscore) {
    addAchievement("feed");
    addAchievement("grow");
    // "grow_2_3" is cut at its first underscore to "grow", index 1. "grow" without an underscore
    // gives -1 although the achievement exists, and "_1" leaves an empty name that matches none.
    struct Case {
        const char* reference;
        int32_t index;
    } const cases[] = {{"grow_2", 1},    {"feed_0", 0}, {"grow_2_3", 1}, {"grow", -1},
                       {"nosuch_1", -1}, {"_1", -1},    {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindSharedAchievement(c.reference), c.index) << c.reference;
}

// A continue closes its pop-up (or finds none) and always sounds; the mail button opens the inbox.
TEST_F(LevelUpNativesTest, TheContinueButtonsSoundEvenWithoutTheirPopupAndTheMailButtonOpensTheInbox) {
    testsupport::AudioEventRecorder sounds;
    NativeMonsterLevelUpContinue(call({}));
    // No achievement was added in this test, so the name refers to nothing; the sound is expected
    // all the same.
    NativeAchievementNotificationContinue(call({plume::ASValue("grow")}));
    NativeLevelUpPlayerDialogContinueBtn(call({}));
    NativeOnOpenMail(call({}));
    EXPECT_EQ(sounds.Names(),
              (std::vector<std::string>{"EVT_LEVELUP_SPLASH_CONTINUE", "EVT_LEVELUP_SPLASH_CONTINUE",
                                        "EVT_LEVELUP_SPLASH_CONTINUE", "EVT_MAIL_BUTTON"}));
    // The inbox is the bag's tab 2.
    EXPECT_EQ(GetBagTab(), 2);
}

// The clip gets the display callback that draws its own movie's deferred texts; what is no display
// object is left.
TEST_F(LevelUpNativesTest, AFlushPointIsADisplayObjectThatGetsTheCallbackOfItsOwnMovie) {
    plume::RenderFX* movie = hud().GetMovie();
    plume::Character* clip = movie->find("DialogGoal").getCharacter();
    ASSERT_TRUE(clip);
    // Neither a string nor a plain script object is a display object. The string even names the
    // clip, which shows that the native does not look clips up by name.
    NativeRegisterFlushText(call({plume::ASValue("DialogGoal")}));
    NativeRegisterFlushText(call({plume::ASValue(new plume::ASObject(movie->getPlayer()))}));
    EXPECT_FALSE(clip->block().displayCallback);
    NativeRegisterFlushText(call({plume::ASValue(static_cast<plume::ASObject*>(clip))}));
    EXPECT_TRUE(clip->block().displayCallback);
    // The callback receives this pointer as its user data, which ties the clip to its own movie
    // where several are loaded.
    EXPECT_EQ(clip->block().userData, movie);
}

} // namespace
