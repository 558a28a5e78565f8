// The HUD bars' glue: each operation's method calls on the HUD movie, in order, and the clips it leaves;
// the mode switches that act on the home island only.
#include "game/GameSceneFixture.h"
#include "support/game/ContractHud.h"

#include "core/input/GestureManager.h"
#include "engine/ui/Hud.h"
#include "game/data/MonsterManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "game/ui/hud/HudBars.h"
#include "plume/fx/FlashFX.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using gametest::contractMethods;
using gametest::framed;
using testsupport::contractClip;

constexpr int kControlLayouts = 4;
constexpr int kControlIconFrames = 6;
constexpr char kMenuButton[] = "bottomBar.btn_menu";
constexpr char kQuitMapButton[] = "bottomBar.btn_quitMap";
constexpr char kCareClose[] = "btn_care_close";
constexpr char kControlButtons[] = "control_buttons";
constexpr char kTarnwickButton[] = "TopBar.tarnwick_button";
constexpr char kLottery[] = "lottery";
constexpr const char* kTopBarButtons[] = {"TopBar.tarnwick_button", "TopBar.btn_xp", "TopBar.btn_gold",
                                          "TopBar.btn_crystals", "TopBar.btn_fstone"};
constexpr const char* kControlIcons[] = {"control_buttons.btn_one.icon", "control_buttons.btn_two.icon",
                                         "control_buttons.btn_three.icon", "control_buttons.btn_four.icon"};

// The HUD's clips with the bars' buttons, the bottom bar's methods and the control buttons' frames.
std::vector<testsupport::ContractClip> barClips() {
    std::vector<testsupport::ContractClip> clips = gametest::gameHudClips();
    const std::vector<testsupport::ContractClip> bars = {
        contractMethods("bottomBar",
                        {"menuEnable", "menuHighlight", "checkForClosingMenu", "openingMenu",
                         "loadMonsterList", "onHideMonster", "changeMode", "updateMonstersTime"}),
        contractClip(kQuitMapButton),
        contractClip("bottomBar.goal.btn_goal.highlight"),
        contractClip("containerCare.TopBar.tarnwick_button"),
        contractClip("containerCare.TopBar.btn_fstone"),
        gametest::calling(framed(contractClip(kControlButtons), kControlLayouts),
                          {"applyElementsEventsHandlers"}),
        contractClip(kCareClose),
        contractClip("monster_info.monsterBar.miniShop.item3.highlight"),
        contractClip(kLottery),
    };
    clips.insert(clips.end(), bars.begin(), bars.end());
    for (const char* icon : kControlIcons)
        clips.push_back(framed(contractClip(icon), kControlIconFrames));
    return clips;
}

class HudBarsTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->hud = contractHud_.Make(barClips());
    }
    void TearDown() override {
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    MainWorldGameMode& UseHome() {
        auto* home = new MainWorldGameMode(*game_);
        home->CreateCameras();
        home->CreateModes();
        game_->SetGameMode(home);
        return *home;
    }
    // A HUD on a fresh movie.
    void RenewHud() {
        delete game_->hud;
        game_->hud = contractHud_.Make(barClips());
    }
    Calls Recorded() const { return gametest::ContractHud::Calls(*game_->GetHud()); }
    Hud& hud() { return *game_->GetHud(); }

    gametest::ContractHud contractHud_; // outlives the Game's HUD
};

// The movie holds the clip, so a hidden or disabled reading is the clip's own and not a missing path's.
bool held(const Hud& hud, const char* path) {
    return hud.GetMovie() && hud.GetMovie()->find(path).isValid();
}

bool disabled(const Hud& hud, const char* path) {
    return held(hud, path) && !hud.IsClipEnabled(path);
}

bool hidden(const Hud& hud, const char* path) {
    return held(hud, path) && !hud.IsClipVisible(path);
}

