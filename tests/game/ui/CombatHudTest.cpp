// The combat HUD's glue on the Game's HUD and on the shipped root menu movie.
#include "support/game/ContractHud.h"
#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/MenuManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/combat/CombatPause.h"
#include "game/ui/combat/CombatScreens.h"
#include "plume/fx/FlashFX.h"
#include "support/SampleMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Calls the combat HUD's free functions and checks their effect on a fake HUD movie: clip
// visibility, field texts, enabled clips and the ordered list of calls made to the movie. The
// fixture builds that HUD from the clips the functions address by name. Tests that need a real
// menu stack replace the menu manager with one running the sample root menu, and must do so before
// taking a reference to it. HUD calls and the menu stack are checked separately, as they belong to
// different movies.
constexpr int32_t kCombatModeId = 4;
// The order is the button number the functions take: 0 is attack, 1 shield and 2 heal.
constexpr const char* kActionButtons[] = {"btn_attack", "btn_shield", "btn_heal"};
constexpr int32_t kSlots = 3;

using testsupport::ContractClip;
using testsupport::contractClip;
using testsupport::contractField;

// The combat HUD's clips: the three action buttons with their prices and counts, the slots, the
// combat menu's methods and the bottom bar's panels.
std::vector<ContractClip> combatClips() {
    // A function reaches a clip by its path, so a path used by a test has to be listed here or
    // come with the general HUD clips. UNKNOWN_POWERUP is listed as a method because the gauge
    // really calls it for a kind it does not know.
    std::vector<ContractClip> clips = {
        gametest::contractMethods("combatMenu",
                                  {"updateMonsterHealth", "updateOpponentHealth", "updateMonsterMaxHealth",
                                   "updateOpponentMaxHealth", "updateHealAll", "updatePowerAll",
                                   "updateShieldAll", "UNKNOWN_POWERUP", "expandAction", "collapseAction",
                                   "showMonsterHighlight", "onPause", "onPlay"}),
        contractClip("combatMenu.btn_pause"),
        contractClip("TopBar.tarnwick_button"),
        gametest::contractMethods("bottomBar", {"onShowMonster", "onShowOpponent"}),
        gametest::contractMethods("opponentStats2", {"onHide"}),
        contractClip("monster_info.btn_quit"),
        contractClip("monster_info.tf"),
    };
    for (const char* button : kActionButtons) {
        const std::string name = button;
        for (const char* part : {".price", ".remaining", ".freeUse"})
            clips.push_back(contractClip(name + part));
        // Labels and counts are made as fields, not plain clips, because the tests read a text
        // back from them.
        clips.push_back(contractField(name + ".price.label"));
        clips.push_back(contractField(name + ".remaining.label"));
        clips.push_back(contractField(name + ".freeUse.count"));
        // The highlight lies under combatMenu, while the same button's price and counts are
        // addressed from the root.
        clips.push_back(contractClip("combatMenu." + name + ".highlight"));
    }
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        clips.push_back(contractClip("monster" + std::to_string(slot)));
        clips.push_back(contractField("monster" + std::to_string(slot) + ".revive.label"));
        clips.push_back(contractClip("opponent" + std::to_string(slot)));
    }
    return clips;
}

// Each test gets a newly built HUD, so clips start visible and the call list starts empty.
class CombatHudTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game_->hud = contractHud_.Make(gametest::gameHudClipsWith(combatClips()));
    }
    // The shipped root menu movie, whose ActionScript keeps the menu stack.
    void UseSampleMenus() {
        // The movie is registered under the path the constants table gives for the root menu, and
        // before the manager is made, so that it is there to be found.
        contractHud_.Host().addFile(ConstantsTable::GetInstance().Get(ConstantId::RootMenuMovie).GetString(),
                                    testsupport::sampleMenuMovie("menu_root.txt"));
        game_->menuManager = new MenuManager();
    }
    Hud& hud() { return *game_->GetHud(); }
    // Lists only what was called on the HUD movie, oldest first; pushes and pops on the menu movie
    // do not appear here.
    std::vector<std::string> calls() { return gametest::ContractHud::Calls(hud()); }
    // For tests where other calls may surround the one that matters. Those that compare the whole
    // of calls() also prove that nothing else was sent.
    bool called(const std::string& line) {
        const std::vector<std::string> made = calls();
        return std::find(made.begin(), made.end(), line) != made.end();
    }
    gametest::ContractHud contractHud_; // outlives the Game's HUD and menus
};

