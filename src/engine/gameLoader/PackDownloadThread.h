#pragma once

#include "engine/gameLoader/PackDownloadTask.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <string>

class PackManager;

// The Game's background download: a framework thread that steps its task every 10 milliseconds until
// the task has finished or a stop is asked for. Each step, and each accessor of the main thread,
// holds the thread's mutex.
class PackDownloadThread : public twf::Thread {
public:
    PackDownloadThread(std::string clientId, PackManager& packs);
    ~PackDownloadThread() override; // stops and joins

    void run() override;
    // Waits for the previous run, clears the stop request, resets the task and starts again.
    void Restart();
    // The run ends after its current step.
    void Stop() { stopRequested_ = true; }
    std::string GetCurrentPackName() const;
    void SetWatchProgress(bool watch);
    bool IsRunning() const { return running_; }

    // Its finished flag may be read without the mutex.
    PackDownloadTask& GetTask() { return task_; }

private:
    PackDownloadTask task_;
    mutable twf::Mutex mutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};
