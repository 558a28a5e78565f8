#pragma once

#include "engine/gameLoader/FSM.h"
#include "engine/gameLoader/PackDownloader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class PackManager;

// Queues every pack (or one requested pack), waits for enough free disk space and steps a
// downloader to its end. States 0-6; a reset arms it again.
class PackDownloadTask : public FSM {
public:
    enum State : int32_t {
        STATE_START = 0,
        STATE_DISK_SPACE = 1,
        STATE_PREPARE = 2,
        STATE_QUEUE_ALL = 3,
        STATE_DOWNLOAD = 4,
        STATE_RELEASE = 5,
        STATE_FINISHED = 6,
    };

    PackDownloadTask(std::string clientId, PackManager& packs);

    // Only this pack, however long the lists are.
    void RequestPack(const std::string& name);
    void SetWatchProgress(bool watch);
    void Reset();
    // The downloader's current pack; empty without a downloader.
    std::string GetCurrentPackName() const;
    int32_t GetState() const { return state_; }

    // Read by the main thread while the task runs on another.
    bool IsFinished() const override { return finished_; }
    bool OnUpdate() override;

private:
    std::unique_ptr<PackDownloader> MakeDownloader() const;

    PackManager& packs_;
    int32_t state_ = STATE_START;
    std::unique_ptr<PackDownloader> downloader_;
    std::string clientId_;
    std::atomic<bool> finished_{false};
    bool onePackRequested_ = false;
    bool watchProgress_ = false;
};
