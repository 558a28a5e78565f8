// The game script API as the gameplay scripts call it, on the sample HUD movie and a Game of texts.
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"
#include "support/game/ShellTexts.h"

#include "core/localization/Languages.h"
#include "engine/ui/Hud.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/goals/GoalManager.h"
#include "game/monsters/IslandMonsters.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scripting/GameScript.h"
#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptApi.h"
#include "plume/display/Character.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A row is a goal slot counted from 0, while scripts count from 1. The first name is the field of
// the task's text, the second that of its progress. The longest name has 14 characters, so 16
// leaves room for its terminator.
constexpr char kSlotFields[3][2][16] = {
    {"txtutogoal1", "txtutogoalnum1"}, {"txtutogoal2", "txtutogoalnum2"}, {"txtutogoal3", "txtutogoalnum3"}};

// Each test writes a few lines of Lua, runs them through Run as a gameplay script, and looks for
// the effect in the HUD's text fields, in the Game or in the script's globals.
class GameScriptApiTest : public gametest::GameFixture {
protected:
    // The order matters: the language is loaded through the service just given to the Game, and
    // the script API is bound last, when the Game has its texts and its profile. A language that
    // fails to load stops the set-up at that line.
    void SetUp() override {
        GameFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
        texts_ = std::make_unique<shelltest::ShellTexts>();
        game_->SetLocalizationService(texts_->service());
        ASSERT_TRUE(texts_->service()->LoadLanguage(LANGUAGE_ENGLISH));
        // The Game holds the profile by a plain pointer, so the old one is deleted before it is
        // replaced. Every test starts with a new profile.
        delete game_->playerProfile;
        game_->playerProfile = new PlayerProfile();
        game_->GetScriptApi().Bind(game_);
    }
    // The script goes first, as it was built on the Game's API. The service is taken off the Game
    // before the texts that own it are destroyed, and the monsters and goals a script may have
    // made are cleared while the Game still exists.
    void TearDown() override {
        script_.reset();
        game_->GetManagers().ClearInstances();
        game_->goals.Clear();
        game_->SetLocalizationService(nullptr);
        texts_.reset();
        GameFixture::TearDown();
        movies_.reset();
    }
    // Runs the lines as the "initialize" of a new gameplay script, in a file of its own: the files are
    // deciphered once and kept by name.
    void Run(const std::string& lines) {
        // The counter goes up before its use, so the first file is "test1.lua" and a test that
        // runs several scripts never gets an earlier one back.
        const std::string name = "test" + std::to_string(++runs_) + ".lua";
        // The lines become the body of a function, but a Lua variable assigned there without
        // "local" is still a global, which is how the tests pass results out to Global.
        files_.Put(name, "function initialize()\n" + lines + "\nend\nfunction finalize() end\n");
        // The new script replaces the one before it, so Global reads the latest run and the
        // globals of earlier runs are gone.
        script_ = std::make_unique<GameScript>(game_->GetScriptApi());
        script_->Init(name);
    }
    // This needs a Run before it, since there is no script until then.
    ScriptValue Global(const char* name) { return script_->GetScript().ReadGlobal(name); }
    std::string HudText(const char* path) const {
        return game_->GetHud()->GetMovie()->find(path).getText().c_str();
    }

    std::unique_ptr<gametest::SampleMovies> movies_;
    std::unique_ptr<shelltest::ShellTexts> texts_;
    testsupport::ScriptFiles files_;
    std::unique_ptr<GameScript> script_;
    int runs_ = 0;
};

