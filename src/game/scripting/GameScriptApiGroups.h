#pragma once

#include "game/scripting/ScriptFunctionRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LuaScript;

// The game script API's functions in runs of its registration order, each run defined beside the
// game objects it reaches.
struct ScriptApiEntry {
    const char* name;
    ScriptFunction function;
};

struct ScriptApiGroup {
    const ScriptApiEntry* entries;
    size_t count;
};

template <size_t N> constexpr ScriptApiGroup MakeGroup(const ScriptApiEntry (&entries)[N]) {
    return {entries, N};
}

// The language change.
extern const ScriptApiGroup kLanguageApi;
// The tutorial dialogs, goal dialog, guide arrow and HUD buttons.
extern const ScriptApiGroup kHudApi;
// The camera, the simulation pause and the change of script.
extern const ScriptApiGroup kCameraAndStateApi;
extern const ScriptApiGroup kMonsterApi;
// The goal screen's texts.
extern const ScriptApiGroup kGoalScreenApi;
// The player's switches and figures, sounds and the shop's locks.
extern const ScriptApiGroup kGameplayApi;
// The menu button, the big tutorial window, the tutorial and the goals.
extern const ScriptApiGroup kMenuAndTutorialApi;

// The localization's text of a string id; empty without the game's texts.
std::string LocalizedText(int32_t stringId);