// The last argument decides how the 3 is read: as the number owned when true, as the price when
// false. The second call must undo the first completely, so every clip it had switched is checked
// again.
TEST_F(CombatHudTest, OwnedHealsShowTheirCountAndHideThePrice) {
    SetActionButtonCost(2, 3, true);
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.remaining"));
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.freeUse"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.price"));
    EXPECT_EQ(hud().GetFieldText("btn_heal.freeUse.count"), "3");
    EXPECT_EQ(hud().GetFieldText("btn_heal.price.label"), "");

    SetActionButtonCost(2, 3, false);
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.price"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.remaining"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.freeUse"));
    EXPECT_EQ(hud().GetFieldText("btn_heal.price.label"), "3");
    EXPECT_TRUE(hud().IsClipVisible("btn_attack.price")); // another button is left alone
}

TEST_F(CombatHudTest, AButtonOutsideTheThreeChangesNothing) {
    // The numbers just outside 0 to 2. The arguments are chosen to leave a mark if one were
    // accepted: false would take a highlight away, and the checks below find all of them still
    // visible.
    for (int32_t button : {-1, 3}) {
        SetActionButtonCost(button, 5, false);
        HighlightActionButton(button, false);
    }
    for (const char* name : kActionButtons) {
        EXPECT_TRUE(hud().IsClipVisible(std::string(name) + ".price")) << name;
        EXPECT_TRUE(hud().IsClipVisible(std::string("combatMenu.") + name + ".highlight")) << name;
    }
    EXPECT_TRUE(calls().empty());
}

