#include "game/scripting/GameScript.h"
#include "game/scripting/ScriptApi.h"
#include "game/scripting/ScriptLists.h"
#include "support/LogCapture.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;
using testsupport::ScriptFiles;

class GameScriptTest : public ::testing::Test {
protected:
    std::vector<std::string> Lines() const { return log_.textsOf(twf::kStandardOutput); }

    ScriptFiles files_;
    LogCapture log_;
    ScriptApi api_;
};

// The new file's chunk sets step to 0; the registered value captured before the change wins.
TEST_F(GameScriptTest, ARegisteredVariableKeepsItsValueAcrossAChangeOfScript) {
    files_.Put("first.lua", "step = 0\nfunction initialize() Script_RegisterVariable(\"step\") step = 3 end\n"
                            "function finalize() print(\"finalize first\") end\n");
    files_.Put("second.lua", "step = 0\nfunction initialize() print(\"step \" .. step) end\n");
    GameScript script(api_);
    script.Init("first.lua");
    script.Init("second.lua");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"finalize first\n", "step 3\n"}));
}

TEST_F(GameScriptTest, InitTwiceFinalizesOnceAndInitializesTwice) {
    files_.Put("s.lua", "function initialize() print(\"initialize\") end\n"
                        "function finalize() print(\"finalize\") end\n"
                        "function update(dt) print(\"update \" .. dt) end\n");
    {
        GameScript script(api_);
        script.Init("s.lua");
        script.Init("s.lua");
        script.Update(0.5f);
        EXPECT_EQ(Lines(),
                  (std::vector<std::string>{"initialize\n", "finalize\n", "initialize\n", "update 0.5\n"}));
    }
    EXPECT_EQ(Lines().back(), "finalize\n") << "the destructor finalizes";
}

// The first script asks for the change in its "initialize", as the island's first script does; the
// requests are answered as the gameplay state answers them, one after the other.
class ScriptHandoverTest : public GameScriptTest {
protected:
    // More rounds than any handover takes: a request answered by a request again would use them all.
    static constexpr int kRounds = 8;

    static void RequestChange(ScriptArgs& args, ScriptResult&, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(args.GetText(0));
    }

    // The first script hands over to the file that the Lua expression names. A file name is read once
    // in a process: each script of its own has a name of its own.
    void Start(GameScript& script, const std::string& first, const std::string& next) {
        files_.Put(first, "step = 0\nfunction initialize() initialized = (initialized or 0) + 1 "
                          "Script_RegisterVariable(\"step\") step = 3 Change(" +
                              next +
                              ") end\n"
                              "function update(dt) updated = \"first\" end\n"
                              "function finalize() finalized = (finalized or 0) + 1 end\n");
        script.GetScript().RegisterFunctions();
        script.GetScript().GetFunctions().Register("Change", RequestChange, &requests_);
        script.Init(first);
    }
    // Answers the requests as they come; the rounds it took.
    int Answer(GameScript& script) {
        int rounds = 0;
        for (; rounds < kRounds && !requests_.empty(); ++rounds) {
            const std::string next = requests_.back();
            requests_.pop_back();
            script.Init(next);
        }
        return rounds;
    }
    static float Number(GameScript& script, const char* name) {
        return script.GetScript().ReadGlobal(name).AsNumber();
    }

    std::vector<std::string> requests_;
};

struct FailedHandover {
    const char* what;
    const char* next;   // the Lua expression the first script hands over to
    const char* name;   // the file name it becomes
    const char* source; // that file's source, or null when there is none
    const char* reason; // in the one line
};

// None gets as far as running: the first script goes on as it was, neither finalized nor initialized
// again, and the request is answered once.
const FailedHandover kFilesThatDoNotLoad[] = {
    {"a missing file", "\"missing.lua\"", "missing.lua", nullptr, "no such file"},
    {"a file that does not compile", "\"broken.lua\"", "broken.lua", "function initialize(",
     "expected near '<eof>'"},
    {"a nil", "nil", "nil", nullptr, "no such file"},
    {"no name", "\"\"", "", nullptr, "refused: an empty name"},
    {"a name outside the data folders", "\"../first1.lua\"", "../first1.lua", nullptr,
     "refused: a folder named"},
};

TEST_F(ScriptHandoverTest, AFileThatDoesNotLoadKeepsTheRunningScriptWithOneLine) {
    int number = 0;
    for (const FailedHandover& handover : kFilesThatDoNotLoad) {
        SCOPED_TRACE(handover.what);
        LogCapture log;
        if (handover.source) files_.Put(handover.name, handover.source);
        const std::string first = "first" + std::to_string(++number) + ".lua";
        GameScript script(api_);
        Start(script, first, handover.next);
        EXPECT_EQ(Answer(script), 1);
        script.Update(0.5f);
        const std::vector<std::string> lines = log.textsOf(twf::kStandardOutput);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind(std::string("[Script] Cannot load ") + handover.name + ": ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(handover.reason), std::string::npos) << lines[0];
        EXPECT_EQ(Number(script, "initialized"), 1.0f);
        EXPECT_EQ(script.GetScript().ReadGlobal("finalized").kind, ScriptValueKind::Nil);
        EXPECT_EQ(std::string(script.GetScript().ReadGlobal("updated").AsText()), "first");
        EXPECT_EQ(script.GetScript().fileName, first);
    }
}

// Its chunk ran up to the error: the first script was finalized and the variables come back, but no
// "initialize" asks for the change again.
TEST_F(ScriptHandoverTest, AFileThatFailsAsItRunsGetsTheVariablesWithoutInitialize) {
    files_.Put("failing.lua",
               "step = 0\nfunction initialize() Change(\"failing.lua\") end\nerror(\"broken\")\n");
    GameScript script(api_);
    Start(script, "first.lua", "\"failing.lua\"");
    EXPECT_EQ(Answer(script), 1);
    EXPECT_EQ(Number(script, "finalized"), 1.0f);
    EXPECT_EQ(Number(script, "initialized"), 1.0f);
    EXPECT_EQ(Number(script, "step"), 3.0f);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("[Script] Cannot load failing.lua: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("broken"), std::string::npos) << lines[0];
}

// No script runs: the line says why, and no callback of a script that is not there is reported.
TEST_F(GameScriptTest, AFirstFileThatDoesNotLoadIsOneLineAndNoScriptRuns) {
    {
        GameScript script(api_);
        script.Init("missing.lua");
        script.Update(0.5f);
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[Script] Cannot load missing.lua: no such file in the data folders\n"}));
}

} // namespace
