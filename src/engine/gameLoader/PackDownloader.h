#pragma once

#include "engine/gameLoader/FSM.h"
#include "engine/gameLoader/FSM_DownloadFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PackManager;

// Runs one download machine after the other over its queue of packs, retries failures, posts the
// progress of the machines that download and tells the pack manager how each pack ended. States: 0
// start, 1 next pack, 2 stepping a machine, 3 and 4 the end.
class PackDownloader : public FSM {
public:
    enum State : int32_t {
        STATE_START = 0,
        STATE_NEXT = 1,
        STATE_RUNNING = 2,
        STATE_ENDING = 3,
        STATE_END = 4
    };
    // A pack that fails this many times in a row is skipped (once when progress is watched).
    static constexpr uint32_t kMaxFailures = 3;

    PackDownloader(std::string clientId, PackManager& packs);

    void SetWatchProgress(bool watch);
    void SetReachabilityTimeout(int32_t ms) { reachabilityTimeout_ = ms; }
    // The pack under both of its names.
    void AddPack(const std::string& name);
    // The current machine's display name, empty when there is none.
    std::string GetCurrentPackName() const;
    // How far the queue has come: the packs passed (brought up to date or given up) and the bytes the
    // current machine has received of its pack.
    uint32_t GetPassedPacks() const { return currentIndex_; }
    uint64_t GetReceivedSize() const { return machine_ ? machine_->GetReceivedSize() : 0; }
    // Ends the current machine and the queue at once, without a line and without telling the pack
    // manager: the packs are left as they are.
    void Abandon();
    int32_t GetState() const { return state_; }

    bool IsFinished() const override { return finished_; }
    bool OnUpdate() override;

private:
    struct Entry {
        std::string packName;
        std::string displayName;
    };

    void StartNext();
    void OnMachineEnded();

    PackManager& packs_;
    int32_t state_ = STATE_START;
    std::vector<Entry> queue_;
    uint32_t currentIndex_ = 0;
    uint32_t failures_ = 0;
    std::string clientId_;
    std::unique_ptr<FSM_DownloadFile> machine_;
    bool finished_ = false;
    bool watchProgress_ = false;
    int32_t reachabilityTimeout_ = 0;
};