// Fractions are cut towards zero, not rounded: 12.9 gives 12 and 99.99 gives 99. For -0.5 this
// gives 0, where rounding down would have given -1.
TEST_F(CombatHudTest, HealthGoesToTheMovieInWholePoints) {
    UpdateMonsterHealth(0, 12.9f);
    UpdateMonsterHealth(1, -0.5f);
    UpdateOpponentHealth(2, 99.99f);
    UpdateOpponentHealth(0, 7);
    const std::vector<std::string> expected = {
        "combatMenu.updateMonsterHealth(0, 12)", "combatMenu.updateMonsterHealth(1, 0)",
        "combatMenu.updateOpponentHealth(2, 99)", "combatMenu.updateOpponentHealth(0, 7)"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(CombatHudTest, TheGaugeShowsTheCooldownGoneByAndACooldownOfNoLengthIsFull) {
    struct Case {
        float remaining, total;
        int32_t percent;
    };
    // The percentage is the part of the cooldown already over: with 2.5 of 10 remaining it is 75,
    // and with 2 of 3 it is 33.3, cut to 33. A total of 0 would divide by zero, so it counts as
    // full whatever remains.
    const Case cases[] = {{0, 10, 100}, {10, 10, 0}, {2.5f, 10, 75}, {2, 3, 33}, {0, 0, 100}, {5, 0, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPowerupGaugePercent(c.remaining, c.total), c.percent) << c.remaining << "/" << c.total;
    // Kind 0 is heal and 2 is shield. Clearing sends 0, the opposite of a finished cooldown, which
    // sends 100. Kind 3 has no gauge of its own but is still sent, with 3 of 4 gone by, under the
    // fallback name.
    UpdatePowerupGauge(0, 0, 0);
    ClearPowerupGauge(2);
    UpdatePowerupGauge(3, 1, 4);
    const std::vector<std::string> expected = {
        "combatMenu.updateHealAll(100)", "combatMenu.updateShieldAll(0)", "combatMenu.UNKNOWN_POWERUP(75)"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(GetPowerupGaugeMethod(1), "updatePowerAll");
    // Compares addresses, not texts: every unknown kind must give a reference to the same string,
    // so the reference stays valid for the caller.
    EXPECT_EQ(&GetPowerupGaugeMethod(7), &GetPowerupGaugeMethod(-2)); // made once
}

// Showing and hiding are a pair: what the first does to the combat menu and the maker button, the
// second must reverse, or the button would stay hidden after the fight.
TEST_F(CombatHudTest, TheCombatMenuHidesTheMakerButtonForItsTime) {
    ShowCombatMenu();
    EXPECT_TRUE(hud().IsClipVisible("combatMenu"));
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
    EXPECT_TRUE(called("bottomBar.checkForClosingMenu()"));
    HideCombatMenu();
    EXPECT_FALSE(hud().IsClipVisible("combatMenu"));
    EXPECT_TRUE(hud().IsClipVisible("TopBar.tarnwick_button"));
}

// Uses a different slot for nearly every call, so a function that ignored its number or mixed up
// monsters and opponents would touch the wrong clip. Monster 1 is checked as the neighbour that
// must stay visible.
TEST_F(CombatHudTest, SlotsAddressTheirOwnClips) {
    HideMonsterSlot(2);
    HideOpponentSlot(1);
    SetReviveCount(2, 4);
    ExpandReviveAction(1);
    ExpandCriticalAction(0);
    CollapseCriticalAction(2);
    ShowMonsterHighlight(1);
    HideOpponentStats(2);
    EXPECT_FALSE(hud().IsClipVisible("monster2"));
    EXPECT_TRUE(hud().IsClipVisible("monster1"));
    EXPECT_FALSE(hud().IsClipVisible("opponent1"));
    EXPECT_EQ(hud().GetFieldText("monster2.revive.label"), "4");
    // Only the calls appear here; hiding a slot and setting the revive count change clips and
    // fields directly. Expanding names its action, while collapsing sends the slot alone.
    const std::vector<std::string> expected = {
        "combatMenu.expandAction(1, revive)", "combatMenu.expandAction(0, critical)",
        "combatMenu.collapseAction(2)", "combatMenu.showMonsterHighlight(1, true)",
        "opponentStats2.onHide()"};
    EXPECT_EQ(calls(), expected);
}

// The panels get the slot as a number and the record as an object of its own, not as a text.
TEST_F(CombatHudTest, TheMonsterPanelGetsTheSlotAndTheRecordAsAnObject) {
    MonsterFigures monster;
    monster.evolutionLevel = 2;
    monster.speciesName = "Moss";
    monster.element = 3;
    monster.minimumDamage = 12.5f;
    monster.maximumDamage = 20;
    ShowCombatMonsterPanel(1, monster, false, true);
    ShowCombatOpponentPanel(0, monster);
    // The list can show only that an object was passed, not what is in it, so the record is built
    // again below to check its members.
    const std::vector<std::string> expected = {"bottomBar.onShowMonster(1, [object Object])",
                                               "bottomBar.onShowOpponent(0, [object Object])"};
    EXPECT_EQ(calls(), expected);
    const UiRecord record = BuildCombatMonsterRecord(monster, false, true);
    ASSERT_NE(record.Find("damage"), nullptr);
    // A whole number is written without decimals, so 12.5 and 20 give "12.5-20".
    EXPECT_EQ(record.Find("damage")->GetText(), "12.5-20");
    ASSERT_NE(record.Find("typeVersus"), nullptr);
    EXPECT_EQ(record.Find("typeVersus")->GetText(), "air");
    // Find answers null for a member that is not there, which is how the opponent's record shows
    // that it leaves typeVersus out.
    EXPECT_EQ(BuildCombatOpponentRecord(monster).Find("typeVersus"), nullptr);
}

// Two separate conditions keep the map closed: a menu on the stack and the root's _singleLoad
// flag. The menu is popped before the flag is set, so each refusal has a single cause, and
// clearing the flag finally lets the map open.
TEST_F(CombatHudTest, TheCampaignMapStaysClosedWhileAMenuIsOpen) {
    UseSampleMenus();
    MenuManager& menus = *game_->GetMenuManager();
    menus.PushMenu("menu_options");
    ASSERT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_FALSE(OpenCampaignMapFromHud());
    EXPECT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_TRUE(calls().empty());

    menus.PopMenu("menu_options");
    plume::CharacterHandle root = menus.GetMovie()->getRootHandle();
    root.setMember("_singleLoad", plume::ASValue(true));
    EXPECT_FALSE(OpenCampaignMapFromHud());
    root.setMember("_singleLoad", plume::ASValue(false));
    EXPECT_TRUE(OpenCampaignMapFromHud());
}

TEST_F(CombatHudTest, PausingTwiceLeavesOneOverlayAndOnlyInCombat) {
    UseSampleMenus();
    MenuManager& menus = *game_->GetMenuManager();
    gametest::CallLog log;
    auto* mode = new gametest::RecordingGameMode(*game_, log);
    game_->SetGameMode(mode);
    // An interaction mode with another id than combat's: pausing must then leave both the menu
    // stack and the character updater as they were.
    gametest::PlainInteractionMode care(1);
    mode->SetActiveInteractionMode(&care);
    PauseCombat();
    EXPECT_EQ(menus.GetNumMenusInStack(), 0);
    EXPECT_FALSE(game_->GetCharacterUpdater().IsPaused());

    CombatMode combat(*game_, nullptr, nullptr);
    ASSERT_EQ(combat.GetId(), kCombatModeId);
    mode->SetActiveInteractionMode(&combat);
    PauseCombat();
    PauseCombat();
    // The second pause adds no overlay, so one resume is enough to empty the stack and set both
    // the combat machine and the updater going again.
    EXPECT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_EQ(menus.GetMenuIndexInStack("menu_combatMode"), 0);
    EXPECT_TRUE(combat.GetMachine().IsPaused());
    EXPECT_TRUE(game_->GetCharacterUpdater().IsPaused());
    ResumeCombat();
    EXPECT_EQ(menus.GetNumMenusInStack(), 0);
    EXPECT_FALSE(combat.GetMachine().IsPaused());
    EXPECT_FALSE(game_->GetCharacterUpdater().IsPaused());
    const std::vector<std::string> made = calls();
    // The movie is told of each pause, even the repeated one; only the overlay is kept to one.
    EXPECT_EQ(std::count(made.begin(), made.end(), "combatMenu.onPause()"), 2);
    EXPECT_TRUE(called("combatMenu.onPlay()"));
    // Both interaction modes are locals of this test and end with it, while the game mode lives on
    // in the Game until teardown, so it must not keep a pointer to either.
    mode->SetActiveInteractionMode(nullptr);
}

// Each function switches one clip. The text is enabled again while the quit button is off, which
// shows that the two parts of the monster panel do not affect each other.
TEST_F(CombatHudTest, TheTutorialSwitchesTheHudsCombatButtons) {
    SetMonsterInfoTextEnabled(false);
    EXPECT_FALSE(hud().IsClipEnabled("monster_info.tf"));
    SetPauseButtonEnabled(false);
    SetMonsterInfoQuitEnabled(false);
    SetMonsterInfoTextEnabled(true);
    EXPECT_FALSE(hud().IsClipEnabled("combatMenu.btn_pause"));
    EXPECT_FALSE(hud().IsClipEnabled("monster_info.btn_quit"));
    EXPECT_TRUE(hud().IsClipEnabled("monster_info.tf"));
    SetPauseButtonEnabled(true);
    EXPECT_TRUE(hud().IsClipEnabled("combatMenu.btn_pause"));
}

TEST_F(CombatHudTest, TheMaxHealthOfBothDuellistsIsTheirStatsCutToWholePoints) {
    boost::intrusive_ptr<MonsterInstance> monster =
        new MonsterInstance(std::make_shared<MonsterTemplate>("drake"));
    boost::intrusive_ptr<MonsterInstance> opponent =
        new MonsterInstance(std::make_shared<MonsterTemplate>("imp"));
    // The calls carry the slot, the maximum and then the current health. Each figure is cut after
    // the modifiers are applied, so 80.9 gives 80. The current 83 is above that maximum and is
    // sent as it is, not limited to it.
    monster->GetMaxHitpoints().base = 80.9f;
    monster->GetHitpoints().base = 40.0f;
    monster->GetHitpoints().modifiers.push_back({1.5f, 2.0f}); // (40 + 1.5) x 2 = 83
    opponent->GetMaxHitpoints().base = 50.0f;
    opponent->GetHitpoints().base = 12.7f;
    UpdateCombatMaxHealth(1, *monster, *opponent);
    const std::vector<std::string> expected = {"combatMenu.updateMonsterMaxHealth(1, 80, 83)",
                                               "combatMenu.updateOpponentMaxHealth(1, 50, 12)"};
    EXPECT_EQ(calls(), expected);
}

} // namespace
