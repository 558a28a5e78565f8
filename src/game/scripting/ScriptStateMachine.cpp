/*
 * Ties a script to a machine: it registers C++ functions for the script to call and calls the
 * script's own functions in return. The registered functions get the machine through context, the
 * this pointer given at registration; the state functions turn it back with MachineOf, while the
 * constant and audio ones ignore it. Init has to come first, as it registers the functions and
 * loads the file. Update, Save and Restore then call the script before the derived machine's hook,
 * so the hook sees what the script has just changed.
 */
#include "game/scripting/ScriptStateMachine.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "game/scripting/ScriptLists.h"

namespace {

// The cast holds only because RegisterBaseApi passes this as a ScriptStateMachine pointer; a
// pointer of another type would be misread.
ScriptStateMachine& MachineOf(void* context) {
    return *static_cast<ScriptStateMachine*>(context);
}

const Constant& ConstantAt(ScriptArgs& args) {
    return ConstantsTable::GetInstance().Get(ConstantId(size_t(args.Get(0).AsInt())));
}

// Null when there are no game services or no audio, and a script's music calls then do nothing.
MusicPlayer* Music() {
    GameServices* game = GameServices::Get();
    GameAudio* audio = game ? game->GetGameAudio() : nullptr;
    return audio ? &audio->GetMusicPlayer() : nullptr;
}

void ApiGetPersistedValues(ScriptArgs& args, ScriptResult& result, void* context) {
    // operator[] adds an empty entry for a name not seen before, so from then on
    // State_HasPersistedData answers true. The pointer into the map stays good when other entries
    // are added, since std::map does not move its elements.
    PersistedStateValues& values = MachineOf(context).GetPersistedValues()[args.Get(0).AsText()];
    result.AddExportable(&values);
}

void ApiHasPersistedData(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddBool(!MachineOf(context).GetPersistedValues().empty());
}

void ApiSetPersistedValue(ScriptArgs& args, ScriptResult&, void* context) {
    const std::string state = args.Get(0).AsText();
    const std::string key = args.Get(1).AsText();
    // Creates the state and the key if they are missing, and overwrites a value already there.
    MachineOf(context).GetPersistedValues()[state].values[key] = args.Get(2);
}

void ApiSetCurrentState(ScriptArgs& args, ScriptResult&, void* context) {
    MachineOf(context).SetCurrentState(args.Get(0).AsInt());
}

void ApiGetCurrentState(ScriptArgs&, ScriptResult& result, void* context) {
    result.AddInt(MachineOf(context).GetCurrentState());
}

void ConstantString(ScriptArgs& args, ScriptResult& result, void*) {
    result.AddString(ConstantAt(args).GetString().c_str());
}

void ConstantInt(ScriptArgs& args, ScriptResult& result, void*) {
    result.AddInt(ConstantAt(args).GetInt());
}

void ConstantFloat(ScriptArgs& args, ScriptResult& result, void*) {
    result.AddNumber(ConstantAt(args).GetFloat());
}

void PlaySound(ScriptArgs& args, ScriptResult&, void*) {
    core::audio::AudioEvent(args.Get(0).AsText()).Post();
}

void PlaySound3D(ScriptArgs& args, ScriptResult&, void*) {
    const std::string name = args.Get(0).AsText();
    core::audio::AudioEvent(name).PostAt(args.Get(1).AsNumber(), args.Get(2).AsNumber(),
                                         args.Get(3).AsNumber());
}

void PlayMusic(ScriptArgs& args, ScriptResult&, void*) {
    const std::string name = args.Get(0).AsText();
    if (MusicPlayer* music = Music()) music->Play(name);
}

void StopMusic(ScriptArgs&, ScriptResult&, void*) {
    if (MusicPlayer* music = Music()) music->Stop();
}

} // namespace

void ScriptStateMachine::RegisterBaseApi() {
    script.RegisterFunctions();
    ScriptFunctionRegistry& functions = script.GetFunctions();
    // The machine's own state and the constants, loaded before any script runs, are safe on the
    // worker that builds fight and powerup machines.
    functions.RegisterForAnyThread("State_GetPersistedValues", ApiGetPersistedValues, this);
    functions.RegisterForAnyThread("State_HasPersistedData", ApiHasPersistedData, this);
    functions.RegisterForAnyThread("State_SetPersistedValue", ApiSetPersistedValue, this);
    functions.RegisterForAnyThread("State_SetCurrentState", ApiSetCurrentState, this);
    functions.RegisterForAnyThread("State_GetCurrentState", ApiGetCurrentState, this);
    functions.RegisterForAnyThread("CONSTANT_STRING", ConstantString, this);
    functions.RegisterForAnyThread("CONSTANT_INT", ConstantInt, this);
    functions.RegisterForAnyThread("CONSTANT_FLOAT", ConstantFloat, this);
    functions.Register("API_PlaySound", PlaySound, this);
    functions.Register("API_PlaySound3D", PlaySound3D, this);
    functions.Register("API_PlayMusic", PlayMusic, this);
    functions.Register("API_StopMusic", StopMusic, this);
    // Reached from Init and not from a constructor, so the virtual call finds the derived class's
    // override.
    RegisterApi();
    apiRegistered = true;
}

void ScriptStateMachine::Init(const std::string& fileName) {
    // A later Init loads its file into the same script without registering the functions again.
    if (!apiRegistered) RegisterBaseApi();
    script.Load(fileName.c_str());
    script.Call("init");
}

void ScriptStateMachine::Update(float dt) {
    ScriptArgs args;
    args.AddNumber(dt);
    script.Call("update", args);
    OnUpdate(dt);
}

void ScriptStateMachine::SendEvent(const std::string& category, const std::string& name,
                                   const std::string& text) {
    ScriptArgs args;
    args.AddString(category.c_str());
    args.AddString(name.c_str());
    args.AddString(text.c_str());
    script.Call("event", args);
}

void ScriptStateMachine::SendEvent(const std::string& category, const std::string& name) {
    // The empty text keeps the script's "event" at three arguments in each overload.
    SendEvent(category, name, std::string());
}

void ScriptStateMachine::SendEvent(const std::string& category, const std::string& name, float value) {
    ScriptArgs args;
    args.AddString(category.c_str());
    args.AddString(name.c_str());
    // The third argument is a number here and text in the other overloads, so a script's "event"
    // has to tell them apart.
    args.AddNumber(value);
    script.Call("event", args);
}

void ScriptStateMachine::Save() {
    // Values the script stores with State_SetPersistedValue during "save" are already in the map
    // when OnSave runs.
    script.Call("save");
    OnSave();
}

void ScriptStateMachine::Restore() {
    // The script sees the persisted values as they stand before OnRestore, so whatever "restore"
    // reads must be in the map by the time this is called.
    script.Call("restore");
    OnRestore();
}
