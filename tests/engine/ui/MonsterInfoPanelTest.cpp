// The zoom view's monster panel on the Game's HUD.
#include "support/game/ContractHud.h"
#include "support/game/GameFixture.h"

#include "core/localization/LocalizationService.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/MonsterInfoPanel.h"
#include "lumora/io/TwfFileSystem.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kTopLevel = 4; // constant 227 of the sample constants
// A value for the Game's gameStateKind that makes the panel choose its visitor content.
constexpr int32_t kVisitedIsland = 1;
// Frames count from 0, so 0 to 100 percent needs 101 of them and a percentage can serve as a frame
// index.
constexpr int32_t kPercentFrames = 101; // one a percent
constexpr int32_t kNeeds = 4;
// The position in this list is the need's number, as passed to ShowCareGauge and used as the frame
// of the care icon. Reordering the names breaks that match.
constexpr const char* kCareGauges[kNeeds] = {"miniShop.gaugeFood", "miniShop.gaugeTraining",
                                             "miniShop.gaugeExercice", "miniShop.gaugeHygiene"};

using testsupport::ContractClip;
using testsupport::contractClip;
using testsupport::contractField;

// The panel's clips: its methods, the visitor bar, the quit and XP buttons, the skip price, the mini
// shop's care gauges and the attack button's owned count.
std::vector<ContractClip> panelClips() {
    std::vector<ContractClip> clips = {
        gametest::contractMethods("monster_info", {"onMonsterContent", "onVisitorContent", "updateWaitTime"}),
        gametest::framed(contractClip("monster_info.visitorBar.gaugeVisitor"), kPercentFrames),
        contractField("monster_info.visitorBar.skip.tf_time"),
        contractClip("monster_info.btn_quit.highlight"),
        contractClip("monster_info.monsterBar.btn_xp", {"idle", "activated"}),
        contractField("monster_info.skip.skip_button.amount"),
        contractClip("miniShop"),
        gametest::framed(contractClip("miniShop.care_icon"), kNeeds),
        contractClip("btn_attack.price"),
        contractClip("btn_attack.remaining"),
        contractClip("btn_attack.freeUse"),
        contractField("btn_attack.remaining.label"),
        contractField("btn_attack.freeUse.count"),
    };
    // The gauges are added from the same list the tests loop over, so the names cannot drift
    // apart.
    for (const char* gauge : kCareGauges)
        clips.push_back(contractClip(gauge));
    return clips;
}

// A monster whose figures give easy results: 40 percent experience shows as 41 below the top
// level, and damages of 10 and 30 have a mean of 20. The level is left to the caller because age,
// experience and level_max depend on it.
MonsterFigures adult(int32_t level) {
    MonsterFigures monster;
    monster.evolutionLevel = level;
    monster.xpPercent = 40;
    monster.speciesName = "Moss";
    monster.element = 3;
    monster.minimumDamage = 10;
    monster.maximumDamage = 30;
    return monster;
}

class MonsterInfoPanelTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The HUD is put on the Game, so it has to wait until the base SetUp has made one.
        game_->hud = contractHud_.Make(gametest::gameHudClipsWith(panelClips()));
    }
    Hud& hud() { return *game_->GetHud(); }
    std::vector<std::string> calls() { return gametest::ContractHud::Calls(hud()); }
    static double number(const UiRecord& record, const char* name) {
        const UiValue* value = record.Find(name);
        // A missing member gives a number no test expects, so the comparison fails instead of a
        // null pointer being read.
        return value ? value->GetNumber() : -999;
    }
    static std::string text(const UiRecord& record, const char* name) {
        const UiValue* value = record.Find(name);
        // Differs from the empty string on purpose, since level_max is present but empty below the
        // top level.
        return value ? value->GetText() : "(missing)";
    }
    gametest::ContractHud contractHud_; // outlives the Game's HUD
};

