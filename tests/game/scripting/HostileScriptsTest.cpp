// Scripts that try to crash, hang, leave their state or reach the game from the wrong thread: each
// ends in a Lua error with a line of the host's, and the script goes on working afterwards.
#include "game/scripting/BackgroundScripts.h"
#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptFileSource.h"
#include "game/scripting/ScriptLists.h"
#include "support/FsSandbox.h"
#include "support/LogCapture.h"
#include "support/PrecompiledChunk.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::ScriptFiles;

// Every hostile file also defines this, which the test calls afterwards: it allocates, so it also
// shows that memory is to be had again.
constexpr char kAlive[] = "function alive() alive_text = string.rep(\"x\", 1000) .. \"!\" end\n";

// One row of the table below. The text of "init" is pasted as the body of a Lua function that
// opens on the file's first line, so the body starts on the second: that is why some rows expect
// ":2:" before the message.
struct HostileScript {
    const char* what;
    // May use the globals "chunk" and "alive": both are looked up when "init" runs, by which time
    // the test has set the first and the file has defined the second.
    const char* init; // the body of "init"
    // Matched as a substring anywhere in the entry, so a row can give just the part of the message
    // that tells its limit from the others.
    const char* line; // in the line the host logs
};

// Each row gets a file and a LuaScript of its own, so no row sees what another left behind. The
// rows with pcall or coroutines end in the budget's line only if the error gets past them to the
// host. In the memory hog, the ".. i" makes each string a new one: Lua keeps equal strings once,
// so without it the loop would fill little more than the table's slots.
const std::vector<HostileScript> kHostileScripts = {
    {"callbacks nested through string.gsub",
     "local function nest() return (string.gsub(\"a\", \"a\", nest)) end nest()", "C stack overflow"},
    {"callbacks nested through table.sort",
     "local function nest(a, b) table.sort({3, 2, 1}, nest) return a < b end nest(1, 2)", "C stack overflow"},
    {"an endless loop", "while true do end", "instruction budget of 1000000 spent"},
    {"an endless loop whose every round is a pcall of another",
     "while true do pcall(function() while true do end end) end", "instruction budget of 1000000 spent"},
    {"an endless loop of coroutines that loop",
     "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
     "instruction budget of 1000000 spent"},
    {"string.dump of a function", "loadstring(string.dump(alive))()", "attempt to call field 'dump'"},
    {"a precompiled chunk to loadstring", "assert(loadstring(chunk))()", "precompiled chunks are refused"},
    {"a precompiled chunk to load through a reader",
     "local given = false\n"
     "assert(load(function() if given then return nil end given = true return chunk end))()",
     "precompiled chunks are refused"},
    {"dofile of a file of the machine", "dofile(\"/etc/passwd\")", "attempt to call global 'dofile'"},
    {"loadfile of a file of the machine", "loadfile(\"/etc/passwd\")", "attempt to call global 'loadfile'"},
    {"the io library", "io.open(\"/etc/passwd\")", "attempt to index global 'io'"},
    {"os.execute", "os.execute(\"true\")", "attempt to index global 'os'"},
    {"a userdata with a finaliser", "newproxy(true)", "attempt to call global 'newproxy'"},
    {"a memory hog", "local t = {} for i = 1, 1e9 do t[i] = string.rep(\"x\", 1024) .. i end",
     "not enough memory (the script's memory cap)"},
    {"one huge string.rep", "local s = string.rep(\"x\", 2^40)", "string.rep: result too large"},
    // Backtracking in C that would take years, in each pattern function, then one inside a pcall.
    {"string.find backtracking", "string.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\")",
     ":2: instruction budget of 1000000 spent"},
    {"string.match backtracking", "string.match(string.rep(\"a\", 3000), \"(.-)(.-)(.-)(.-)(.-)b\")",
     ":2: instruction budget of 1000000 spent"},
    {"string.gmatch backtracking", "for m in string.rep(\"a\", 3000):gmatch(\"a*a*a*a*a*b\") do end",
     ":2: instruction budget of 1000000 spent"},
    {"string.gsub backtracking", "string.gsub(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\", \"\")",
     ":2: instruction budget of 1000000 spent"},
    {"backtracking inside a pcall",
     "pcall(string.find, string.rep(\"a\", 3000), \".-.-.-.-.-.-b\") while true do end",
     "instruction budget of 1000000 spent"},
    // Each place where the first character matches costs a comparison of a mebibyte.
    {"a plain search comparing for ever",
     "string.find(string.rep(\"a\", 2^21), string.rep(\"a\", 2^20) .. \"b\", 1, true)",
     ":2: instruction budget of 1000000 spent"},
    // One call deeper for each optional item: Lua's own matcher runs off the end of the stack.
    {"a pattern nested past any stack", "string.find(string.rep(\"a\", 2^20), string.rep(\"a?\", 2^20))",
     "pattern too complex"},
};

