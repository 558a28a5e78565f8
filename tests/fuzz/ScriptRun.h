#pragma once

#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptLists.h"

namespace fuzzsupport {

// Loads the script file into the script, then calls its start callback and one frame's "update".
inline void runScriptFrame(LuaScript& script, const char* file, const char* start) {
    script.Load(file);
    script.Call(start);
    ScriptArgs frame;
    frame.AddNumber(0.016f);
    script.Call("update", frame);
}

} // namespace fuzzsupport
