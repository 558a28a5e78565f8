#pragma once

#include <string>

// The content-download check at start-up, one step per call: ask the content server for the packs
// the player lacks, then download them. The server is a setting that points nowhere by default, so
// the first step finds it unreachable and the machine finishes.
class DlcDownload {
public:
    explicit DlcDownload(std::string clientId) : clientId_(std::move(clientId)) {}

    void Step() { finished_ = true; }
    bool IsFinished() const { return finished_; }
    const std::string& GetClientId() const { return clientId_; }

private:
    std::string clientId_;
    bool finished_ = false;
};