// The fixture is built anew for each test, so counts of logged lines start from zero in each.
// Within one test the log keeps growing, and a check after several calls sees the lines of all of
// them.
class HostileScriptsTest : public ::testing::Test {
protected:
    // A line that begins with the start and holds each part.
    bool LoggedWith(const std::string& start, const std::vector<std::string>& parts) const {
        // One entry has to satisfy everything: a start in one entry and a part in another do not
        // add up to a match.
        for (const std::string& line : log_.textsOf(twf::kStandardOutput)) {
            // With position 0, rfind can match at the beginning alone, so this is a "starts with"
            // test.
            bool holds = line.rfind(start, 0) == 0;
            // The parts may stand in any order and may overlap. An entry can hold a newline
            // itself, as the "\nin script" part used below does, so the search runs over the whole
            // entry.
            for (const std::string& part : parts)
                holds = holds && line.find(part) != std::string::npos;
            if (holds) return true;
        }
        return false;
    }
    // The start is a plain prefix: "[Script] Error calling update(" counts the entries of
    // "update()" and of "update(...)" together, while the longer form with "(...)" counts its own
    // kind.
    size_t LinesStartingWith(const std::string& start) const {
        size_t count = 0;
        for (const std::string& line : log_.textsOf(twf::kStandardOutput))
            if (line.rfind(start, 0) == 0) ++count;
        return count;
    }

    // The scripts are locals of the test bodies, so they are destroyed before the files and the
    // log they were used with.
    ScriptFiles files_;
    LogCapture log_;
};

TEST_F(HostileScriptsTest, EachEndsInALuaErrorWithItsLineAndTheScriptGoesOn) {
    // If this ever ran, it would set the global "compiled", which is checked for each row below.
    const std::string precompiled = testsupport::PrecompiledChunk("compiled = true");
    for (size_t i = 0; i < kHostileScripts.size(); ++i) {
        const HostileScript& hostile = kHostileScripts[i];
        const std::string file = "hostile" + std::to_string(i) + ".lua";
        // The newline after "function init()" puts the body on the second line, and the one before
        // "end" keeps the body apart from it.
        files_.Put(file, std::string("function init()\n") + hostile.init + "\nend\n" + kAlive);
        LuaScript script;
        // Loading merely defines "init" and "alive", so it has to succeed even for the worst body;
        // the trouble starts with the call.
        ASSERT_TRUE(script.Load(file.c_str())) << hostile.what;
        // Pushed with its size, since a precompiled chunk holds zero bytes that would cut short a
        // C string. It is set before "init" is called, which reads it as a global.
        lua_pushlstring(script.GetState(), precompiled.data(), precompiled.size());
        lua_setglobal(script.GetState(), "chunk");
        script.Call("init");
        // The file name ties the entry to this row. The log still holds the earlier rows' entries,
        // and several rows share the same budget message, so without the name an old entry could
        // pass for this one.
        EXPECT_TRUE(LoggedWith("[Script] Error calling init(): ", {hostile.line, "\nin script " + file}))
            << hostile.what;
        // Nil shows that the precompiled chunk did not run by either way of loading it.
        EXPECT_EQ(script.ReadGlobal("compiled").kind, ScriptValueKind::Nil) << hostile.what;
        // Checked after the error, so it covers the memory hog's state once the refused allocation
        // has unwound.
        EXPECT_LE(script.GetLimits().GetMemoryInUse(), LuaLimits::kMemoryCap) << hostile.what;
        script.Call("alive");
        // 1000 times "x" and one "!" make 1001, so the call ran to its end and got its memory.
        EXPECT_EQ(std::string(script.ReadGlobal("alive_text").AsText()).size(), 1001u) << hostile.what;
        EXPECT_EQ(LinesStartingWith("[Script] Error calling alive"), 0u) << hostile.what;
    }
}