TEST_F(MonsterInfoPanelTest, TheTopLevelShowsFullExperienceAndTheLevelMaxMember) {
    const UiRecord top = BuildMonsterInfoRecord(adult(kTopLevel));
    // The top level shows 100 although the monster's own figure is 40. One level lower the same
    // figure shows as 41, one more than stored.
    EXPECT_EQ(number(top, "exp"), 100);
    ASSERT_NE(top.Find("level_max"), nullptr);
    const UiRecord below = BuildMonsterInfoRecord(adult(kTopLevel - 1));
    EXPECT_EQ(number(below, "exp"), 41);
    EXPECT_EQ(text(below, "level_max"), "");
    const std::vector<std::string> expected = {
        "name",        "age",          "exp",       "level_max",    "race",        "growth",
        "growth_icon", "type",         "type_name", "type_icon",    "attack_rate", "attack_ratio",
        "damage",      "damage_ratio", "health",    "health_ratio", "time",        "icon"};
    // The names are compared as a list, so the order of the members is checked as well as their
    // presence.
    EXPECT_EQ(top.GetNames(), expected);
}

TEST_F(MonsterInfoPanelTest, EggsAndBabiesAreAgeOneAndACustomNameLeavesTheRace) {
    struct Case {
        int32_t level, age;
    };
    // Levels 0 and 1 both give age 1; from 2 on the age equals the level.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}})
        EXPECT_EQ(number(BuildMonsterInfoRecord(adult(c.level)), "age"), c.age) << c.level;
    MonsterFigures named = adult(2);
    // A custom name replaces the shown name while the race keeps the species. Without one, both
    // come from the species.
    named.customName = "Fern";
    const UiRecord record = BuildMonsterInfoRecord(named);
    EXPECT_EQ(text(record, "name"), "Fern");
    EXPECT_EQ(text(record, "race"), "Moss");
    EXPECT_EQ(text(BuildMonsterInfoRecord(adult(2)), "name"), "Moss");
}

TEST_F(MonsterInfoPanelTest, TheDamageBarShowsTheMeanDamage) {
    const UiRecord record = BuildMonsterInfoRecord(adult(2));
    EXPECT_EQ(text(record, "damage"), "10-30");
    // The mean of 10 and 30 is 20, which fills 20 / 50 * 100 = 40 percent of the bar.
    EXPECT_FLOAT_EQ(number(record, "damage_ratio"), 20.0f / 50 * 100); // constant 266 is 50
}

TEST_F(MonsterInfoPanelTest, AVisitedIslandGetsTheVisitorContent) {
    ShowMonsterInfo(adult(2));
    // The kind of state is looked at on each call, so the same monster goes to the other method
    // once this changes.
    game_->gameStateKind = kVisitedIsland;
    ShowMonsterInfo(adult(2));
    const std::vector<std::string> made = calls();
    ASSERT_EQ(made.size(), 2u);
    // rfind from position 0 can match at the start only, so this checks the method's name without
    // spelling out the whole record.
    EXPECT_EQ(made[0].rfind("monster_info.onMonsterContent(", 0), 0u) << made[0];
    EXPECT_EQ(gametest::ContractHud::CallMember(hud(), 0, 0, "name"), "Moss");
    EXPECT_EQ(made[1].rfind("monster_info.onVisitorContent(", 0), 0u) << made[1];
    EXPECT_EQ(gametest::ContractHud::CallMember(hud(), 1, 0, "name"), "Moss");
}

TEST_F(MonsterInfoPanelTest, TheVisitorGaugeGoesToTheCutPercentAndANoLengthVisitIsFull) {
    struct Case {
        int32_t current, total, frame;
    };
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and gives 66. A total of 0 counts as a
    // finished visit, which also avoids a division by zero.
    for (const Case c : {Case{1, 3, 33}, Case{2, 3, 66}, Case{3, 3, 100}, Case{0, 7, 0}, Case{5, 0, 100}})
        EXPECT_EQ(GetVisitorGaugeFrame(c.current, c.total), c.frame) << c.current << "/" << c.total;
    UpdateVisitorGauge(1, 3, "1:05");
    const Hud::ClipState gauge = hud().GetClip("monster_info.visitorBar.gaugeVisitor");
    EXPECT_EQ(gauge.frame, 33);
    // The gauge must rest on its frame; a playing clip would run on past the percentage.
    EXPECT_FALSE(gauge.playing);
    EXPECT_EQ(hud().GetFieldText("monster_info.visitorBar.skip.tf_time"), "1:05");
}

