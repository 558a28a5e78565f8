#pragma once

class LuaScript;

// The game script API of the gameplay scripts, registered in its order into the script's functions,
// each bound to the script itself.
void RegisterGameScriptApi(LuaScript& script);
