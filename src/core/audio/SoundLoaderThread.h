#pragma once

#include "twf/thread/Thread.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

// Converts the soundpack's Musepack sounds into WAV copies in the caches folder, one name at a time,
// on its own thread or for a budget on the caller's.
class SoundLoaderThread : public twf::ThreadT<256u * 1024u> {
public:
    static constexpr char kCachesFolder[] = "../Library/Caches";
    static constexpr int32_t kPriorityDrop = 4;
    static constexpr uint32_t kIdleSleepMs = 100;
    static constexpr int32_t kLoadingChunkBytes = 32768;

    ~SoundLoaderThread() override;

    void Enqueue(const std::string& fileName);
    bool PopPending(std::string& fileName);
    size_t GetPendingCount();
    void SetRunning(bool running) { running_.store(running); }
    void DecodeFor(int64_t budgetMicroseconds);
    void run() override;

private:
    std::mutex lock_;
    std::set<std::string> pending_;
    std::atomic<bool> running_{true};
};