// Each call from the host starts a budget of its own: calls that each run most of one all finish, one
// after another and after a call that spent its whole budget.
TEST_F(HostileScriptsTest, EachCallFromTheHostHasABudgetOfItsOwn) {
    // Three fifths of a budget: with the 1000000 that the log names, 600000 rounds of an empty
    // loop, each costing one instruction. One call fits, but two sharing a budget would need
    // 1200000 and fail.
    constexpr int32_t kMostOfABudget = LuaLimits::kInstructionBudget / 5 * 3;
    // "finished" goes up after the loop, so it counts completed calls and not started ones.
    files_.Put("budget.lua", "function spend() for i = 1, " + std::to_string(kMostOfABudget) +
                                 " do end finished = (finished or 0) + 1 end\n"
                                 "function spin() while true do end end\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("budget.lua"));
    script.Call("spend");
    script.Call("spend");
    // Uses up its whole budget; the "spend" after it fails if anything of that is carried over.
    script.Call("spin");
    script.Call("spend");
    // All three calls of "spend" completed, the one after "spin" included.
    EXPECT_EQ(script.ReadGlobal("finished").AsNumber(), 3.0f);
    EXPECT_EQ(LinesStartingWith("[Script] Error calling spend"), 0u);
    EXPECT_TRUE(LoggedWith("[Script] Error calling spin(): ", {"instruction budget of 1000000 spent"}));
}

TEST_F(HostileScriptsTest, AFileThatRequiresItselfStopsAtTheDepthCapAndTheCallerGoesOn) {
    // "depth" goes up before the file requires itself, so it counts the levels that really began
    // to run.
    files_.Put("loop.lua", "depth = (depth or 0) + 1\nrequire \"loop\"\n");
    // The require stands in "init" and not at the top level, so main.lua has finished loading when
    // the nesting starts and takes up none of the levels.
    files_.Put("main.lua", std::string("function init() require \"loop\" end\n") + kAlive);
    LuaScript script;
    ASSERT_TRUE(script.Load("main.lua"));
    script.Call("init");
    EXPECT_TRUE(
        LoggedWith("[Script] Cannot load loop.lua: ", {"require of loop.lua: files nested deeper than 16"}));
    // Many levels are open when the cap is met, yet the failure is logged once and not again for
    // each level that unwinds.
    EXPECT_EQ(LinesStartingWith("[Script] Cannot load loop.lua"), 1u);
    // The level that would exceed the cap is refused before its chunk runs: with the 16 of the
    // message, "depth" stops at 16.
    EXPECT_EQ(script.ReadGlobal("depth").AsNumber(), float(LuaScript::kMaxRequireDepth));
    script.Call("alive");
    EXPECT_EQ(std::string(script.ReadGlobal("alive_text").AsText()).size(), 1001u);
}

// A repetition of nothing is nothing, whatever the count, and takes no time.
TEST_F(HostileScriptsTest, RepeatingTheEmptyStringAnyNumberOfTimesGivesItAtOnce) {
    // The count alone must not decide: 2^50 times nothing still has length 0, whereas "x" repeated
    // 2^40 times is refused as too large. A negative count gives the empty string. All three run
    // at the top level, so an error in one would make the load fail.
    files_.Put("rep.lua",
               "empty = string.rep(\"\", 2^50)\nthree = (\"ab\"):rep(3)\nnone = string.rep(\"ab\", -1)\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("rep.lua"));
    EXPECT_EQ(std::string(script.ReadGlobal("empty").AsText()), "");
    EXPECT_EQ(std::string(script.ReadGlobal("three").AsText()), "ababab");
    EXPECT_EQ(std::string(script.ReadGlobal("none").AsText()), "");
}

TEST_F(HostileScriptsTest, SourceTextStillLoadsThroughLoadAndLoadstring) {
    // "load" calls its reader until it gets nil, so "given" hands the text over once and then ends
    // the chunk. The last line is a syntax error, which loadstring returns as nil and a message
    // without raising it, so the file itself still loads.
    files_.Put("source.lua",
               "a = loadstring(\"return 1 + 1\")()\n"
               "local given = false\n"
               "b = load(function() if given then return nil end given = true return \"return 3\" "
               "end)()\n"
               "c, message = loadstring(\"return +\")\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("source.lua"));
    EXPECT_EQ(script.ReadGlobal("a").AsNumber(), 2.0f);
    EXPECT_EQ(script.ReadGlobal("b").AsNumber(), 3.0f);
    EXPECT_EQ(script.ReadGlobal("c").kind, ScriptValueKind::Nil);
    // "return +" ends where an operand is due, so the message comes from Lua's own parser and
    // shows that the text was compiled, not refused.
    EXPECT_NE(std::string(script.ReadGlobal("message").AsText()).find("unexpected symbol"),
              std::string::npos);
}

// A callback that fails at every frame is reported at the first; a new file is reported afresh.
TEST_F(HostileScriptsTest, ACallbackFailingEveryFrameIsReportedOnce) {
    constexpr int kFrames = 240;
    // "frames" goes up before the error, so it counts the calls made and not those that succeeded.
    files_.Put("failing.lua", "function update(dt) frames = (frames or 0) + 1 error(\"broken\") end\n");
    LuaScript script;
    ASSERT_TRUE(script.Load("failing.lua"));
    for (int frame = 0; frame < kFrames; ++frame) {
        ScriptArgs args;
        args.AddNumber(1.0f / 60.0f);
        script.Call("update", args);
    }
    // Only the report is held back: the failing callback is still called at each of the 240
    // frames.
    EXPECT_EQ(script.ReadGlobal("frames").AsNumber(), float(kFrames));
    // A call with arguments is logged as "update(...)", one without as "update()", so the prefix
    // has to follow the way of calling.
    EXPECT_EQ(LinesStartingWith("[Script] Error calling update(...): "), 1u);
    // The file defines no "init", so this call is an error as well, and the silence about "update"
    // must not swallow it.
    script.Call("init");
    EXPECT_EQ(LinesStartingWith("[Script] Error calling init(): "), 1u) << "another callback has its own";
    ASSERT_TRUE(script.Load("failing.lua"));
    script.Call("update");
    // The prefix stops at the parenthesis because this call has no arguments while the first had
    // one: one entry from before the reload and one after it make 2.
    EXPECT_EQ(LinesStartingWith("[Script] Error calling update("), 2u);
}

// Calls of the pattern functions, each result (or error) put into one line of "result"; the script's
// functions must give what the library's own give, in a state of its own.
constexpr char kPatternCalls[] = R"lua(
local lines = {}
local function put(...)
    local texts = {}
    for i = 1, select("#", ...) do texts[i] = tostring((select(i, ...))) end
    lines[#lines + 1] = table.concat(texts, ",")
end
local function try(f, ...) put(pcall(f, ...)) end
local function all(s, p)
    local found = {}
    for a, b in string.gmatch(s, p) do found[#found + 1] = tostring(a) .. "|" .. tostring(b) end
    return table.concat(found, ";")
end
local subjects = {"", "hello world from Lua", "  key = value  ", "THE (quick) [brown] {fox}", "a,b,,c",
                  "x\0y\0z", "aaa", "f(a(b)c)d", "one two  three", "%d 100% ^$"}
local patterns = {"", "o", "o w", "l+", "l*", "l-o", "l?o", "^h", "d$", "^$", ".", "%a+", "%A+", "%d",
                  "%s*(.-)%s*$", "(%w+)%s*=%s*(%w+)", "()ll()", "%b()", "%b[]", "%f[%w]%w+", "%f[%W]",
                  "[%a_][%w_]*", "[^,]*", "[a-c]+", "[]]", "[^%]]", "(a)(%1)", "((a)a)", "%z", "%Z+",
                  "x%zy", "%%", "%^", "^%^", "$", "a$b", "[%d%.]+", "%x+", "%u%l", "%p", "%c", "(%s)",
                  "(", ")", "%", "[a", "%b", "%bx", "%f", "%fx", "%1", "(a)%2", "(()", "a\0b", "\0"}
for _, s in ipairs(subjects) do
    for _, p in ipairs(patterns) do
        try(string.find, s, p)
        try(string.find, s, p, 3)
        try(string.find, s, p, -4)
        try(string.find, s, p, 100)
        try(string.find, s, p, 1, true)
        try(string.match, s, p)
        try(string.match, s, p, -3)
        try(all, s, p)
        try(string.gsub, s, p, "<%0>")
        try(string.gsub, s, p, "%1-%%", 2)
        try(string.gsub, s, p, {o = "0", l = false})
        try(string.gsub, s, p, function(a, b) if a == "l" then return nil end return tostring(b) end)
        try(string.gsub, s, p, "x%")
    end
end
try(string.gsub, "abc", "b", true)
try(string.gsub, "abc", "b", function() return {} end)
try(string.find, "abc", "(((((((((((((((((((((((((((((((((a)))))))))))))))))))))))))))))))))")
try(string.find)
try(string.match, "abc", 3)
try(string.gsub, 123, 2, 4)
try(function() local words = {} for w in string.gfind("a b", "%a") do words[#words + 1] = w end return table.concat(words) end)
result = table.concat(lines, "\n")
)lua";

// Runs the same Lua text in a plain state with the stock libraries and in a LuaScript, then
// compares the two results byte for byte. The expected values are thus not written down here but
// come from the Lua library the test is linked with.
TEST_F(HostileScriptsTest, PatternFunctionsAnswerAsTheLibrarysOwn) {
    lua_State* library = luaL_newstate();
    ASSERT_NE(library, nullptr);
    luaL_openlibs(library);
    // The chunk name becomes part of errors raised from Lua code, such as a bad pattern met by the
    // loop in "all", so it has to be the name the host's scripts get or the texts would differ.
    // strlen is enough for the source: its "\0" are escapes that Lua turns into zero bytes later.
    ASSERT_EQ(luaL_loadbuffer(library, kPatternCalls, std::strlen(kPatternCalls), "loadFile()"), 0);
    ASSERT_EQ(lua_pcall(library, 0, 0, 0), 0) << lua_tostring(library, -1);
    lua_getglobal(library, "result");
    size_t size = 0;
    // Read with its size because some subjects and results hold zero bytes. If "result" were no
    // string, text would be null and size 0, which gives an empty string.
    const char* text = lua_tolstring(library, -1, &size);
    const std::string expected(text ? text : "", size);
    // The text belongs to the state, so it was copied before the state is closed.
    lua_close(library);

    files_.Put("patterns.lua", kPatternCalls);
    LuaScript script;
    ASSERT_TRUE(script.Load("patterns.lua"));
    lua_getglobal(script.GetState(), "result");
    text = lua_tolstring(script.GetState(), -1, &size);
    const std::string got(text ? text : "", size);
    // This state goes on living inside the LuaScript, so its stack is left as it was found.
    lua_pop(script.GetState(), 1);
    // Two results that are both empty or cut short would compare equal, so the size is checked
    // too. 10 subjects with 55 patterns and 13 calls each make 7150 lines, and the single calls at
    // the end add 7.
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 7000);
    EXPECT_EQ(got, expected);
}

TEST_F(HostileScriptsTest, ARequireOutsideTheDataFoldersIsRefusedWithALineAndRunsNothing) {
    // "name" is pasted between quotes in Lua source, so Lua's escapes apply to it; "loaded" is
    // what the log shows after that.
    const struct {
        const char* name;   // the required name
        const char* loaded; // the name the load refuses
        const char* why;
    } kRefused[] = {
        {"/tmp/outside", "/tmp/outside", "an absolute path"},
        {"../outside", "../outside", "a folder named \"\", \".\" or \"..\""},
        {"sample/../../outside", "sample/../../outside", "a folder named"},
        {"./outside", "./outside", "a folder named"},
        {"sample\\\\outside", "sample\\outside", "a backslash"}, // the first in the script's own escape
        {"linked", "linked.lua", "a symbolic link"},
    };
    // Required below as plain "inside": the proof that an ordinary name still loads among the
    // refused ones.
    files_.Put("sample/inside.lua", "inside = true\n");
    std::string requires = "require \"inside\"\n";
    for (const auto& refused : kRefused) {
        // Files stand under the refused name both with and without a further ".lua", so a refusal
        // cannot be mistaken for a missing file: had either been run, "ran" would be set.
        files_.Put(std::string(refused.loaded) + ".lua", "ran = true\n");
        files_.Put(refused.loaded, "ran = true\n");
        requires += std::string("require \"") + refused.name + "\"\n";
    }
    files_.MarkLinked("linked.lua");
    files_.Put("main.lua", requires);
    LuaScript script;
    // The load succeeds although it holds refused requires: a refusal is logged and the chunk goes
    // on to the next, which is how one file can try them all.
    ASSERT_TRUE(script.Load("main.lua"));
    EXPECT_TRUE(script.ReadGlobal("inside").AsBool()) << "a name of the data folders loads";
    EXPECT_EQ(script.ReadGlobal("ran").kind, ScriptValueKind::Nil);
    for (const auto& refused : kRefused) {
        const std::string line = std::string("[Script] Cannot load ") + refused.loaded + ": refused: ";
        EXPECT_EQ(LinesStartingWith(line), 1u) << refused.name;
        EXPECT_TRUE(LoggedWith(line, {refused.why, "(scripts load from the data folders only)\n"}))
            << refused.name;
    }
    // Together with one entry for each refused name, this total leaves no room for an entry about
    // "inside" or a second report of any name.
    EXPECT_EQ(LinesStartingWith("[Script]"), std::size(kRefused));
}

// The engine's files of a bundle whose data and caches folders hold links to what lies outside them.
TEST(ScriptFileSourceTest, AFileIsReachedThroughALinkWhereOneStandsOnItsWayFromADataFolder) {
    testsupport::FsSandbox sandbox;
    sandbox.makeDirectory("bundle/data");
    sandbox.makeDirectory("bundle/data/scripts");
    sandbox.makeDirectory("elsewhere");
    sandbox.makeDirectory("Library");
    sandbox.makeDirectory("Library/Caches");
    sandbox.write("bundle/data/scripts/plain.lua", "plain");
    sandbox.write("elsewhere/outside.lua", "outside");
    // A link as the last part of the path. The next one is a folder, so there the link stands in
    // the middle of the path.
    ASSERT_EQ(symlink(sandbox.file("elsewhere/outside.lua").c_str(),
                      sandbox.file("bundle/data/scripts/linked.lua").c_str()),
              0);
    ASSERT_EQ(symlink(sandbox.file("elsewhere").c_str(), sandbox.file("bundle/data/folder").c_str()), 0);
    // A relative target is resolved from the folder the link stands in: up from Library/Caches by
    // two, then into "elsewhere".
    ASSERT_EQ(symlink("../../elsewhere/outside.lua", sandbox.file("Library/Caches/cached.lua").c_str()), 0);
    // This one stands beside the data folder and not in it, so the bundle's own folder has to be
    // looked through as well.
    ASSERT_EQ(symlink(sandbox.file("elsewhere").c_str(), sandbox.file("bundle/beside").c_str()), 0);

    // What counts is a link on the way, not whether the file exists: "folder/missing.lua" has
    // passed through one and is true, while "scripts/missing.lua" has met none and is false.
    const struct {
        const char* name;
        bool linked;
    } kNames[] = {
        {"scripts/plain.lua", false}, {"scripts/missing.lua", false}, {"scripts", false},
        {"scripts/linked.lua", true}, {"folder/outside.lua", true},   {"folder/missing.lua", true},
        {"cached.lua", true},         {"beside/outside.lua", true},
    };
    ScriptFileSource& files = GetScriptFileSource();
    for (const auto& name : kNames)
        EXPECT_EQ(files.ReachedThroughLink(name.name), name.linked) << name.name;
}

// Set to 0 by the test before use. A plain int will do, as the background thread has been joined
// before the main thread reads it.
int touches = 0;

void TouchTheGame(ScriptArgs&, ScriptResult&, void*) {
    ++touches;
}

// Gives the script a value other than zero, so that "counted" tells a call that ran from one that
// did not.
void CountOnAnyThread(ScriptArgs&, ScriptResult& result, void*) {
    result.AddInt(7);
}

// The script's top level runs on a background thread, as the combat worker runs it.
class BackgroundLoad {
public:
    // Does all its work in the constructor and waits for the thread there. That makes it valid for
    // the thread to use the arguments and members by reference, and for the test to read the
    // members without a lock afterwards.
    BackgroundLoad(const char* file, bool stopping) {
        std::thread thread([&] {
            // With "stopping", the flag is already false before the script starts. It is declared
            // first because "background" is built on it, so it outlives both that and the script.
            std::atomic<bool> running{!stopping};
            const BackgroundScripts background(running);
            LuaScript script;
            script.RegisterFunctions();
            script.functions.Register("Game_Touch", TouchTheGame, nullptr);
            script.functions.RegisterForAnyThread("Count", CountOnAnyThread, nullptr);
            loaded = script.Load(file);
            // Read whether or not the load succeeded: what the chunk set before it was stopped
            // stays in the state.
            counted = script.ReadGlobal("counted").AsNumber();
        });
        thread.join();
    }
    // The defaults are in place before the constructor's body starts the thread, so they cannot
    // overwrite what it stores.
    bool loaded = false;
    float counted = 0.0f;
};

TEST_F(HostileScriptsTest, TheGameApiIsRefusedOffTheMainThreadWithALineAndOtherFunctionsRun) {
    // "Count" comes first, so its result shows that the script ran on this thread up to the
    // refused call, which is on the second line as the expected ":2:" says.
    files_.Put("worker.lua", "counted = Count()\nGame_Touch()\n");
    touches = 0;
    const BackgroundLoad background("worker.lua", false);
    EXPECT_FALSE(background.loaded);
    EXPECT_EQ(background.counted, 7.0f);
    EXPECT_EQ(touches, 0);
    // The refusal leaves two entries: this one naming the function, and the one below for the load
    // that its Lua error ended.
    EXPECT_EQ(LinesStartingWith("[Script] Game_Touch refused off the main thread\n"), 1u);
    EXPECT_TRUE(
        LoggedWith("[Script] Cannot load worker.lua: ", {":2: Game_Touch is refused off the main thread"}));

    // The same file and the same registrations on the main thread: now it loads, so the thread
    // alone made the difference.
    LuaScript onMain;
    onMain.RegisterFunctions();
    onMain.functions.Register("Game_Touch", TouchTheGame, nullptr);
    onMain.functions.RegisterForAnyThread("Count", CountOnAnyThread, nullptr);
    ASSERT_TRUE(onMain.Load("worker.lua"));
    EXPECT_EQ(touches, 1);
}

// The thread's owner wants it to end: the script stops at the hook's first count, long before its
// budget, and the stop is no script error.
TEST_F(HostileScriptsTest, AScriptOnAThreadAskedToEndStopsAtOnceWithoutAReport) {
    // Each round takes several instructions, so "counted" stays below the hook's interval if the
    // first firing of the hook ends the loop.
    files_.Put("spin.lua", "counted = 0\nwhile true do counted = counted + 1 end\n");
    const BackgroundLoad background("spin.lua", true);
    EXPECT_FALSE(background.loaded);
    // More than zero shows that the script did start; it was not turned away before its first
    // instruction.
    EXPECT_GT(background.counted, 0.0f);
    EXPECT_LT(background.counted, float(LuaLimits::kHookInterval));
    EXPECT_EQ(LinesStartingWith("[Script]"), 0u);
}

// The pattern's matching spends no instruction, only steps in C: they stop it all the same.
TEST_F(HostileScriptsTest, APatternOnAThreadAskedToEndStopsAtOnceWithoutAReport) {
    // "counted" is 1 before the search and 2 after it, so a 1 at the end means the stop came
    // inside the matching. The subject holds no "b", so the pattern cannot match and the search
    // would go on through every way of splitting it.
    files_.Put("match.lua",
               "counted = 1\nstring.find(string.rep(\"a\", 3000), \".-.-.-.-.-.-b\")\ncounted = 2\n");
    const BackgroundLoad background("match.lua", true);
    EXPECT_FALSE(background.loaded);
    EXPECT_EQ(background.counted, 1.0f);
    EXPECT_EQ(LinesStartingWith("[Script]"), 0u);
}

} // namespace
