#include "game/scripting/GameScript.h"

#include "game/scripting/ScriptApi.h"
#include "game/scripting/ScriptLists.h"

namespace {

GameScript& ScriptOf(void* context) {
    return *static_cast<GameScript*>(context);
}

void RegisterVariable(ScriptArgs& args, ScriptResult&, void* context) {
    const std::string name = args.Get(0).AsText();
    GameScript& owner = ScriptOf(context);
    owner.GetVariables()[name] = owner.GetScript().ReadGlobal(name.c_str());
}

void UnregisterVariable(ScriptArgs& args, ScriptResult&, void* context) {
    ScriptOf(context).GetVariables().erase(args.Get(0).AsText());
}

} // namespace

GameScript::GameScript(ScriptApi& api) : script(&api) {}

GameScript::~GameScript() {
    if (!initialized) return;
    CaptureVariables();
    script.Call("finalize");
}

void GameScript::CaptureVariables() {
    for (auto& variable : variables)
        variable.second = script.ReadGlobal(variable.first.c_str());
}

void GameScript::Init(const std::string& fileName) {
    if (!apiRegistered) {
        script.RegisterFunctions();
        script.GetFunctions().Register("Script_RegisterVariable", RegisterVariable, this);
        script.GetFunctions().Register("Script_UnregisterVariable", UnregisterVariable, this);
        apiRegistered = true;
    }
    // A file that does not load leaves the running script as it is, without calling its "initialize"
    // again: one that asks for the change there would ask for ever.
    if (initialized) {
        if (!script.Compiles(fileName.c_str())) return;
        CaptureVariables();
        script.Call("finalize");
    }
    const bool loaded = script.Load(fileName.c_str());
    // Without a first file there is no script to run.
    if (!loaded && !initialized) return;
    initialized = true;
    for (const auto& variable : variables)
        script.WriteGlobal(variable.first.c_str(), variable.second);
    if (loaded) script.Call("initialize");
}

void GameScript::Update(float dt) {
    if (!initialized) return;
    ScriptArgs args;
    args.AddNumber(dt);
    script.Call("update", args);
}
