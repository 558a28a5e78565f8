// The share buttons of the level-up and achievement dialogs and the social bar's home button, pressed
// as the HUD movie presses them.
#include "SocialFixture.h"

#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/ui/GameGlueHelpers.h"
#include "game/ui/natives/SocialNatives.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
// Single bits, so several networks can be joined in one mask. They also open the story texts
// below, as in "4 0 " and "8 0 ".
constexpr uint32_t kFacebook = 4, kTwitter = 8;
constexpr char kShareSound[] = "EVT_LEVELUP_SPLASH_SHARE";

class SocialNativesTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    // The recorder goes before the base fixture ends the application. The achievement list and the
    // reopen flag belong to the whole process and would carry over into the next test.
    void TearDown() override {
        audio_.reset();
        AchievementList::Destroy();
        MainWorldGameMode::SetReopenNeighboursMenu(false);
        SocialFixture::TearDown();
    }
    // Plays a full log-in: it is started, reported as successful, and taken in by the friend
    // manager's Update. The record of started log-ins is then emptied, so a test sees only those
    // it causes.
    void LogInOn(uint32_t providers) {
        game_->friendManager->LogInProvider(int32_t(providers), FriendManager::kNetworksLogin, nullptr);
        SocialConnection::GetInstance().FinishLogin(true, providers);
        game_->friendManager->Update();
        logins_.started.clear();
    }
    void AddAchievement(const std::string& id) {
        AchievementList* list = AchievementList::GetInstance();
        // The name gets the prefix "ACH_" while the id stays bare; the lookup below goes by the
        // id.
        list->Add(std::make_unique<Achievement>("ACH_" + id, id, "", 0, 0, 0, list));
    }

    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
    testsupport::NativeCalls Call;
};

TEST_F(SocialNativesTest, AShareGoesToTheChosenNetworkOrTheFirstLoggedInOne) {
    LogInOn(kFacebook | kTwitter);
    // Read from the player rather than written out, as it ends each expected story.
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
        ASSERT_FALSE(audio_->Names().empty());
        EXPECT_EQ(audio_->Names().front(), kShareSound) << "before the share";
        // Ends such a log-in as failed, so that the next row does not start with one still open.
        SocialConnection::GetInstance().FinishLogin(false, 0); // a log-in the share started
        game_->friendManager->Update();
    }
}

TEST_F(SocialNativesTest, AnAchievementIsNamedByItsIdBeforeTheFirstUnderscore) {
    // The order of adding fixes the indexes: care is 0 and recover is 1.
    AddAchievement("care");
    AddAchievement("recover");
    struct Case {
        const char* reference;
        // "care_1_3" is cut at its first underscore to "care" and gives 0. A plain "recover" gives
        // -1 although that id exists, because a reference without an underscore names nothing.
        int32_t index;
    } const cases[] = {{"recover_2", 1}, {"care_1_3", 0}, {"recover", -1}, {"ghost_1", -1}, {"", -1}};
    for (const Case& test : cases)
        EXPECT_EQ(FindSharedAchievement(test.reference), test.index) << test.reference;
}

TEST_F(SocialNativesTest, GoingHomeSavesAtOnceAndAsksForTheHomeIslandWithTheNeighboursMenuToFollow) {
    // Set to zero so that a save made by the button shows as a change.
    game_->lastSaveTime = 0;
    // Leaves a save waiting, which the button must carry out instead of leaving it for later.
    game_->SaveGame(false, false);
    ASSERT_EQ(pendingSaves(), 1);
    NativeSocialHomeOnUp(Call({}));
    EXPECT_NE(game_->lastSaveTime, 0) << "saved now";
    EXPECT_EQ(pendingSaves(), 0);
    EXPECT_TRUE(MainWorldGameMode::IsReopeningNeighboursMenu());
    EXPECT_TRUE(game_->stateChangePending);
    // Kind 0 is the home island.
    EXPECT_EQ(game_->stateChangeKind, 0);
    EXPECT_EQ(audio_->Names(), std::vector<std::string>{"EVT_SOCIAL_HOME_BUTTON"});
}

} // namespace