TEST_F(HudBarsTest, EachOperationSendsItsCallsInOrderAndLeavesItsClips) {
    struct Case {
        const char* name;
        std::function<void()> operation;
        Calls calls;
        std::function<void(const Hud&)> clips = [](const Hud&) {};
    };
    const Case cases[] = {
        {"bag off", [] { SetBagButtonEnabled(false); }, {"bottomBar.menuEnable(bag, false)"}},
        {"maker entry on", [] { SetTarnwickEntryEnabled(true); }, {"bottomBar.menuEnable(tarnwick, true)"}},
        {"shop highlight", [] { HighlightShopButton(); }, {"bottomBar.menuHighlight(shop, true)"}},
        {"story unhighlight", [] { UnhighlightStoryButton(); }, {"bottomBar.menuHighlight(story, false)"}},
        {"all unhighlighted",
         [] { UnhighlightBottomBarButtons(); },
         {"bottomBar.menuHighlight(options, false)", "bottomBar.menuHighlight(friends, false)",
          "bottomBar.menuHighlight(story, false)", "bottomBar.menuHighlight(shop, false)",
          "bottomBar.menuHighlight(edit, false)", "bottomBar.menuHighlight(bag, false)",
          "bottomBar.menuHighlight(tarnwick, false)"}},
        {"an entry past the table", [] { SetBottomBarButtonEnabled(BottomBarEntry::Count, true); }, {}},
        {"closing check", [] { CheckForClosingMenu(); }, {"bottomBar.checkForClosingMenu()"}},
        {"opening", [] { NotifyMenuOpening(); }, {"bottomBar.openingMenu()"}},
        {"monster list", [] { LoadBottomBarMonsterList(); }, {"bottomBar.loadMonsterList(true)"}},
        {"monster hidden", [] { HideBottomBarMonster(2); }, {"bottomBar.onHideMonster(2)"}},
        {"menu button init",
         [] { InitMenuButtonDisabled(); },
         {},
         [](const Hud& hud) {
             EXPECT_EQ(hud.GetClip(kMenuButton).label, "init");
             EXPECT_TRUE(hud.GetClip(kMenuButton).playing);
             EXPECT_TRUE(disabled(hud, kMenuButton));
         }},
        {"menu button reset",
         [] { ResetMenuButton(true); },
         {"bottomBar.checkForClosingMenu(true)"},
         [](const Hud& hud) {
             EXPECT_EQ(hud.GetClip(kMenuButton).label, "init");
             EXPECT_TRUE(hud.GetClip(kMenuButton).playing);
         }},
        {"top bar buttons",
         [] { SetTopBarButtonsEnabled(false); },
         {},
         [](const Hud& hud) {
             for (const char* button : kTopBarButtons)
                 EXPECT_TRUE(disabled(hud, button)) << button;
         }},
        {"control frame",
         [] { SetControlButtonsFrame(3); },
         {"control_buttons.applyElementsEventsHandlers()"},
         [](const Hud& hud) {
             EXPECT_EQ(hud.GetClip(kControlButtons).frame, 3);
             EXPECT_FALSE(hud.GetClip(kControlButtons).playing);
         }},
        {"control icon",
         [] { SetControlButtonIcon(2, 5); },
         {},
         [](const Hud& hud) {
             int32_t index = 0;
             for (const char* icon : kControlIcons)
                 EXPECT_EQ(hud.GetClip(icon).frame, index++ == 2 ? 5 : 0) << icon;
         }},
        {"control icon past the four",
         [] { SetControlButtonIcon(4, 5); },
         {},
         [](const Hud& hud) {
             for (const char* icon : kControlIcons)
                 EXPECT_EQ(hud.GetClip(icon).frame, 0) << icon;
         }},
        {"care close hidden",
         [] { HideCareCloseButton(); },
         {},
         [](const Hud& hud) {
             EXPECT_TRUE(disabled(hud, kCareClose));
             EXPECT_TRUE(hidden(hud, kCareClose));
         }},
        {"quit map on from off",
         [this] {
             hud().SetClipEnabled(kQuitMapButton, false);
             SetQuitMapButtonEnabled(true);
         },
         {},
         [](const Hud& hud) { EXPECT_TRUE(hud.IsClipEnabled(kQuitMapButton)); }},
        {"combat on",
         [] { SetHudCombatMode(true); },
         {"bottomBar.changeMode(Combat)", "bottomBar.loadMonsterList(false)"}},
        {"combat off", [] { SetHudCombatMode(false); }, {"bottomBar.changeMode(Care)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenewHud();
        c.operation();
        EXPECT_EQ(c.calls, Recorded());
        c.clips(hud());
    }
}

TEST_F(HudBarsTest, VisibilityFollowsTheShowsAndHides) {
    HideTarnwickButton();
    EXPECT_TRUE(hidden(hud(), kTarnwickButton));
    ShowTarnwickButton();
    EXPECT_TRUE(hud().IsClipVisible(kTarnwickButton));
    SetTopBarVisible(false);
    EXPECT_TRUE(hidden(hud(), "TopBar"));
    ResetMenuButton(false);
    EXPECT_TRUE(hidden(hud(), kMenuButton));
    ShowMenuButton();
    EXPECT_TRUE(hud().IsClipVisible(kMenuButton));
    hud().SetClipVisible("monster_info.monsterBar.miniShop.item3.highlight", false);
    HighlightMiniShopItem(3);
    UnhighlightGoalButton();
    EXPECT_TRUE(hud().IsClipVisible("monster_info.monsterBar.miniShop.item3.highlight"));
    EXPECT_TRUE(hidden(hud(), "bottomBar.goal.btn_goal.highlight"));
    HideCareCloseButton();
    ShowCareCloseButton();
    EXPECT_TRUE(hud().IsClipVisible(kCareClose));
    EXPECT_TRUE(hud().IsClipEnabled(kCareClose));
}

TEST_F(HudBarsTest, CombatHidesTheMakerButtonAndLeavingItDoesNotShowItAgain) {
    SetHudCombatMode(true);
    EXPECT_TRUE(hidden(hud(), kTarnwickButton));
    SetHudCombatMode(false);
    EXPECT_TRUE(hidden(hud(), kTarnwickButton));
}

TEST_F(HudBarsTest, TheLevelShowsAtMostSevenDigits) {
    SetXpBar(45, 123456789);
    EXPECT_EQ(hud().GetFieldText("containerCare.TopBar.btn_xp.tf"), "1234567");
    EXPECT_EQ(hud().GetClip("containerCare.TopBar.btn_xp.xp").frame, 45);
    SetXpBar(0, 12);
    EXPECT_EQ(hud().GetFieldText("containerCare.TopBar.btn_xp.tf"), "12");
}

TEST_F(HudBarsTest, TheHomeIslandsModeSwitchesChangeTheBarAndTheMode) {
    MainWorldGameMode& home = UseHome();
    SetHudEditMode(true);
    EXPECT_EQ(3u, home.GetCurrentModeId());
    EXPECT_TRUE(hidden(hud(), kTarnwickButton));
    SetHudEditMode(false);
    EXPECT_EQ(1u, home.GetCurrentModeId());
    EXPECT_TRUE(hud().IsClipVisible(kTarnwickButton));
    hud().SetClipVisible(kLottery, false);
    SetHudForLottery(true);
    EXPECT_TRUE(hud().IsClipVisible(kLottery));
    SetHudForLottery(false);
    EXPECT_TRUE(hidden(hud(), kLottery));
    SetHudMapMode(true);
    Calls modes;
    for (const std::string& call : Recorded())
        if (call.find("changeMode") != std::string::npos) modes.push_back(call);
    EXPECT_EQ(modes, (Calls{"bottomBar.changeMode(Edit)", "bottomBar.changeMode(Care)",
                            "bottomBar.changeMode(Lottery)", "bottomBar.changeMode(Care)",
                            "bottomBar.changeMode(Map)"}));
}

TEST_F(HudBarsTest, DuringAVisitTheIslandSwitchesDoNothing) {
    game_->SetGameMode(new NeighbourVisitGameMode(*game_));
    hud().SetClipVisible(kLottery, false);
    const size_t before = Recorded().size();
    SetHudMapMode(true);
    SetHudEditMode(true);
    SetHudForLottery(true);
    EXPECT_EQ(before, Recorded().size());
    EXPECT_TRUE(hud().IsClipVisible(kTarnwickButton));
    EXPECT_TRUE(hidden(hud(), kLottery));
}

TEST_F(HudBarsTest, HudInputFollowsTheSwitchAndTheGesturesToo) {
    game_->UseGestures();
    DisableHudInput();
    EXPECT_FALSE(hud().inputEnabled);
    EXPECT_FALSE(game_->GetGestureManager()->IsInputEnabled());
    EnableHudInput();
    EXPECT_TRUE(hud().inputEnabled);
    EXPECT_TRUE(game_->GetGestureManager()->IsInputEnabled());
}

TEST_F(HudBarsTest, TheMonsterListTimesAreTheWholeSecondsOfGrownMonstersOfOriginZero) {
    struct Monster {
        const char* id;
        uint32_t level;
        int32_t origin;
        float seconds;
    };
    const Monster monsters[] = {
        {"b", 2, 0, 12.7f},
        {"a", 3, 0, 5.0f},
        {"c", 1, 0, 9.0f},
        {"d", 2, 1, 7.0f},
    };
    const auto drake = std::make_shared<MonsterTemplate>("drake");
    UpdateMonstersTime();
    EXPECT_EQ(Recorded(), Calls{"bottomBar.updateMonstersTime()"}) << "none grown: an empty list";
    for (const Monster& m : monsters) {
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(drake);
        monster->SetName(m.id);
        monster->SetEvolutionLevel(m.level);
        monster->SetOrigin(m.origin);
        monster->SetRemainingTime(m.seconds);
        game_->GetManagers().GetMonsterManager()->AddInstance(monster);
    }
    RenewHud();
    UpdateMonstersTime();
    EXPECT_EQ(Recorded(), Calls{"bottomBar.updateMonstersTime(5,12)"}) << "in id order";
}

TEST_F(HudBarsTest, BackToCareHidesTheCloseButtonAndTheCloseUpSkipIsTheHomeIslandsOnly) {
    MainWorldGameMode& home = UseHome();
    home.ChangeMode(3);
    ShowCareCloseButton();
    ReturnToCareMode();
    EXPECT_EQ(home.GetCurrentModeId(), 1u);
    EXPECT_TRUE(hidden(hud(), kCareClose));
    SetCloseUpSkipAllowed(false);
    EXPECT_FALSE(home.GetZoomMode()->GetCloseUpController().IsSkipButtonAllowed());
    SetCloseUpSkipAllowed(true);
    EXPECT_TRUE(home.GetZoomMode()->GetCloseUpController().IsSkipButtonAllowed());
    SetCampaignMapEnabled(false);
    EXPECT_FALSE(home.GetCampaignMapMode()->IsInputEnabled());
    SetCampaignMapEnabled(true);
    EXPECT_TRUE(home.GetCampaignMapMode()->IsInputEnabled());
}

} // namespace
