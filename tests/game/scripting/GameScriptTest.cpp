#include "game/scripting/GameScript.h"
#include "game/scripting/ScriptApi.h"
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

TEST_F(GameScriptTest, AFileThatFailsStillGetsTheVariablesAndInitialize) {
    files_.Put("first.lua", "function initialize() Script_RegisterVariable(\"kept\") kept = \"yes\" "
                            "Script_UnregisterVariable(\"never\") end\n");
    GameScript script(api_);
    script.Init("first.lua");
    script.Init("missing.lua");
    EXPECT_EQ(std::string(script.GetScript().ReadGlobal("kept").AsText()), "yes");
    EXPECT_EQ(script.GetScript().fileName, "first.lua");
    EXPECT_EQ(script.GetVariables().size(), 1u);
}

} // namespace
