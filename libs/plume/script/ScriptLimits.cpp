#include "plume/script/ScriptLimits.h"

#include "plume/base/Clock.h"
#include "plume/base/Log.h"

namespace plume {

// The player runs on one thread; nested runs and calls of either language share these.
int scriptCallDepth = 0;
ScriptClock scriptClock;

void CallDepthGuard::refuse(const char* what, const char* name) {
    logError("error: calls nest deeper than %d; %s'%s' is not called\n", kMaxCallDepth, what, name);
}

void ScriptRunScope::startClock() {
    scriptClock.deadline = getTicksMs() + kScriptTimeLimitMs;
    scriptClock.sinceCheck = 0;
    scriptClock.stopped = false;
}

// A stopped script's count stays at the interval, so that each of its steps comes here and is refused.
bool checkScriptClock() {
    if (scriptClock.stopped) {
        scriptClock.sinceCheck = kClockInterval;
        return false;
    }
    scriptClock.sinceCheck = 0;
    if (getTicksMs() <= scriptClock.deadline) return true;
    scriptClock.stopped = true;
    scriptClock.sinceCheck = kClockInterval;
    logError("error: a script ran longer than %d ms and is stopped\n", int(kScriptTimeLimitMs));
    return false;
}

} // namespace plume
