#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace twf {

struct FtpOptions {
    bool allowDotFiles = false; // list names starting with "."
    bool customerProof = false; // never delete the root itself
};

// A small passive-mode FTP server for development: listens on 127.0.0.1 only and serves one client
// at a time from the calling thread. Any user name and password are accepted.
class FtpServer {
public:
    static constexpr int kPollMs = 200; // how long a stop request may wait

    FtpServer(const std::string& root, const FtpOptions& options);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Port 0 picks any free port; port() tells which.
    bool listen(uint16_t port);
    uint16_t port() const { return port_; }

    // Serves until stop() is called or `keepRunning` (when given) is cleared.
    void serve(const std::atomic<bool>* keepRunning = nullptr);
    void stop() { stopRequested_ = true; }
    bool stopping() const;

private:
    std::string root_;
    FtpOptions options_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopRequested_{false};
    const std::atomic<bool>* keepRunning_ = nullptr;
};

} // namespace twf

// Runs the development server on the calling thread, serving `root`, until `keepRunning` is cleared.
// Flags: "--allowdotfiles", "--customerproof", "--dontresolve" (peers are never resolved anyway).
// The port is the setting FABLEMOOR_FTP_PORT (default 2121). Returns 0 after a stop, 1 when it
// could not listen.
int ftpd_main(int argc, char** argv, const char* root, const std::atomic<bool>* keepRunning = nullptr);
