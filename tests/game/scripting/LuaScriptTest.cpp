/*
 * Runs small Lua sources through LuaScript and judges them by the globals they leave, the lines
 * they log and the height of the Lua stack. A test puts a source into files_ and calls Load, which
 * runs the chunk at once, so its globals can be read straight afterwards; Call then runs a global
 * function by name. Script errors do not reach the test as exceptions: Load returns false, and
 * Call writes a report to the log. Each LuaScript has its own globals, while the deciphered files
 * are shared.
 */
#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptFileCache.h"
#include "game/scripting/ScriptLists.h"
#include "support/LogCapture.h"
#include "support/PrecompiledChunk.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::ScriptFiles;

class LuaScriptTest : public ::testing::Test {
protected:
    float GlobalNumber(LuaScript& script, const char* name) { return script.ReadGlobal(name).AsNumber(); }
    bool Logged(const std::string& text) const { return log_.contains(twf::kStandardOutput, text); }
    std::vector<std::string> Lines() const { return log_.textsOf(twf::kStandardOutput); }

    ScriptFiles files_;
    LogCapture log_;
};

TEST_F(LuaScriptTest, AFileLoadedIntoTwoScriptsIsDecipheredOnceAndDefinesInBoth) {
    files_.Put("shared.lua", "answer = 42\n");
    LuaScript first, second;
    ASSERT_TRUE(first.Load("shared.lua"));
    ASSERT_TRUE(second.Load("shared.lua"));
    // The count belongs to the cache both scripts load from, so the second Load finds the text
    // already deciphered. The chunk still has to run twice, because one script does not see the
    // globals of the other.
    EXPECT_EQ(files_.GetCache().GetDecipherCount(), 1u);
    EXPECT_EQ(GlobalNumber(first, "answer"), 42.0f);
    EXPECT_EQ(GlobalNumber(second, "answer"), 42.0f);
    EXPECT_EQ(first.fileName, "shared.lua");
}

// "a = 1", a zero byte, "b = 2": eleven bytes, padded with one more zero to twelve; both zeros lie in
// the last eight bytes, and the chunk ends at the first. Twelve bytes without a zero run whole.
TEST_F(LuaScriptTest, TheChunkEndsAtTheFirstZeroOfItsLastEightBytes) {
    // The length is given because a string made from the literal alone would end at its zero, and
    // b would then be missing without the loader having cut anything.
    files_.Put("cut.lua", std::string("a = 1\0b = 2", 11));
    // With 22 at the end a lost last byte would show: b would be 2.
    files_.Put("whole.lua", "a = 1 b = 22");
    LuaScript cut, whole;
    ASSERT_TRUE(cut.Load("cut.lua"));
    EXPECT_EQ(GlobalNumber(cut, "a"), 1.0f);
    EXPECT_EQ(cut.ReadGlobal("b").kind, ScriptValueKind::Nil);
    ASSERT_TRUE(whole.Load("whole.lua"));
    EXPECT_EQ(GlobalNumber(whole, "b"), 22.0f);
}

TEST_F(LuaScriptTest, RequireFindsALoneFileOfTheSampleFolderAndReportsNameIt) {
    files_.Put("main.lua", "function init() require \"foo\" end\nfunction update() error(\"late\") end\n");
    files_.Put("sample/foo.lua", "foo_loaded = true\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("main.lua"));
    script.Call("init");
    EXPECT_TRUE(script.ReadGlobal("foo_loaded").AsBool());
    // The require inside init loads through the same script, so fileName moves on to the required
    // file. An error in update, which main.lua defines, is therefore reported with the name of the
    // file loaded last, not of the one holding the function.
    EXPECT_EQ(script.fileName, "sample/foo.lua");
    script.Call("update");
    EXPECT_TRUE(Logged(
        "[Script] Error calling update(): [string \"loadFile()\"]:2: late\nin script sample/foo.lua\n"));
}

TEST_F(LuaScriptTest, PrintLogsStringsBehindThePrefixAndNothingElse) {
    files_.Put("print.lua", "print(5)\nprint()\nprint(\"x\")\ndbgprintln(\"y\")\n");
    LuaScript script;
    script.logPrefix = "combat:\t";
    ASSERT_TRUE(script.Load("print.lua"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"combat:\tx\n", "combat:\ty\n"}));
}

