// The game's screens carry out the commands the lower folders post and answer their questions while
// the Game lives; without a Game the questions get the answers of no screen.
#include "game/GameSceneFixture.h"

#include "game/data/ModeId.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/uilink/UiCommands.h"
#include "game/uilink/UiQueries.h"

#include <gtest/gtest.h>

namespace {

class GameUiTest : public gametest::GameSceneFixture {};

TEST_F(GameUiTest, TheGameCarriesOutAPostedCommandAtOnce) {
    delete game_->playerProfile;
    game_->playerProfile = new PlayerProfile();
    const uint32_t before = game_->playerProfile->GetXp();
    PostCommand(uicommand::AddPlayerXp{4});
    EXPECT_EQ(game_->playerProfile->GetXp() - before, 4u);
}

TEST_F(GameUiTest, TheGamesScreensAnswerTheQuestions) {
    MainWorldGameMode* world = new MainWorldGameMode(*game_);
    world->CreateCameras();
    world->CreateModes();
    game_->SetGameMode(world);
    world->ChangeMode(kCareMode);
    EXPECT_TRUE(UiQueries::Of(game_).IsCareViewActive());
    game_->SetGameMode(nullptr);
    EXPECT_FALSE(UiQueries::Of(game_).IsCareViewActive());
}

TEST_F(GameUiTest, WithoutAGameNothingShowsAndNoGiftOrHelpGoesOut) {
    UiQueries& none = UiQueries::Of(nullptr);
    EXPECT_NE(&none, &game_->GetUiQueries());
    EXPECT_EQ(&none, &UiQueries::NoScreens());
    const bool answers[] = {none.IsCareViewActive(), none.IsLevelUpDialogPlayerShown(),
                            none.SendGiftToFriend(nullptr, false, 0), none.RegisterVisitHelp()};
    for (const bool answer : answers)
        EXPECT_FALSE(answer);
    EXPECT_EQ(none.GetGoalDialogId(), "");
    EXPECT_EQ(none.GetVisitHelpCount(), 0);
}

} // namespace
