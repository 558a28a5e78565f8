#pragma once

#include <atomic>

// Marks the calling thread, for as long as it lives, as one that loads scripts in the background (the
// combat worker): scripts on it may not call the game's API, which is not safe off the main thread,
// and they end with a Lua error once `running` clears, so that the thread can be joined at once.
class BackgroundScripts {
public:
    explicit BackgroundScripts(const std::atomic<bool>& running);
    ~BackgroundScripts();
    BackgroundScripts(const BackgroundScripts&) = delete;
    BackgroundScripts& operator=(const BackgroundScripts&) = delete;

    static bool OnThisThread();
    // The thread's owner asked it to end.
    static bool StopRequested();

private:
    const std::atomic<bool>* outer_;
};
