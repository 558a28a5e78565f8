// The loading screen's glue drives the shipped root menu movie: the holders, the download panel with
// its bar and percentage, and the input hold while the screen is up.
#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "plume/fx/FlashFX.h"
#include "support/SampleMenuMovies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using testsupport::clipFrame;
using testsupport::clipText;
using testsupport::clipVisible;

constexpr char kLoadingScreenMenuFile[] = "menu_root.swf";

// Runs the loading screen functions against the sample root menu and reads the results back from
// its clips. The functions reach the movie through the Game's menu manager and keep state of their
// own, which is reset before and after each test.
class LoadingScreenTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ConstantsTable::GetInstance()
            .GetMutable(ConstantId::RootMenuMovie)
            ->SetString(kLoadingScreenMenuFile);
        // The player comes before the menu manager that needs its movie, and TearDown releases it
        // after the Game for the same reason.
        player_ = std::make_unique<testsupport::SampleMenuPlayer>(kLoadingScreenMenuFile);
        game_->menuManager = new MenuManager();
        game_->UseGestures();
        ResetLoadingScreenState();
    }
    void TearDown() override {
        ResetLoadingScreenState();
        GameFixture::TearDown();
        player_.reset();
    }
    plume::FlashFX* movie() const { return game_->menuManager->GetMovie(); }
    // Gives -1 when the screen is not on the stack.
    int32_t stackIndex() const { return game_->menuManager->GetMenuIndexInStack("menu_loadingScreen"); }

    std::unique_ptr<testsupport::SampleMenuPlayer> player_;
};

TEST_F(LoadingScreenTest, ProgressStopsTheBarAtItsFrameAndWritesThePercentage) {
    ASSERT_TRUE(movie());
    // The percentage is used directly as the bar's frame: 37 stops it at frame 37 and writes "37
    // %". The values 0 and 100 cover both ends.
    for (const int32_t percent : {0, 37, 100}) {
        SetLoadingScreenDlcProgress(percent);
        EXPECT_EQ(clipFrame(movie(), "menu_loadingScreen.dlc.loading"), percent);
        EXPECT_EQ(clipText(movie(), "menu_loadingScreen.dlc.percent"), std::to_string(percent) + " %");
    }
}

// The field holds HTML: the name reaches it escaped, so that it reads as typed.
TEST_F(LoadingScreenTest, APackNameShowsAsTypedAndNullClearsIt) {
    SetLoadingScreenDlcName("<img src='x'>");
    // The angle brackets are escaped while the quotes stay as they are, which is enough to keep
    // the text from becoming a tag.
    EXPECT_EQ(clipText(movie(), "menu_loadingScreen.dlc.current"), "&lt;img src='x'&gt;");
    // Looks for the letter x in every requested texture name, so it also depends on the menu's own
    // texture names having none.
    EXPECT_TRUE(std::none_of(player_->host.textureRequests.begin(), player_->host.textureRequests.end(),
                             [](const std::string& name) { return name.find('x') != std::string::npos; }))
        << "the markup asked for no picture";
    SetLoadingScreenDlcName(nullptr);
    EXPECT_EQ(clipText(movie(), "menu_loadingScreen.dlc.current"), "");
}

TEST_F(LoadingScreenTest, TheScreenHoldsTheInputWhileItIsOnTheStack) {
    GestureManager& gestures = *game_->GetGestureManager();
    ShowLoadingScreen();
    EXPECT_GE(stackIndex(), 0);
    EXPECT_TRUE(clipVisible(movie(), "menu_loadingScreen"));
    // Showing takes the hold and hiding gives it back, so the input state is checked on both sides
    // of the stack change.
    EXPECT_FALSE(gestures.IsInputEnabled());
    HideLoadingScreen();
    EXPECT_EQ(stackIndex(), -1);
    EXPECT_TRUE(gestures.IsInputEnabled());
}

TEST_F(LoadingScreenTest, AHideWithoutAShowGivesBackNoInput) {
    GestureManager& gestures = *game_->GetGestureManager();
    HideLoadingScreen();
    EXPECT_TRUE(gestures.IsInputEnabled());
    // This hold belongs to the test, not to the loading screen. A hide that enabled input without
    // a show of its own would release it and let touches through for another holder.
    gestures.DisableInput();
    HideLoadingScreen();
    EXPECT_FALSE(gestures.IsInputEnabled()) << "another holder's hold stays";
}

TEST_F(LoadingScreenTest, TheSplashFlagShowsOneHolderOnly) {
    // The flag picks the holder: true shows btn_splash, false shows btn_bg, and the other one is
    // hidden each time. Switching both ways proves that the earlier holder is hidden again.
    SetLoadingScreenSplash("missing.tga", true);
    EXPECT_TRUE(clipVisible(movie(), "menu_loadingScreen.btn_splash"));
    EXPECT_FALSE(clipVisible(movie(), "menu_loadingScreen.btn_bg"));
    SetLoadingScreenSplash("SPACE_SAVER.tga", false);
    EXPECT_FALSE(clipVisible(movie(), "menu_loadingScreen.btn_splash"));
    EXPECT_TRUE(clipVisible(movie(), "menu_loadingScreen.btn_bg"));
}

TEST_F(LoadingScreenTest, TheDownloadPanelShowsAndHides) {
    // Hiding comes first so that the show below has a change to make, whatever state the movie
    // starts in.
    HideLoadingScreenDlcPanel();
    EXPECT_FALSE(clipVisible(movie(), "menu_loadingScreen.dlc"));
    ShowLoadingScreenDlcPanel();
    EXPECT_TRUE(clipVisible(movie(), "menu_loadingScreen.dlc"));
}

TEST_F(LoadingScreenTest, WithoutAMenuManagerNothingIsWritten) {
    // The manager is set aside rather than deleted, so that the same movie can be read afterwards.
    // Frame 0 and an empty field show that neither call reached it.
    MenuManager* menus = game_->menuManager;
    game_->menuManager = nullptr;
    SetLoadingScreenDlcProgress(50);
    SetLoadingScreenDlcName("pack");
    game_->menuManager = menus;
    EXPECT_EQ(clipFrame(movie(), "menu_loadingScreen.dlc.loading"), 0);
    EXPECT_EQ(clipText(movie(), "menu_loadingScreen.dlc.current"), "");
}

} // namespace
