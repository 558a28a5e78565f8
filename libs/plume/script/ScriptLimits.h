#pragma once
// What bounds a movie's code, in both script languages: how deep calls nest on the native stack, how
// long one script may run and how much memory a movie's scripts hold. Endless recursion, an endless
// loop or endless growth in a movie must not crash or hang its host.
#include "plume/base/String.h"

#include <cstddef>
#include <cstdint>

namespace plume {

class MemoryAccount;

// Function calls of both languages and ActionScript 2's frame calls, nested.
constexpr int kMaxCallDepth = 64;
// A script that runs longer than this, nested runs included, is stopped, and its movie's code does
// not run again. The clock is read every kClockInterval steps.
constexpr int64_t kScriptTimeLimitMs = 15000;
constexpr int kClockInterval = 4096;
// What one movie's scripts may hold: the objects, texts, arrays and clips they made that are still
// there. The sample menus' scripts hold under 1 MiB.
constexpr size_t kMovieScriptMemoryCap = size_t(64) << 20;

// One movie's side of the limits: the account its scripts' memory is charged to while its code runs,
// whether one of its scripts used up its time, and its name for the log.
class MovieScriptLimits {
public:
    MovieScriptLimits();
    ~MovieScriptLimits();
    MovieScriptLimits(const MovieScriptLimits&) = delete;
    MovieScriptLimits& operator=(const MovieScriptLimits&) = delete;

    // Once a script of the movie is stopped at the time limit, no code of the movie runs again.
    bool stopped() const { return stopped_; }
    void stop() { stopped_ = true; }
    MemoryAccount* memory() const { return memory_; }
    size_t memoryUsed() const;
    const String& name() const { return name_; }
    void setName(const String& name) { name_ = name; }
    // True the first time only: the movie's memory line is written once.
    bool firstMemoryReport();

private:
    MemoryAccount* memory_;
    String name_;
    bool stopped_ = false;
    bool memoryReported_ = false;
};

// What the player's one thread shares between nested runs and calls of either language: the depth of
// the calls, the clock of the outermost run, and the movie whose code runs now.
extern int scriptCallDepth;
struct ScriptClock {
    int depth = 0;
    int64_t deadline = 0;
    int sinceCheck = 0;
    bool stopped = false;
    MovieScriptLimits* movie = nullptr;
    // The movie whose memory went past its cap in this run, until the run ends.
    MovieScriptLimits* overMemory = nullptr;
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

// One run of script code of a movie (null: of the movie whose code runs already). The outermost run
// starts the clock; the runs it nests share its deadline. While it lasts, memory is charged to the
// movie; a run that ends stopped by the clock stops its movie.
class ScriptRunScope {
public:
    explicit ScriptRunScope(MovieScriptLimits* movie)
        : movie_(movie ? movie : scriptClock.movie), outer_(scriptClock.movie) {
        if (scriptClock.depth++ == 0) startClock();
        scriptClock.movie = movie_;
        outerAccount_ = chargeMovie(movie_);
    }
    ~ScriptRunScope() {
        if (scriptClock.stopped && movie_) movie_->stop();
        restore(outerAccount_);
        scriptClock.movie = outer_;
        --scriptClock.depth;
    }
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;

    // False for a movie stopped at the time limit: the run does nothing.
    bool runs() const { return !movie_ || !movie_->stopped(); }

private:
    static void startClock();
    static MemoryAccount* chargeMovie(MovieScriptLimits* movie);
    static void restore(MemoryAccount* account);

    MovieScriptLimits* movie_;
    MovieScriptLimits* outer_;
    MemoryAccount* outerAccount_;
};

// Reads the clock: false, logged once, when the deadline has passed or the movie's memory went past
// its cap.
bool checkScriptClock();

// False once the running script has used up its time or its movie's memory, for it and every run it
// nests; logs that once. Called once a step, so the common answer is given inline.
inline bool scriptInTime() {
    if (++scriptClock.sinceCheck < kClockInterval) return true;
    return checkScriptClock();
}

} // namespace plume
