#pragma once
// What bounds a movie's code, in both script languages: how deep calls nest on the native stack and
// how long one script may run. Endless recursion or an endless loop in a movie must not crash or hang
// its host.
#include <cstdint>

namespace plume {

// Function calls of both languages and ActionScript 2's frame calls, nested.
constexpr int kMaxCallDepth = 64;
// A script that runs longer than this, nested runs included, is stopped. The clock is read every
// kClockInterval steps.
constexpr int64_t kScriptTimeLimitMs = 15000;
constexpr int kClockInterval = 4096;

// What the player's one thread shares between nested runs and calls of either language: the depth of
// the calls, and the clock of the outermost run.
extern int scriptCallDepth;
struct ScriptClock {
    int depth = 0;
    int64_t deadline = 0;
    int sinceCheck = 0;
    bool stopped = false;
};
extern ScriptClock scriptClock;

// One nested call for the guard's life, when there is room for it; otherwise the line "error: calls
// nest deeper than 64; <what>'<name>' is not called" and `entered` is false.
class CallDepthGuard {
public:
    CallDepthGuard(const char* what, const char* name) : entered_(scriptCallDepth < kMaxCallDepth) {
        if (entered_)
            ++scriptCallDepth;
        else
            refuse(what, name);
    }
    ~CallDepthGuard() {
        if (entered_) --scriptCallDepth;
    }
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;

    bool entered() const { return entered_; }

private:
    static void refuse(const char* what, const char* name);

    bool entered_;
};

// One run of script code. The outermost run starts the clock; the runs it nests share its deadline.
class ScriptRunScope {
public:
    ScriptRunScope() {
        if (scriptClock.depth++ == 0) startClock();
    }
    ~ScriptRunScope() { --scriptClock.depth; }
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;

private:
    static void startClock();
};

// Reads the clock: false, logged once, when the deadline has passed.
bool checkScriptClock();

// False once the running script has used up its time, for it and every run it nests; logs that once.
// Called once a step, so the common answer is given inline.
inline bool scriptInTime() {
    if (++scriptClock.sinceCheck < kClockInterval) return true;
    return checkScriptClock();
}

} // namespace plume
