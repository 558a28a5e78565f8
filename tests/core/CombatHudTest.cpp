// The combat HUD's glue on the Game's HUD and on the shipped root menu movie.
#include "MenuMovieFixture.h"

#include "engine/ui/CombatHud.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "game/ui/CombatPause.h"
#include "game/ui/CombatScreens.h"
#include "plume/fx/FlashFX.h"
#include "support/SampleMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The pause test asserts that CombatMode reports this id before it makes the mode active, so a
// changed id fails there and not in the checks that follow.
constexpr int32_t kCombatModeId = 4;

// Results are read back in two ways: as the state of the HUD's clips and fields, and as the
// recorded calls to the movie, one line each, such as "combatMenu onPause()". Comparing the entire
// list also fixes the order and rules out extra calls, while called() only asks whether a line is
// present.
class CombatHudTest : public gametest::MenuMovieFixture {
protected:
    // The shipped root menu movie, whose ActionScript keeps the menu stack.
    void UseSampleMenus() { UseMenuMovie(testsupport::sampleMenuMovie("menu_root.txt")); }
    Hud& hud() { return *game_->GetHud(); }
    const std::vector<std::string>& calls() { return hud().GetRecordedCalls(); }
    // The line has to match in full, clip, method and arguments included; how often it was
    // recorded doesn't matter.
    bool called(const std::string& line) {
        return std::find(calls().begin(), calls().end(), line) != calls().end();
    }
};