TEST_F(MonsterInfoPanelTest, TheRenameFieldAndTheQuitHighlightShowAndHide) {
    // Hiding first makes the later show a real change, whatever the clips' starting state.
    HideRenameField();
    HideQuitHighlight();
    EXPECT_FALSE(hud().IsClipVisible("monster_info.customizeName"));
    EXPECT_FALSE(hud().IsClipVisible("monster_info.btn_quit.highlight"));
    ShowRenameField();
    ShowQuitHighlight();
    EXPECT_TRUE(hud().IsClipVisible("monster_info.customizeName"));
    EXPECT_TRUE(hud().IsClipVisible("monster_info.btn_quit.highlight"));
    FlashMonsterXpButton();
    EXPECT_EQ(hud().GetClip("monster_info.monsterBar.btn_xp").label, "activated");
}

TEST_F(MonsterInfoPanelTest, TheShippedTextsNameTheTopLevelTheElementAndTheOwnedPowerups) {
    // The bundle's own texts, read with its data folder as the bundle and no other folder searched.
    twf::Fs data;
    data.setBundlePath((environment_.bundlePath() + "/data/").c_str());
    boost::intrusive_ptr<LocalizationService> texts = new LocalizationService();
    texts->SetFileSystem(new lumora::io::CTwfFileSystem(data));
    // The global file system is replaced while the texts load, and the search paths are switched
    // off so that no other folder can supply them. Both former settings are kept here to be put
    // back.
    twf::Fs* gameFs = twf::Globals::getInstance()->fs;
    twf::Globals::getInstance()->fs = &data;
    const bool searched = twf::Fs::getSearchPathCount() > 0;
    twf::Fs::enableSearchPaths(false);
    const bool loaded = texts->LoadLanguage(0);
    twf::Fs::enableSearchPaths(searched);
    twf::Globals::getInstance()->fs = gameFs;
    // Checked after the globals are restored, because a failed ASSERT leaves the test at once and
    // would leave them pointing at the local data.
    ASSERT_TRUE(loaded);
    game_->SetLocalizationService(texts.get());
    const UiRecord top = BuildMonsterInfoRecord(adult(kTopLevel));
    EXPECT_EQ(text(top, "level_max"), "Fully grown");
    EXPECT_EQ(text(top, "type_name"), "Earth");
    EXPECT_EQ(text(BuildMonsterInfoRecord(adult(kTopLevel - 1)), "level_max"), "");
    SetActionButtonCost(0, 2, true);
    EXPECT_EQ(hud().GetFieldText("btn_attack.remaining.label"), "Owned");
    // Compared with the service's own formatting, so the test does not fix how the digits of 12500
    // are grouped.
    EXPECT_EQ(BuildVictoryReward(1, 12500).Find("quantity")->GetText(), texts->FormatNumber(12500, true));
    // The Game must let go of the service before the local owner and the file system beneath it
    // are destroyed.
    game_->SetLocalizationService(nullptr);
}

TEST_F(MonsterInfoPanelTest, ACareGaugeLeavesOnlyItsNeedShownWithTheIconOnItsFrame) {
    ShowCareGauge(2);
    // Each gauge is checked, not just the chosen one, because showing a need must also hide the
    // other three.
    for (int32_t need = 0; need < kNeeds; ++need)
        EXPECT_EQ(hud().IsClipVisible(kCareGauges[need]), need == 2) << kCareGauges[need];
    EXPECT_TRUE(hud().IsClipVisible("miniShop"));
    EXPECT_EQ(hud().GetClip("miniShop.care_icon").frame, 2);
    HideCareGauges();
    for (const char* gauge : kCareGauges)
        EXPECT_FALSE(hud().IsClipVisible(gauge)) << gauge;
    EXPECT_FALSE(hud().IsClipVisible("miniShop"));
}

TEST_F(MonsterInfoPanelTest, TheWaitTimeAndTheSkipCostGoToThePanel) {
    UpdateMonsterWaitTime(42, 120);
    SetSkipCost(7);
    ASSERT_FALSE(calls().empty());
    // The skip cost is written to a text field and records no method call, so the wait time is
    // still the last call here.
    EXPECT_EQ(calls().back(), "monster_info.updateWaitTime(42, 120)");
    EXPECT_EQ(hud().GetFieldText("monster_info.skip.skip_button.amount"), "7");
}

} // namespace
