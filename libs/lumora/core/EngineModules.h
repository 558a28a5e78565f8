#pragma once

namespace lumora {

// A unit that owns process-wide engine state registers one callback at program start: true when the
// engine starts, false when it stops.
using EngineModuleCallback = void (*)(bool starting);

// Answers the number of callbacks registered so far.
int registerEngineModule(EngineModuleCallback callback);

// Starts nest: only the first start and the matching last stop reach the modules. The first start also
// gives the calling thread its engine state and hooks it into every framework thread started later.
// initEngine answers whether this call was the first start; shutdownEngine whether it ended the last.
bool initEngine();
bool shutdownEngine();

int getEngineStartCount();

// The names of the default effects, which the material renderers look up in "./DefaultEffects.bdae".
constexpr int kDefaultEffectCount = 18;
const char* const* getDefaultEffectNames();

} // namespace lumora