TEST_F(CombatHudTest, OwnedHealsShowTheirCountAndHideThePrice) {
    // Button 2 is the heal button. The last argument decides where the 3 goes: to the count of
    // owned uses when true, to the price label when false.
    SetActionButtonCost(2, 3, true);
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.remaining"));
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.freeUse"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.price"));
    EXPECT_EQ(hud().GetFieldText("btn_heal.freeUse.count"), "3");
    // The label is still blank because only the price branch writes it. The check has to come
    // before the next call, which puts "3" there.
    EXPECT_EQ(hud().GetFieldText("btn_heal.price.label"), "");

    // The same button is switched back, so the second call must undo what the first one showed and
    // hid, not merely add the price.
    SetActionButtonCost(2, 3, false);
    EXPECT_TRUE(hud().IsClipVisible("btn_heal.price"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.remaining"));
    EXPECT_FALSE(hud().IsClipVisible("btn_heal.freeUse"));
    EXPECT_EQ(hud().GetFieldText("btn_heal.price.label"), "3");
    EXPECT_TRUE(hud().IsClipVisible("btn_attack.price")); // another button is left alone
}

TEST_F(CombatHudTest, AButtonOutsideTheThreeChangesNothing) {
    // Valid buttons run from 0 to 2, so -1 and 3 are the nearest values outside on each side.
    for (int32_t button : {-1, 3}) {
        SetActionButtonCost(button, 5, false);
        HighlightActionButton(button, false);
    }
    for (const char* name : {"btn_attack", "btn_shield", "btn_heal"})
        EXPECT_TRUE(hud().IsClipVisible(std::string(name) + ".price")) << name;
    EXPECT_TRUE(calls().empty());
}

TEST_F(CombatHudTest, HealthGoesToTheMovieInWholePoints) {
    // The fraction is cut toward zero. Rounding would turn 12.9 into 13 and 99.99 into 100, and
    // taking the floor would turn -0.5 into -1 where 0 is expected.
    UpdateMonsterHealth(0, 12.9f);
    UpdateMonsterHealth(1, -0.5f);
    UpdateOpponentHealth(2, 99.99f);
    UpdateOpponentHealth(0, 7);
    const std::vector<std::string> expected = {
        "combatMenu updateMonsterHealth(0, 12)", "combatMenu updateMonsterHealth(1, 0)",
        "combatMenu updateOpponentHealth(2, 99)", "combatMenu updateOpponentHealth(0, 7)"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(CombatHudTest, TheGaugeShowsTheCooldownGoneByAndACooldownOfNoLengthIsFull) {
    struct Case {
        float remaining, total;
        int32_t percent;
    };
    // The percentage is the part of the cooldown already over, cut to a whole number: 2.5 left of
    // 10 gives 7.5 / 10 = 75, and 2 left of 3 gives 33. A total of 0 has to give 100 without a
    // division, even with 5 remaining.
    const Case cases[] = {{0, 10, 100}, {10, 10, 0}, {2.5f, 10, 75}, {2, 3, 33}, {0, 0, 100}, {5, 0, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPowerupGaugePercent(c.remaining, c.total), c.percent) << c.remaining << "/" << c.total;
    UpdatePowerupGauge(0, 0, 0);
    ClearPowerupGauge(2);
    // Index 3 has no gauge of its own, yet the call still goes out under a placeholder method name
    // with its figure worked out as usual: (4 - 1) / 4 = 75. Clearing, by contrast, sends 0.
    UpdatePowerupGauge(3, 1, 4);
    const std::vector<std::string> expected = {
        "combatMenu updateHealAll(100)", "combatMenu updateShieldAll(0)", "combatMenu UNKNOWN_POWERUP(75)"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(GetPowerupGaugeMethod(1), "updatePowerAll");
    // The addresses are compared, not the texts: two different indexes without a gauge must return
    // a reference to one shared string, which therefore has to outlive the call.
    EXPECT_EQ(&GetPowerupGaugeMethod(7), &GetPowerupGaugeMethod(-2)); // made once
}

TEST_F(CombatHudTest, TheCombatMenuHidesTheMakerButtonForItsTime) {
    ShowCombatMenu();
    EXPECT_TRUE(hud().IsClipVisible("combatMenu"));
    EXPECT_FALSE(hud().IsClipVisible("TopBar.tarnwick_button"));
    EXPECT_TRUE(called("bottomBar checkForClosingMenu()"));
    // Hiding must bring the top bar's button back as well as close the menu, so the two calls
    // belong in pairs.
    HideCombatMenu();
    EXPECT_FALSE(hud().IsClipVisible("combatMenu"));
    EXPECT_TRUE(hud().IsClipVisible("TopBar.tarnwick_button"));
}

TEST_F(CombatHudTest, SlotsAddressTheirOwnClips) {
    // Neighbouring calls use different slots, so a fixed or swapped index would show. Hiding a
    // slot and setting the revive count act on the clips directly and leave no recorded line,
    // which is why eight calls give only five lines below.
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
    const std::vector<std::string> expected = {
        "combatMenu expandAction(1, revive)", "combatMenu expandAction(0, critical)",
        "combatMenu collapseAction(2)", "combatMenu showMonsterHighlight(1, true)",
        "opponentStats2 onHide()"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(CombatHudTest, TheMonsterPanelGetsTheSlotAndTheRecord) {
    MonsterFigures monster;
    monster.evolutionLevel = 2;
    monster.speciesName = "Moss";
    monster.element = 3;
    monster.minimumDamage = 12.5f;
    monster.maximumDamage = 20;
    ShowCombatMonsterPanel(1, monster, false, true);
    ShowCombatOpponentPanel(0, monster);
    ASSERT_EQ(calls().size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so comparing with 0
    // means "begins with". The evolution level 2 comes out as the record's age.
    EXPECT_EQ(calls()[0].rfind("bottomBar onShowMonster(1, {age: 2, ", 0), 0u) << calls()[0];
    // Each damage figure keeps only the decimals it needs: 12.5 stays as it is and 20 gets none.
    EXPECT_NE(calls()[0].find("damage: \"12.5-20\""), std::string::npos) << calls()[0];
    EXPECT_NE(calls()[0].find("typeVersus: \"air\""), std::string::npos) << calls()[0];
    EXPECT_EQ(calls()[1].rfind("bottomBar onShowOpponent(0, {", 0), 0u) << calls()[1];
    // The opponent's record is built from the same figures but must leave this entry out.
    EXPECT_EQ(calls()[1].find("typeVersus"), std::string::npos);
}

TEST_F(CombatHudTest, TheCampaignMapStaysClosedWhileAMenuIsOpen) {
    UseSampleMenus();
    MenuManager& menus = *game_->GetMenuManager();
    menus.PushMenu("menu_options");
    ASSERT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_FALSE(OpenCampaignMapFromHud());
    EXPECT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_TRUE(calls().empty());

    // With the stack empty again, the root's _singleLoad flag is the only thing left to refuse the
    // map. This shows that the open menu and the flag each block it on their own.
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
    // An interaction mode other than combat is active first: pausing must then neither push the
    // overlay nor stop the characters.
    gametest::PlainInteractionMode care(1);
    mode->SetActiveInteractionMode(&care);
    PauseCombat();
    EXPECT_EQ(menus.GetNumMenusInStack(), 0);
    EXPECT_FALSE(game_->GetCharacterUpdater().IsPaused());

    CombatMode combat;
    ASSERT_EQ(combat.GetId(), kCombatModeId);
    mode->SetActiveInteractionMode(&combat);
    PauseCombat();
    // The second pause adds no overlay, but it does send onPause() to the movie again, hence the
    // count of 2 further down.
    PauseCombat();
    EXPECT_EQ(menus.GetNumMenusInStack(), 1);
    EXPECT_EQ(menus.GetMenuIndexInStack("menu_combatMode"), 0);
    EXPECT_TRUE(combat.paused);
    EXPECT_TRUE(game_->GetCharacterUpdater().IsPaused());
    // One resume ends both pauses, so pauses aren't counted.
    ResumeCombat();
    EXPECT_EQ(menus.GetNumMenusInStack(), 0);
    EXPECT_FALSE(combat.paused);
    EXPECT_FALSE(game_->GetCharacterUpdater().IsPaused());
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "combatMenu onPause()"), 2);
    EXPECT_TRUE(called("combatMenu onPlay()"));
    // Both interaction modes are locals of this test. The pointer is cleared before they go out of
    // scope, so that the game mode isn't left holding a dangling one during teardown.
    mode->SetActiveInteractionMode(nullptr);
}

TEST_F(CombatHudTest, TheTutorialSwitchesTheHudsCombatButtons) {
    // Enabled is a state apart from visible. Quit is switched off and the text on within the same
    // panel, so each switch must reach its own clip.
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
    monster->GetMaxHitpoints().base = 80.9f;
    monster->GetHitpoints().base = 40.0f;
    monster->GetHitpoints().modifiers.push_back({1.5f, 2.0f}); // (40 + 1.5) x 2 = 83
    opponent->GetMaxHitpoints().base = 50.0f;
    opponent->GetHitpoints().base = 12.7f;
    // Each line carries the slot, the maximum and the current health, with the monster's line
    // first. The current 83 is sent although the maximum is 80, so it isn't limited to the maximum
    // here; 80.9 and 12.7 are cut to 80 and 12.
    UpdateCombatMaxHealth(1, *monster, *opponent);
    const std::vector<std::string> expected = {"combatMenu updateMonsterMaxHealth(1, 80, 83)",
                                               "combatMenu updateOpponentMaxHealth(1, 50, 12)"};
    EXPECT_EQ(calls(), expected);
}

} // namespace