TEST_F(LuaScriptTest, AFailingCallbackIsReportedWithItsLineAndFileAndTheStackEndsAsItBegan) {
    files_.Put("s.lua", "function update(dt)\n  error(\"boom\")\nend\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("s.lua"));
    // Measured after Load, so that just what Call leaves behind is compared.
    const int height = lua_gettop(script.GetState());
    ScriptArgs args;
    args.AddNumber(0.5f);
    script.Call("update", args);
    EXPECT_EQ(lua_gettop(script.GetState()), height);
    // A call with arguments is reported as update(...), one without as init(); the 2 is the line
    // of error() in the source.
    EXPECT_TRUE(
        Logged("[Script] Error calling update(...): [string \"loadFile()\"]:2: boom\nin script s.lua\n"));
}

TEST_F(LuaScriptTest, CallingAMissingCallbackReportsANilCall) {
    files_.Put("empty.lua", "x = 1\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("empty.lua"));
    const int height = lua_gettop(script.GetState());
    script.Call("init");
    EXPECT_EQ(lua_gettop(script.GetState()), height);
    // The host makes this call and no Lua line is running when it fails, so the message has no
    // chunk name and line in front.
    EXPECT_TRUE(Logged("[Script] Error calling init(): attempt to call a nil value\nin script empty.lua\n"));
}

TEST_F(LuaScriptTest, ResultsOfACallAreDiscardedAndTheStackEndsAsItBegan) {
    files_.Put("three.lua", "function three() return 1, 2, 3 end\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("three.lua"));
    const int height = lua_gettop(script.GetState());
    script.Call("three");
    EXPECT_EQ(lua_gettop(script.GetState()), height);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(LuaScriptTest, OnlyTheFourLibrariesAndTheHostFunctionsAreThere) {
    files_.Put("env.lua",
               "has_io = io ~= nil\nhas_os = os ~= nil\nhas_debug = debug ~= nil\n"
               "has_package = package ~= nil\nhas_math = math ~= nil\nhas_co = coroutine ~= nil\n"
               "has_string = string ~= nil\nhas_table = table ~= nil\nhas_warning = warning ~= nil\n");
    LuaScript script;
    // A flag that was not set would read as false too, so the checks of absent names need a chunk
    // that is known to have run.
    ASSERT_TRUE(script.Load("env.lua"));
    for (const char* absent : {"has_io", "has_os", "has_debug", "has_package"})
        EXPECT_FALSE(script.ReadGlobal(absent).AsBool()) << absent;
    for (const char* present : {"has_math", "has_co", "has_string", "has_table", "has_warning"})
        EXPECT_TRUE(script.ReadGlobal(present).AsBool()) << present;
}

// Doubles its first argument. Get(0) throws when the script passed none; the message counts from
// one, so index 0 is reported as argument 1.
void NeedsOneArgument(ScriptArgs& args, ScriptResult& result, void*) {
    result.AddNumber(args.Get(0).AsNumber() * 2.0f);
}

// Reading past the arguments throws; the script sees an error of that call, and goes on.
TEST_F(LuaScriptTest, TooFewArgumentsAreAnErrorOfTheCallAndTheScriptGoesOn) {
    // The first call fails inside pcall, which hands the script false and the message; the same
    // chunk then goes on and gets 2 * 2 = 4. The call in later() has no pcall around it, so its
    // error travels up to Call and is logged.
    files_.Put("args.lua", "ok, message = pcall(Twice)\nfour = Twice(2)\n"
                           "function later() return Twice() end\n");
    LuaScript script;
    script.RegisterFunctions();
    script.functions.Register("Twice", NeedsOneArgument, nullptr);
    ASSERT_TRUE(script.Load("args.lua"));
    EXPECT_FALSE(script.ReadGlobal("ok").AsBool());
    EXPECT_EQ(std::string(script.ReadGlobal("message").AsText()), "script argument 1 missing");
    EXPECT_EQ(GlobalNumber(script, "four"), 4.0f);
    script.Call("later");
    EXPECT_TRUE(Logged("[Script] Error calling later(): script argument 1 missing\nin script args.lua\n"));
}

TEST_F(LuaScriptTest, ASecondRegistrationRegistersNothingAgain) {
    LuaScript script;
    script.RegisterFunctions();
    // Clearing print between the two registrations makes a repeated one visible: it would put the
    // function back.
    lua_pushnil(script.GetState());
    lua_setglobal(script.GetState(), "print");
    script.RegisterFunctions();
    EXPECT_EQ(script.ReadGlobal("print").kind, ScriptValueKind::Nil);
}

struct DamagedFile {
    const char* name;
    std::vector<uint8_t> bytes;
    bool present;
};

// Each fails, is logged, and leaves the name of the last good file.
TEST_F(LuaScriptTest, FilesThatCannotRunLoadAsFailuresAndKeepTheName) {
    // The first six and ten of these bytes serve as files cut short. The last two cases are
    // enciphered properly and fail on their contents: one is not valid Lua, the other is a
    // precompiled chunk, which Load refuses.
    const std::vector<uint8_t> good = EncipherText("function init() end\n", ScriptKey());
    const std::vector<DamagedFile> cases = {
        {"missing.lua", {}, false},
        {"six.lua", std::vector<uint8_t>(good.begin(), good.begin() + 6), true},
        {"ten.lua", std::vector<uint8_t>(good.begin(), good.begin() + 10), true},
        {"cut.lua", EncipherText("function init(\n", ScriptKey()), true},
        {"binary.lua", EncipherText(testsupport::PrecompiledChunk("compiled = true"), ScriptKey()), true},
    };
    files_.Put("good.lua", "function init() end\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("good.lua"));
    for (const DamagedFile& file : cases) {
        if (file.present) files_.PutBytes(file.name, file.bytes);
        EXPECT_FALSE(script.Load(file.name)) << file.name;
        EXPECT_EQ(script.fileName, "good.lua") << file.name;
        bool logged = false;
        // Lines of earlier cases are still in the capture, so the file's own name is part of the
        // search. The match must start the line; the reason after the colon is left open.
        for (const std::string& line : Lines())
            logged = logged || line.find(std::string("[Script] Cannot load ") + file.name + ":") == 0;
        EXPECT_TRUE(logged) << file.name;
    }
    EXPECT_EQ(script.ReadGlobal("compiled").kind, ScriptValueKind::Nil);
}

TEST_F(LuaScriptTest, TwoThreadsLoadingOneNameDecipherItOnce) {
    // Counts its own runs: the first load finds nil and starts from 0, and each further one adds
    // to the same global, so a hundred loads end at 100.
    files_.Put("worker.lua", "loaded = (loaded or 0) + 1\n");
    constexpr int kLoads = 100;
    const auto loadMany = [] {
        // Each thread has its own script, because a Lua state must not be used by two threads at
        // once; the file cache is what they share.
        LuaScript script;
        for (int i = 0; i < kLoads; ++i)
            script.Load("worker.lua");
        return script.ReadGlobal("loaded").AsNumber();
    };
    float first = 0.0f, second = 0.0f;
    std::thread other([&] { first = loadMany(); });
    second = loadMany();
    other.join();
    EXPECT_EQ(first, float(kLoads));
    EXPECT_EQ(second, float(kLoads));
    EXPECT_EQ(files_.GetCache().GetDecipherCount(), 1u);
}

TEST_F(LuaScriptTest, GlobalsWrittenAreReadBackAndTheStackStaysPut) {
    LuaScript script;
    script.RegisterFunctions();
    const int height = lua_gettop(script.GetState());
    ScriptValue value;
    value.SetString("three");
    script.WriteGlobal("step", value);
    EXPECT_EQ(std::string(script.ReadGlobal("step").AsText()), "three");
    EXPECT_EQ(lua_gettop(script.GetState()), height);
}

} // namespace
