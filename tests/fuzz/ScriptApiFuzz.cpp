// The game script API as a gameplay script calls it: the input is the script's source, run in a state
// with the API registered as the game registers it, its "initialize" and "update" called. No game is
// bound, as while the world loads: every function must take any arguments and do nothing harmful.
// The host's own instruction budget and memory cap end runaway inputs.
#include "FuzzInput.h"
#include "ScriptRun.h"

#include "game/scripting/ScriptApi.h"
#include "support/ScriptFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::ScriptFiles files;
    files.Put("api.lua", fuzzsupport::inputText(data, size));
    ScriptApi api;
    LuaScript script(&api);
    script.RegisterFunctions();
    fuzzsupport::runScriptFrame(script, "api.lua", "initialize");
    return 0;
}