TEST_F(GameScriptApiTest, TheGameplayScriptsHaveTheSixtyTwoFunctionsAndOtherScriptsNone) {
    const std::vector<std::string> names = {"Configuration_ChangeLanguage",
                                            "Hud_ToggleMonsterLevelUp",
                                            "Hud_DisableAll",
                                            "Hud_Enable",
                                            "Hud_ShowTutorialScreen",
                                            "Hud_HideTutorialScreen",
                                            "Hud_Tutorial_SetText",
                                            "Hud_ShowTopTutorialScreen",
                                            "Hud_HideTopTutorialScreen",
                                            "Hud_TopTutorial_SetText",
                                            "Hud_ShowGoalScreen",
                                            "Hud_HideGoalScreen",
                                            "Hud_ActiveGoalScreen",
                                            "Hud_ToggleZoomButton",
                                            "Hud_ShowGuideArrow",
                                            "Hud_HideGuideArrow",
                                            "Hud_SetGuideArrowPosition",
                                            "Hud_ShowSkipWaitDialog",
                                            "Hud_ShowRushMiniShop",
                                            "Hud_DisableEditionMode",
                                            "Hud_EnableEditionMode",
                                            "Camera_DisableZoom",
                                            "Camera_EnableZoom",
                                            "Camera_DisablePanning",
                                            "Camera_EnablePanning",
                                            "Camera_IsInAnimatedSequence",
                                            "Camera_SetTargetPosition",
                                            "Camera_SetZoom",
                                            "Simulation_Pause",
                                            "State_ChangeScript",
                                            "Monster_Create",
                                            "Monster_FindFirstAvailable",
                                            "Monster_AddNeed",
                                            "Monster_SetInteractive",
                                            "Monster_ClearAllBehaviours",
                                            "Hud_Goal_SetTitleAndDescription",
                                            "Hud_Goal_SetTaskText",
                                            "Hud_Goal_SetRewardText",
                                            "Gameplay_AllowAutomaticRewardCollection",
                                            "Gameplay_GetUnclaimedRewardCount",
                                            "Gameplay_AllowAccelerateNeeds",
                                            "Gameplay_GetPlayerResources",
                                            "Gameplay_GetPlayerLevel",
                                            "Gameplay_AllowMonstersToBeMoved",
                                            "Gameplay_GetTotalMonsterCount",
                                            "Gameplay_AllowPlayerLevelUp",
                                            "Gameplay_ForceUnzoom",
                                            "Sound_Play",
                                            "Sound_Play3D",
                                            "Store_LockAllProducts",
                                            "Store_UnlockAllProductsFromLevel",
                                            "Store_UnlockAllProducts",
                                            "Store_LockProduct",
                                            "Store_UnlockProduct",
                                            "Store_UnlockAllProductsInCategory",
                                            "Menu_Enable",
                                            "Menu_Disable",
                                            "Tutorial_BigWindow_Show",
                                            "Tutorial_BigWindow_Hide",
                                            "Start_Tutorial",
                                            "Tutorial_DisableAll",
                                            "Start_Goals"};
    // The count covers the names in this list and no others. A function added to the API goes
    // unnoticed until its name is put here and both numbers are raised.
    ASSERT_EQ(62u, names.size());
    // The names are written out as a Lua table; Lua accepts the comma left after the last one.
    std::string list = "names = {";
    for (const std::string& name : names)
        list += "\"" + name + "\", ";
    // The counting stands at the top level of the file, not in "initialize", so it runs on loading
    // and the same file serves both kinds of script. A name without a function reads as nil from
    // _G and is not counted.
    files_.Put("count.lua",
               list + "}\nfunctions = 0\nfor _, name in ipairs(names) do\n"
                      "  if type(_G[name]) == \"function\" then functions = functions + 1 end\nend\n");
    GameScript gameplay(game_->GetScriptApi());
    gameplay.Init("count.lua");
    EXPECT_EQ(62, gameplay.GetScript().ReadGlobal("functions").AsInt());
    // The plain LuaScript loads the same file but was given no API, so every name is nil there.
    // This keeps the gameplay functions out of scripts such as a fight's.
    LuaScript machine;
    ASSERT_TRUE(machine.Load("count.lua"));
    EXPECT_EQ(0, machine.ReadGlobal("functions").AsInt()) << "a script without the API context";
}

