#pragma once

#include "engine/gameLoader/DownloadPrompts.h"
#include "engine/gameLoader/FSM.h"

#include <cstdint>
#include <memory>
#include <string>

class FileMoveThread;
namespace nexa {
class AssetClient;
class ServiceLocatorClient;
} // namespace nexa

// Brings one pack up to date: checks that the asset service answers, locates it, compares the
// server's hash with the installed copy, downloads the file when needed into its temporary file,
// checks its SHA-256 and moves it into place. One transition per step; ends in 16 (done, also
// without a download) or 17 (failed).
class FSM_DownloadFile : public FSM {
public:
    enum State : int32_t {
        STATE_START = 0,
        STATE_PROBE = 1,
        STATE_REACHABLE = 2,
        STATE_LOCATING = 3,
        STATE_LOCATE = 4,
        STATE_ASSET_CLIENT = 5,
        STATE_REQUEST_HASH = 6,
        STATE_HASH = 7,
        STATE_DECIDE = 8,
        STATE_REQUEST_SIZE = 9,
        STATE_SIZE = 10,
        STATE_START_DOWNLOAD = 11,
        STATE_DOWNLOADING = 12,
        STATE_MOVING = 13,
        STATE_CURRENT = 14,
        STATE_FAILING = 15,
        STATE_DONE = 16,
        STATE_FAILED = 17,
    };
    // A size request that keeps failing while the service answers ends the machine after this many.
    static constexpr int32_t kMaxSizeRestarts = 3;
    // A download whose byte count stays this long is a stall.
    static constexpr uint64_t kStallMs = 5000;

    explicit FSM_DownloadFile(std::string clientId);
    ~FSM_DownloadFile() override;

    // Watching stalls shows the lost-connection prompt when the service has gone.
    void SetWatchProgress(bool watch) { watchProgress_ = watch; }
    void SetReachabilityTimeout(int32_t ms) { reachabilityTimeout_ = ms; }
    void SetPack(const std::string& packName, const std::string& displayName);
    const std::string& GetDisplayName() const { return displayName_; }
    int32_t GetState() const { return state_; }
    // Received bytes × 100 / pack size; 0 without a download or a size.
    uint32_t GetProgressPercent() const;
    // Body bytes of the pack received so far; 0 before its download.
    uint64_t GetReceivedSize() const;
    // Ends the machine at once as failed, without a line: its owner says why. What a download left
    // goes.
    void Abandon();

    bool IsFinished() const override { return finished_; }
    // Always true.
    bool OnUpdate() override;

private:
    // Logs why the pack is not downloaded and lets the machine fail.
    void Fail(const char* why);
    // The size could not be had: the machine starts again, a bounded number of times.
    void RestartForSize();
    void TakeAnswer();
    void Decide();
    void PollDownload();
    void WatchStall(uint64_t received);
    // In state 16 or 17: finished, what a failed download left gone, the prompt down.
    void EndIfOver();
    void ShowConnectionLost();
    void HidePrompt();
    // Removes what a started download left in its temporary file.
    void DiscardTempFile();

    int32_t state_ = STATE_START;
    int32_t reachabilityTries_ = 0;
    uint64_t lastReceivedBytes_ = 0;
    uint64_t lastProgressMs_ = 0;
    bool watchProgress_ = false;
    std::unique_ptr<nexa::ServiceLocatorClient> locator_;
    std::unique_ptr<nexa::AssetClient> assetClient_;
    std::string assetHost_;
    std::string serverHash_;
    bool betaLocator_ = false;
    std::string packName_;
    std::string displayName_;
    std::string clientId_;
    uint32_t packSize_ = 0;
    bool finished_ = false;
    bool downloadStarted_ = false;
    int32_t reachabilityTimeout_ = 0;
    std::unique_ptr<FileMoveThread> moveThread_;
    int32_t sizeRestarts_ = 0;
    std::shared_ptr<DownloadPrompts::Slot> prompt_;
};
