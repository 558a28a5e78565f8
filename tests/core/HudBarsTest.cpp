// The HUD bars' glue: each operation's clip commands and method calls on the HUD, in order, and the
// mode switches that act on the home island only.
#include "GameSceneFixture.h"

#include "core/input/GestureManager.h"
#include "engine/ui/Hud.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/ui/HudBars.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Starts with a HUD but without a world, so the plain bar operations are shown to need none. Tests
// of the mode switches set a world themselves.
class HudBarsTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->hud = new Hud();
    }
    void TearDown() override {
        // The world is dropped before the managers' instances, and both before the base fixture
        // ends the application.
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // The game takes the world over; the reference is only borrowed and lasts until another mode
    // is set.
    MainWorldGameMode& UseHome() {
        auto* home = new MainWorldGameMode(*game_);
        home->CreateCameras();
        home->CreateModes();
        game_->SetGameMode(home);
        return *home;
    }
    // Returns a copy, so a list already taken does not grow with later calls.
    Calls Recorded() const { return game_->GetHud()->GetRecordedCalls(); }
    Hud& hud() { return *game_->GetHud(); }
};

TEST_F(HudBarsTest, EachOperationSendsItsCallsInOrder) {
    struct Case {
        const char* name;
        std::function<void()> operation;
        Calls calls;
    };
    // Two rows expect nothing at all, as an argument out of range is ignored: the entry Count, and
    // icon position 4. Icon positions run from 0 to 3, so position 2 addresses btn_three.
    const Case cases[] = {
        {"bag off", [] { SetBagButtonEnabled(false); }, {"bottomBar menuEnable(bag, false)"}},
        {"maker entry on", [] { SetTarnwickEntryEnabled(true); }, {"bottomBar menuEnable(tarnwick, true)"}},
        {"shop highlight", [] { HighlightShopButton(); }, {"bottomBar menuHighlight(shop, true)"}},
        {"story unhighlight", [] { UnhighlightStoryButton(); }, {"bottomBar menuHighlight(story, false)"}},
        {"all unhighlighted",
         [] { UnhighlightBottomBarButtons(); },
         {"bottomBar menuHighlight(options, false)", "bottomBar menuHighlight(friends, false)",
          "bottomBar menuHighlight(story, false)", "bottomBar menuHighlight(shop, false)",
          "bottomBar menuHighlight(edit, false)", "bottomBar menuHighlight(bag, false)",
          "bottomBar menuHighlight(tarnwick, false)"}},
        {"an entry past the table", [] { SetBottomBarButtonEnabled(BottomBarEntry::Count, true); }, {}},
        {"closing check", [] { CheckForClosingMenu(); }, {"bottomBar checkForClosingMenu()"}},
        {"opening", [] { NotifyMenuOpening(); }, {"bottomBar openingMenu()"}},
        {"monster list", [] { LoadBottomBarMonsterList(); }, {"bottomBar loadMonsterList(true)"}},
        {"monster hidden", [] { HideBottomBarMonster(2); }, {"bottomBar onHideMonster(2)"}},
        {"menu button init",
         [] { InitMenuButtonDisabled(); },
         {"bottomBar.btn_menu gotoAndPlay init", "bottomBar.btn_menu disabled"}},
        {"menu button reset",
         [] { ResetMenuButton(true); },
         {"bottomBar.btn_menu gotoAndPlay init", "bottomBar checkForClosingMenu(true)"}},
        {"top bar buttons",
         [] { SetTopBarButtonsEnabled(false); },
         {"TopBar.tarnwick_buttom disabled", "TopBar.btn_xp disabled", "TopBar.btn_gold disabled",
          "TopBar.btn_crystals disabled", "TopBar.btn_fstone disabled"}},
        {"control frame",
         [] { SetControlButtonsFrame(3); },
         {"control_buttons gotoAndStop 3", "control_buttons applyElementsEventsHandlers()"}},
        {"control icon",
         [] { SetControlButtonIcon(2, 5); },
         {"control_buttons.btn_three.icon gotoAndStop 5"}},
        {"control icon past the four", [] { SetControlButtonIcon(4, 5); }, {}},
        {"care close hidden", [] { HideCareCloseButton(); }, {"btn_care_close disabled"}},
        {"quit map on", [] { SetQuitMapButtonEnabled(true); }, {"bottomBar.btn_quitMap enabled"}},
        {"combat on",
         [] { SetHudCombatMode(true); },
         {"bottomBar changeMode(Combat)", "bottomBar loadMonsterList(false)"}},
        {"combat off", [] { SetHudCombatMode(false); }, {"bottomBar changeMode(Care)"}},
    };
    for (const Case& c : cases) {
        // The rows share one HUD, whose record keeps growing. Only the calls after this count
        // belong to the row.
        const size_t before = Recorded().size();
        c.operation();
        // Kept in a variable because both iterators below must come from the same vector, and
        // Recorded makes a new one each time.
        const Calls all = Recorded();
        // The whole slice is compared, so an extra call fails the row just as a missing or
        // misplaced one does.
        EXPECT_EQ(c.calls, Calls(all.begin() + long(before), all.end())) << c.name;
    }
}

