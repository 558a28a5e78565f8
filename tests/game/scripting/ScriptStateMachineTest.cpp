/*
 * Drives ModeStateMachine with short scripts and checks what passes between the two. Init loads
 * the file and calls its init function; Update, SendEvent and Save then call update, event and
 * save in the same script. The script reaches back through registered functions for state,
 * persisted values, constants and sounds. Most results are left in globals, which the test reads
 * through GetScript, and a callback that fails is logged while the machine stays usable.
 */
#include "game/scripting/ModeStateMachine.h"
#include "game/scripting/ScriptLists.h"
#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/ScriptFiles.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::ScriptFiles;

// Records what the machine's own operations see.
class RecordingMachine : public ModeStateMachine {
public:
    std::vector<float> updates;
    int registrations = 0;

protected:
    // Registers a name the base machine offers too, so a script that calls it shows which of the
    // two functions stands. The count shows how often the machine asks for its functions.
    void RegisterApi() override {
        ++registrations;
        script.GetFunctions().Register("State_GetCurrentState", Replaced, this);
    }
    void OnUpdate(float dt) override { updates.push_back(dt); }

private:
    static void Replaced(ScriptArgs&, ScriptResult& result, void*) { result.AddString("replaced"); }
};

class ScriptStateMachineTest : public ::testing::Test {
protected:
    ScriptFiles files_;
    LogCapture log_;
};

