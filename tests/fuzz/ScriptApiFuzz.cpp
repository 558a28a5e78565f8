// The game script API as a gameplay script calls it: the input is the source of the island's gameplay
// script, run as the gameplay state runs it (its "initialize", a frame's "update"), then handed over to
// a file that is not there, as from a damaged data folder, and run another frame. No game is bound, as
// while the world loads: every function must take any arguments and do nothing harmful. The host's own
// instruction budget and memory cap end runaway inputs, its pattern matching included.
#include "FuzzInput.h"

#include "game/scripting/GameScript.h"
#include "game/scripting/ScriptApi.h"
#include "support/ScriptFiles.h"

namespace {

constexpr float kFrame = 0.016f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::ScriptFiles files;
    files.Put("api.lua", fuzzsupport::inputText(data, size));
    ScriptApi api;
    GameScript script(api);
    script.Init("api.lua");
    script.Update(kFrame);
    script.Init("missing.lua");
    script.Update(kFrame);
    return 0;
}
