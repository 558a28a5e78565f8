#include "plume/script/ScriptLimits.h"

#include "plume/base/Clock.h"
#include "plume/base/Log.h"
#include "plume/base/MemoryAccount.h"

namespace plume {

namespace {

constexpr int kMiBShift = 20;

// From inside `allocate`: the running script stops at its next step, which reports it.
void scriptMemoryOverCap() {
    if (!scriptClock.overMemory) scriptClock.overMemory = scriptClock.movie;
    scriptClock.sinceCheck = kClockInterval;
}

const char* nameOf(const MovieScriptLimits* movie) {
    return movie && movie->name().length() > 0 ? movie->name().c_str() : "(unnamed)";
}

} // namespace

// The player runs on one thread; nested runs and calls of either language share these.
int scriptCallDepth = 0;
ScriptClock scriptClock;

MovieScriptLimits::MovieScriptLimits()
    : memory_(MemoryAccount::open(kMovieScriptMemoryCap, &scriptMemoryOverCap)) {}

MovieScriptLimits::~MovieScriptLimits() {
    memory_->close();
}

size_t MovieScriptLimits::memoryUsed() const {
    return memory_->used();
}

bool MovieScriptLimits::firstMemoryReport() {
    const bool first = !memoryReported_;
    memoryReported_ = true;
    return first;
}

void CallDepthGuard::refuse(const char* what, const char* name) {
    logError("error: calls nest deeper than %d; %s'%s' is not called\n", kMaxCallDepth, what, name);
}

void ScriptRunScope::startClock() {
    scriptClock.deadline = getTicksMs() + kScriptTimeLimitMs;
    scriptClock.sinceCheck = 0;
    scriptClock.stopped = false;
    scriptClock.overMemory = nullptr;
}

MemoryAccount* ScriptRunScope::chargeMovie(MovieScriptLimits* movie) {
    return movie ? chargeTo(movie->memory()) : chargedAccount();
}

void ScriptRunScope::restore(MemoryAccount* account) {
    chargeTo(account);
}

// A stopped script's count stays at the interval, so that each of its steps comes here and is refused.
bool checkScriptClock() {
    if (MovieScriptLimits* movie = scriptClock.overMemory) {
        if (movie->firstMemoryReport())
            logError("error: the scripts of the movie '%s' hold more than %d MiB; the script is stopped\n",
                     nameOf(movie), int(kMovieScriptMemoryCap >> kMiBShift));
        scriptClock.sinceCheck = kClockInterval;
        return false;
    }
    if (scriptClock.stopped) {
        scriptClock.sinceCheck = kClockInterval;
        return false;
    }
    scriptClock.sinceCheck = 0;
    if (getTicksMs() <= scriptClock.deadline) return true;
    scriptClock.stopped = true;
    scriptClock.sinceCheck = kClockInterval;
    logError("error: a script of the movie '%s' ran longer than %d ms and is stopped; the movie's scripts no "
             "longer run\n",
             nameOf(scriptClock.movie), int(kScriptTimeLimitMs));
    return false;
}

} // namespace plume