TEST_F(GameScriptApiTest, TheTaskTextGoesIntoTheLineOfItsSlotAndAnotherSlotChangesNothing) {
    struct Case {
        const char* call;
        int line; // -1: none
        std::string text;
    };
    // 327687 is the shell texts' alert title: table 5, entry 7.
    const std::string title = shelltest::ShellTexts::Title(LANGUAGE_ENGLISH);
    const Case cases[] = {
        {"Hud_Goal_SetTaskText(2, 327687, \"1/3\")", 1, title},
        {"Hud_Goal_SetTaskText(1.9, 327687, \"1/3\")", 0, title},
        {"Hud_Goal_SetTaskText(3, \"327687\", \"1/3\")", 2, ""}, // a text id that is not a number
        {"Hud_Goal_SetTaskText(4, 327687, \"1/3\")", -1, ""},
        {"Hud_Goal_SetTaskText(0, 327687, \"1/3\")", -1, ""},
        {"Hud_Goal_SetTaskText(2, 327687)", -1, ""}, // three arguments are needed
        // The lowest and highest 32-bit slots, and beyond: no line, and no slot arithmetic that wraps.
        {"Hud_Goal_SetTaskText(-2147483648, 327687, \"1/3\")", -1, ""},
        {"Hud_Goal_SetTaskText(2147483647, 327687, \"1/3\")", -1, ""},
        {"Hud_Goal_SetTaskText(-1e300, 327687, \"1/3\")", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // All three lines are filled first, so a line left alone can be told from one never
        // written. The title is the same before and after, so it is the change from "before" to
        // "1/3" that proves which line a call reached.
        Run(std::string("for i = 1, 3 do Hud_Goal_SetTaskText(i, 327687, \"before\") end\n") + c.call);
        for (int line = 0; line < 3; ++line) {
            EXPECT_EQ(line == c.line ? c.text : title, HudText(kSlotFields[line][0])) << line;
            EXPECT_EQ(line == c.line ? "1/3" : "before", HudText(kSlotFields[line][1])) << line;
        }
    }
}

TEST_F(GameScriptApiTest, TheTitleDescriptionAndRewardAreWrittenLocalizedButTheRewardAsItIs) {
    // The same digits are passed both ways: as numbers they are looked up and become the title's
    // text, while as the reward they are shown as the digits themselves.
    Run("Hud_Goal_SetTitleAndDescription(327687, 327687)\nHud_Goal_SetRewardText(\"327687\")");
    const std::string title = shelltest::ShellTexts::Title(LANGUAGE_ENGLISH);
    EXPECT_EQ(title, HudText("txtutotitle"));
    EXPECT_EQ(title, HudText("txdescript"));
    EXPECT_EQ("327687", HudText("txtutoreward"));
}

TEST_F(GameScriptApiTest, ThePlayersResourcesAreTheTwoBalancesAndTwoZeros) {
    game_->playerProfile->softAccount.SetBalance(120);
    game_->playerProfile->hardAccount.SetBalance(7);
    // Five variables receive the results, and select("#") counts how many were really returned,
    // which must be 4. The check of the kind of c tells a returned zero from a missing value.
    Run("a, b, c, d, e = Gameplay_GetPlayerResources()\ncount = select(\"#\", "
        "Gameplay_GetPlayerResources())");
    EXPECT_EQ(120, Global("a").AsInt());
    EXPECT_EQ(7, Global("b").AsInt());
    EXPECT_EQ(ScriptValueKind::Number, Global("c").kind);
    EXPECT_EQ(0, Global("c").AsInt());
    EXPECT_EQ(0, Global("d").AsInt());
    EXPECT_EQ(4, Global("count").AsInt());
}

// The angle is read only from exactly five arguments; four or six turn the monster by 0.
TEST_F(GameScriptApiTest, AScriptsMonsterIsTurnedOnlyWhenExactlyFiveArgumentsAreGiven) {
    // Monster_Create finds the template by this name, so it has to be registered before the first
    // script runs.
    auto kind = std::make_shared<MonsterTemplate>("kind");
    kind->SetName("kind");
    game_->GetManagers().GetMonsterManager()->templates["kind"] = kind;
    struct Case {
        const char* call;
        bool turned;
    };
    // The step 1.7 is cut to 1, and the next two numbers become X and Z, with Y left at 0. With a
    // sixth argument the 90 in fifth place is ignored as well.
    const Case cases[] = {{"Monster_Create(\"kind\", 1.7, 4, 5)", false},
                          {"Monster_Create(\"kind\", 1.7, 4, 5, 90)", true},
                          {"Monster_Create(\"kind\", 1.7, 4, 5, 90, 0)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Run(std::string("id = ") + c.call);
        const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(Global("id").AsText());
        ASSERT_TRUE(monster);
        EXPECT_EQ(1u, monster->GetEvolutionLevel()) << "the steps toward zero";
        EXPECT_EQ(lumora::core::vector3df(4, 0, 5), monster->GetTransform().getTranslation());
        // A vector along X shows the turn: with no turn it stays (1, 0, 0), and after 90 degrees
        // its length lies along Z. The sign of Z is left open, and the small tolerance allows for
        // the rounding of the rotation.
        lumora::core::vector3df ahead(1, 0, 0);
        monster->GetTransform().rotateVect(ahead);
        EXPECT_NEAR(c.turned ? 0.0f : 1.0f, ahead.X, 1e-5f);
        EXPECT_NEAR(c.turned ? 1.0f : 0.0f, std::abs(ahead.Z), 1e-5f);
    }
    Run("unknown = Monster_Create(\"nobody\", 0, 0, 0)\nkept = Monster_FindFirstAvailable()");
    EXPECT_EQ(std::string(), Global("unknown").AsText()) << "a template the monsters do not know";
    EXPECT_EQ(std::string("12345678-1234-1234-1234-123456789012"), Global("kept").AsText());
    // The three cases made one monster each and the unknown template none. Monsters outlive the
    // script that made them, so all three are still counted after the later runs.
    EXPECT_EQ(3, GetMonsterCount());
}

TEST_F(GameScriptApiTest, TheLanguageChangesByNameThroughTheScriptsGame) {
    Run("Configuration_ChangeLanguage(\"French\")");
    EXPECT_EQ(LANGUAGE_FRENCH, texts_->service()->GetCurrentLanguage());
    // With the Game unbound the script still loads and runs, but its call has nothing to act on.
    // English is asked for because it differs from the current French, so a change would be seen.
    game_->GetScriptApi().Clear();
    Run("Configuration_ChangeLanguage(\"English\")");
    EXPECT_EQ(LANGUAGE_FRENCH, texts_->service()->GetCurrentLanguage()) << "no Game bound: nothing";
}

TEST_F(GameScriptApiTest, TheScriptStartsTheGoals) {
    // The goals must not be running beforehand, or the check after the script would pass without
    // the call having done anything.
    ASSERT_FALSE(game_->goals.IsStarted());
    Run("Start_Goals()");
    EXPECT_TRUE(game_->goals.IsStarted());
}

} // namespace
