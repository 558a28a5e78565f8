#include "plume/script/ScriptLimits.h"

#include "plume/base/Clock.h"
#include "plume/base/Log.h"

namespace plume {

namespace {

// The player runs on one thread; nested runs and calls of either language share it.
int callDepth = 0;

} // namespace

ScriptClock scriptClock;

CallDepthGuard::CallDepthGuard(const char* what, const char* name) : entered_(callDepth < kMaxCallDepth) {
    if (entered_)
        ++callDepth;
    else
        logError("error: calls nest deeper than %d; %s'%s' is not called\n", kMaxCallDepth, what, name);
}

CallDepthGuard::~CallDepthGuard() {
    if (entered_) --callDepth;
}

ScriptRunScope::ScriptRunScope() {
    if (scriptClock.depth++ > 0) return;
    scriptClock.deadline = getTicksMs() + kScriptTimeLimitMs;
    scriptClock.sinceCheck = 0;
    scriptClock.stopped = false;
}

ScriptRunScope::~ScriptRunScope() {
    --scriptClock.depth;
}

bool checkScriptClock() {
    scriptClock.sinceCheck = 0;
    if (getTicksMs() <= scriptClock.deadline) return true;
    scriptClock.stopped = true;
    logError("error: a script ran longer than %d ms and is stopped\n", int(kScriptTimeLimitMs));
    return false;
}

} // namespace plume