TEST_F(HudBarsTest, VisibilityFollowsTheShowsAndHides) {
    // Hidden before it is shown, so that the show has something to change.
    HideTarnwickButton();
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
    ShowTarnwickButton();
    EXPECT_TRUE(hud().IsClipVisible("TopBar.tarnwick_button"));
    SetTopBarVisible(false);
    EXPECT_FALSE(hud().IsClipVisible("TopBar"));
    // With false the button is hidden; with true, as in the table above, it goes back to its first
    // frame and the closing check is sent.
    ResetMenuButton(false);
    EXPECT_FALSE(hud().IsClipVisible("bottomBar.btn_menu"));
    ShowMenuButton();
    EXPECT_TRUE(hud().IsClipVisible("bottomBar.btn_menu"));
    // These highlights are clips of their own that are shown or hidden, unlike the bottom bar's
    // buttons, which get a menuHighlight call.
    HighlightMiniShopItem(3);
    UnhighlightGoalButton();
    EXPECT_TRUE(hud().IsClipVisible("monster_info.monsterBar.miniShop.item3.highlight"));
    EXPECT_FALSE(hud().IsClipVisible("bottomBar.goal.btn_goal.highlight"));
    ShowCareCloseButton();
    EXPECT_TRUE(hud().IsClipVisible("btn_care_close"));
    // Showing this button has to enable it as well, since hiding it sends a disable.
    EXPECT_TRUE(hud().IsClipEnabled("btn_care_close"));
}

// Unlike leaving the edit mode, which shows the button again, leaving combat keeps it hidden. Code
// that wants it back has to call ShowTarnwickButton.
TEST_F(HudBarsTest, CombatHidesTheMakerButtonAndLeavingItDoesNotShowItAgain) {
    SetHudCombatMode(true);
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
    SetHudCombatMode(false);
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
}

TEST_F(HudBarsTest, TheLevelShowsAtMostSevenDigits) {
    // The first number becomes the frame of the bar and the second its text. A long text keeps its
    // leading digits: 123456789 turns into "1234567", not "3456789".
    SetXpBar(45, 123456789);
    EXPECT_EQ(hud().GetFieldText("containerCare.TopBar.btn_xp.tf"), "1234567");
    EXPECT_EQ(hud().GetClip("containerCare.TopBar.btn_xp.xp").frame, 45);
    // A short number is neither padded nor cut.
    SetXpBar(0, 12);
    EXPECT_EQ(hud().GetFieldText("containerCare.TopBar.btn_xp.tf"), "12");
}

TEST_F(HudBarsTest, TheHomeIslandsModeSwitchesChangeTheBarAndTheMode) {
    MainWorldGameMode& home = UseHome();
    // One call changes both the bar and the world: the island goes to mode 3 for editing and comes
    // back to mode 1 for care.
    SetHudEditMode(true);
    EXPECT_EQ(3u, home.GetCurrentModeId());
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
    SetHudEditMode(false);
    EXPECT_EQ(1u, home.GetCurrentModeId());
    EXPECT_TRUE(hud().IsClipVisible("TopBar.tarnwick_button"));
    SetHudForLottery(true);
    EXPECT_TRUE(hud().IsClipVisible("lottery"));
    SetHudForLottery(false);
    EXPECT_FALSE(hud().IsClipVisible("lottery"));
    SetHudMapMode(true);
    // Only the bar's mode changes are picked out, because the switches send other commands in
    // between.
    Calls modes;
    for (const std::string& call : Recorded())
        if (call.find("changeMode") != std::string::npos) modes.push_back(call);
    // Five switches give five changes. Leaving the edit mode and leaving the lottery both return
    // the bar to Care, and no change is sent twice.
    EXPECT_EQ(modes, (Calls{"bottomBar changeMode(Edit)", "bottomBar changeMode(Care)",
                            "bottomBar changeMode(Lottery)", "bottomBar changeMode(Care)",
                            "bottomBar changeMode(Map)"}));
}

TEST_F(HudBarsTest, DuringAVisitTheIslandSwitchesDoNothing) {
    // No cameras or modes are made for this state, so the switches should turn back before they
    // reach for one.
    game_->SetGameMode(new NeighbourVisitGameMode(*game_));
    // Counted once the state is set, so anything sent on entering the visit is left out.
    const size_t before = Recorded().size();
    SetHudMapMode(true);
    SetHudEditMode(true);
    SetHudForLottery(true);
    EXPECT_EQ(before, Recorded().size());
    // SetHudEditMode hides this button at home; here it must still be visible.
    EXPECT_TRUE(hud().IsClipVisible("TopBar.tarnwick_button"));
}

TEST_F(HudBarsTest, HudInputFollowsTheSwitchAndTheGesturesToo) {
    // Gives the game the gesture manager that the checks below use.
    game_->UseGestures();
    DisableHudInput();
    // The HUD and the gestures keep separate flags, and one call must move both; otherwise a touch
    // could still get through by the other path.
    EXPECT_FALSE(hud().inputEnabled);
    EXPECT_FALSE(game_->GetGestureManager()->IsInputEnabled());
    EnableHudInput();
    EXPECT_TRUE(hud().inputEnabled);
    EXPECT_TRUE(game_->GetGestureManager()->IsInputEnabled());
}

} // namespace
