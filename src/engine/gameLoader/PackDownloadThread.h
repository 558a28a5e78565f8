#pragma once

#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <string>

// One background run over the packs the player lacks.
class PackDownloadTask {
public:
    // The content server is a setting that points nowhere by default: the run ends at once.
    void Run(const std::atomic<bool>& stopRequested);
    bool IsFinished() const { return finished_; }
    void Reset() { finished_ = false; }

private:
    std::atomic<bool> finished_{false};
};

// The thread that downloads packs in the background; restarted from time to time by the Game.
class PackDownloadThread : public twf::Thread {
public:
    explicit PackDownloadThread(std::string clientId);
    ~PackDownloadThread() override;

    void run() override;
    // Clears the stop request, joins the previous run, resets the task and starts again.
    void Restart();
    void RequestStop() { stopRequested_ = true; }

    PackDownloadTask& GetTask() { return task_; }
    const std::string& GetClientId() const { return clientId_; }

private:
    std::string clientId_;
    PackDownloadTask task_;
    std::atomic<bool> stopRequested_{false};
    twf::Mutex lock_;
};
