#pragma once

#include "twf/thread/Thread.h"

#include <atomic>
#include <cstddef>

namespace twf {

// Runs the development file server over and over while its running flag is set.
class FtpThread : public Thread {
public:
    static constexpr size_t kRootLength = 1024;

    FtpThread() : Thread(0) {}
    ~FtpThread() override { stop(); }

    // Starts serving `root`; false when the root is too long or the thread cannot start.
    bool begin(const char* root, int32_t priority);
    // Clears the running flag; the server sees it within one poll and the thread ends.
    void stop();
    void run() override;

private:
    std::atomic<bool> running_{false};
    char root_[kRootLength] = {};
};

} // namespace twf
