#include "support/game/GameDoubles.h"
#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/MovieObjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kMenuFile[] = "menu.swf";

// The Game's menu manager on a contract root movie that records its stack calls.
class LoadingOverlayTest : public gametest::GameFixture {
protected:
    // The file name, the player and the movie file are all in place before the menu manager is
    // made.
    void SetUp() override {
        GameFixture::SetUp();
        ConstantsTable::GetInstance().GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        testsupport::ContractClip root;
        root.methods = {"PushMenu", "PopMenu"};
        host_.addFile(kMenuFile, testsupport::contractMovie({root}));
        game_->menuManager = new MenuManager();
        ResetLoadingScreenState();
    }
    // The Game is torn down while the player is still running; the player is shut down after it.
    void TearDown() override {
        ResetLoadingScreenState();
        GameFixture::TearDown();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    std::vector<std::string> calls() const {
        return testsupport::contractCalls(*game_->menuManager->GetMovie());
    }

    testsupport::PlumeRecordingHost host_;
};

TEST_F(LoadingOverlayTest, TheLoadingAnimIsPushedOnceAndPoppedOnce) {
    ShowLoadingAnim();
    ShowLoadingAnim();
    HideLoadingAnim();
    HideLoadingAnim();
    const std::vector<std::string> expected = {"PushMenu(menu_loadingAnim)", "PopMenu(menu_loadingAnim)"};
    EXPECT_EQ(expected, calls());
}

// This overlay keeps no shown flag, so a repeated call pushes a second entry, unlike the loading
// animation.
TEST_F(LoadingOverlayTest, WaitingForActionIsPushedEachTime) {
    ShowWaitingForAction();
    ShowWaitingForAction();
    const std::vector<std::string> expected = {"PushMenu(menu_waitingForAction)",
                                               "PushMenu(menu_waitingForAction)"};
    EXPECT_EQ(expected, calls());
}

TEST_F(LoadingOverlayTest, WithoutAMenuManagerTheAnimStillRemembersItWasShown) {
    delete game_->menuManager;
    game_->menuManager = nullptr;
    ShowLoadingAnim();
    game_->menuManager = new MenuManager();
    // The first call set the flag with no manager to push to. This one finds it set and pushes
    // nothing, so the hide's pop is the one call the new manager's movie records.
    ShowLoadingAnim();
    HideLoadingAnim();
    EXPECT_EQ(std::vector<std::string>{"PopMenu(menu_loadingAnim)"}, calls());
}

} // namespace
