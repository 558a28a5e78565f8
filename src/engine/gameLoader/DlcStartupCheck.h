#pragma once

#include "engine/gameLoader/FSM.h"
#include "engine/gameLoader/PackDownloader.h"

#include <cstdint>
#include <memory>
#include <string>

class PackManager;

// Before play, on the main thread: brings the startup packs, and the background packs already
// installed, up to date while the loading screen shows the progress. Starts in state 6, ends in 7.
// The asset service may hold the loading kPatienceMs without progress (no pack passed, no byte of a
// pack received), over all its tries and packs together; then the check ends, with a line, as it does
// offline, and leaves the packs to the background download.
class DlcStartupCheck : public FSM {
public:
    static constexpr uint64_t kPatienceMs = 6000;

    enum State : int32_t {
        STATE_CREATE = 0,
        STATE_PROBE = 1,
        STATE_QUEUE_STARTUP = 2,
        STATE_QUEUE_INSTALLED = 3,
        STATE_DOWNLOAD = 4,
        STATE_ENDING = 5,
        STATE_SHOW_PANEL = 6,
        STATE_OVER = 7,
    };

    DlcStartupCheck(std::string clientId, PackManager& packs);

    bool IsFinished() const override { return state_ == STATE_OVER; }
    // True once the check is over.
    bool OnUpdate() override;
    int32_t GetState() const { return state_; }

private:
    // Measures the time since the downloader last made progress; true once it has reached the patience.
    bool OutOfPatience();

    PackManager& packs_;
    std::string clientId_;
    int32_t state_ = STATE_SHOW_PANEL;
    std::unique_ptr<PackDownloader> downloader_;
    int32_t reachabilityTimeout_;
    uint64_t lastProgressMs_ = 0;
    uint32_t passedPacks_ = 0;
    uint64_t receivedBytes_ = 0;
};