TEST_F(ScriptStateMachineTest, TheCurrentStateIsStoredTowardZero) {
    files_.Put("m.lua", "function init() State_SetCurrentState(2.7) read = State_GetCurrentState() end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    EXPECT_EQ(machine.GetCurrentState(), 2);
    EXPECT_EQ(machine.GetScript().ReadGlobal("read").AsNumber(), 2.0f);
}

// Values cross as floats: 16777217 has no float and comes back as 16777216.
TEST_F(ScriptStateMachineTest, APersistedNumberComesBackAsAFloat) {
    // A float has 24 significant bits, so whole numbers are exact up to 2^24 = 16777216; a script
    // that counts further in a persisted value stops getting every step.
    files_.Put("m.lua", "function init()\n"
                        "  State_SetPersistedValue(\"fight\", \"count\", 16777217)\n"
                        "  back = State_GetPersistedValues(\"fight\").count\n"
                        "end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    EXPECT_EQ(machine.GetScript().ReadGlobal("back").AsNumber(), 16777216.0f);
}

TEST_F(ScriptStateMachineTest, PersistedValuesOfANewNameAreEmptyAndThenThereIsData) {
    // Asking for the values of an unknown name creates its entry, which is why there is data
    // afterwards though nothing was set. The table handed out is a copy: changed is written to it,
    // and a second request does not show it. State_SetPersistedValue is the way to store
    // something.
    files_.Put("m.lua", "function init()\n"
                        "  before = State_HasPersistedData()\n"
                        "  local values = State_GetPersistedValues(\"menu\")\n"
                        "  empty = next(values) == nil\n"
                        "  values.changed = 1\n"
                        "  after = State_HasPersistedData()\n"
                        "  copy = State_GetPersistedValues(\"menu\").changed == nil\n"
                        "end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    LuaScript& script = machine.GetScript();
    EXPECT_FALSE(script.ReadGlobal("before").AsBool());
    EXPECT_TRUE(script.ReadGlobal("empty").AsBool());
    EXPECT_TRUE(script.ReadGlobal("after").AsBool());
    EXPECT_TRUE(script.ReadGlobal("copy").AsBool());
}

TEST_F(ScriptStateMachineTest, APersistedTableWithoutThisComesBackAsNil) {
    files_.Put("m.lua", "function init()\n"
                        "  State_SetPersistedValue(\"s\", \"t\", {1, 2})\n"
                        "  gone = State_GetPersistedValues(\"s\").t == nil\n"
                        "end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    EXPECT_TRUE(machine.GetScript().ReadGlobal("gone").AsBool());
    // The entry is still stored, as an object without a pointer; it turns into nil when it is
    // pushed back to Lua.
    EXPECT_EQ(machine.GetPersistedValues()["s"].values["t"].kind, ScriptValueKind::Object);
}

TEST_F(ScriptStateMachineTest, OnUpdateGetsTheDtEvenWhenUpdateFails) {
    files_.Put("m.lua", "function update(dt)\n  error(\"boom\")\nend\n");
    RecordingMachine machine;
    machine.Init("m.lua");
    machine.Update(0.25f);
    // The script's error does not stop the machine's own update, and 0.25 is exact in binary, so
    // the values can be compared directly.
    EXPECT_EQ(machine.updates, std::vector<float>{0.25f});
    EXPECT_TRUE(log_.contains(
        twf::kStandardOutput,
        "[Script] Error calling update(...): [string \"loadFile()\"]:2: boom\nin script m.lua\n"));
}

TEST_F(ScriptStateMachineTest, TheApiIsRegisteredOnceAndADerivedFunctionReplacesABaseOne) {
    files_.Put("a.lua", "function init() first = State_GetCurrentState() end\n");
    files_.Put("b.lua", "function init() second = first end\n");
    RecordingMachine machine;
    machine.Init("a.lua");
    // The second Init runs b.lua in the same Lua state: its init still finds the global first that
    // a.lua set. The text passes from Replaced to first and on to second, so the replacement held
    // without a second registration.
    machine.Init("b.lua");
    EXPECT_EQ(machine.registrations, 1);
    EXPECT_EQ(std::string(machine.GetScript().ReadGlobal("second").AsText()), "replaced");
}

TEST_F(ScriptStateMachineTest, EventsWithoutTextPassAnEmptyString) {
    // Writing the type of v tells an empty string from nil, which tostring alone would show as the
    // word nil.
    files_.Put(
        "m.lua",
        "function event(c, n, v) got = c .. \"/\" .. n .. \"/\" .. type(v) .. \"/\" .. tostring(v) end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    machine.SendEvent("flash", "Tap");
    EXPECT_EQ(std::string(machine.GetScript().ReadGlobal("got").AsText()), "flash/Tap/string/");
    machine.SendEvent("flash", "Count", 3.0f);
    EXPECT_EQ(std::string(machine.GetScript().ReadGlobal("got").AsText()), "flash/Count/number/3");
}

// Too few arguments to a base function fail that call only: the machine goes on.
TEST_F(ScriptStateMachineTest, TooFewApiArgumentsAreAScriptErrorAndTheMachineGoesOn) {
    // One argument is given where two or more are read, so the report names argument 2, counted
    // from one.
    files_.Put("m.lua", "function update(dt)\n  State_SetPersistedValue(\"only\")\nend\n"
                        "function save() saved = true end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    machine.Update(0.1f);
    machine.Save();
    EXPECT_TRUE(machine.GetScript().ReadGlobal("saved").AsBool());
    EXPECT_TRUE(
        log_.contains(twf::kStandardOutput,
                      "[Script] Error calling update(...): script argument 2 missing\nin script m.lua\n"));
}

TEST_F(ScriptStateMachineTest, ConstantsAreReadByTheirIndexTowardZero) {
    gametest::ConstantsScope constants(ConstantId::MapScriptFile);
    constants.setString(ConstantId::MapScriptFile, "scripts/campaign.lua");
    constants.setInt(ConstantId::CombatScriptFile, 17);
    constants.setFloat(ConstantId::FightScriptFile, 0.5f);
    // The indices are the numeric values of the three ids set above, in the order 338, 303 and
    // 304, so renumbering ConstantId breaks this script. 338.9 is cut to 338, not rounded to 339.
    files_.Put("m.lua", "function init()\n"
                        "  text = CONSTANT_STRING(338.9)\n"
                        "  whole = CONSTANT_INT(303)\n"
                        "  half = CONSTANT_FLOAT(304)\n"
                        "end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    LuaScript& script = machine.GetScript();
    EXPECT_EQ(std::string(script.ReadGlobal("text").AsText()), "scripts/campaign.lua");
    EXPECT_EQ(script.ReadGlobal("whole").AsNumber(), 17.0f);
    EXPECT_EQ(script.ReadGlobal("half").AsNumber(), 0.5f);
}

TEST_F(ScriptStateMachineTest, SoundsArePlayedAsAudioEventsWithTheirPlace) {
    // Has to exist before Init, because the sounds are played inside the script's init.
    testsupport::AudioEventRecorder sounds;
    files_.Put("m.lua",
               "function init() API_PlaySound(\"EVT_TAP\") API_PlaySound3D(\"EVT_HIT\", 1, 2, 3) end\n");
    ModeStateMachine machine;
    machine.Init("m.lua");
    ASSERT_EQ(sounds.Names(), (std::vector<std::string>{"EVT_TAP", "EVT_HIT"}));
    EXPECT_EQ(sounds.events[1].GetX(), 1.0f);
    EXPECT_EQ(sounds.events[1].GetY(), 2.0f);
    EXPECT_EQ(sounds.events[1].GetZ(), 3.0f);
}

} // namespace
