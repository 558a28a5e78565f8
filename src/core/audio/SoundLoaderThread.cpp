/*
 * Moves file names through a locked set to the WAV converter. The thread's run loop and DecodeFor
 * take names from the same set, and PopPending removes a name under the lock, so a queued entry
 * goes to one of them only. Names leave in sorted order, not in the order they came.
 */
#include "core/audio/SoundLoaderThread.h"

#include "core/audio/SoundConversion.h"
#include "core/constants/ConstantsTable.h"
#include "lumora/core/Timer.h"

// The flag must fall before the join, or run would not return; names still waiting are dropped.
SoundLoaderThread::~SoundLoaderThread() {
    running_.store(false);
    join();
}

void SoundLoaderThread::Enqueue(const std::string& fileName) {
    std::lock_guard<std::mutex> hold(lock_);
    pending_.insert(fileName);
}

bool SoundLoaderThread::PopPending(std::string& fileName) {
    std::lock_guard<std::mutex> hold(lock_);
    if (pending_.empty()) return false;
    fileName = *pending_.begin();
    pending_.erase(pending_.begin());
    return true;
}

size_t SoundLoaderThread::GetPendingCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return pending_.size();
}

void SoundLoaderThread::DecodeFor(int64_t budgetMicroseconds) {
    const uint64_t end = lumora::os::Timer::getTime() + static_cast<uint64_t>(budgetMicroseconds);
    std::string name;
    // Time is checked between names only, so the last conversion may run past the budget.
    while (lumora::os::Timer::getTime() < end && PopPending(name))
        DecodeSoundToWav(name.c_str(), kCachesFolder, 0, kLoadingChunkBytes);
}

void SoundLoaderThread::run() {
    lowerPriority(kPriorityDrop);
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const int32_t pauseMs = constants.Get(ConstantId::DecodePauseMs).GetInt();
    const int32_t chunkBytes = constants.Get(ConstantId::DecodeChunkBytes).GetInt();
    std::string name;
    while (running_.load()) {
        if (PopPending(name))
            DecodeSoundToWav(name.c_str(), kCachesFolder, pauseMs, chunkBytes);
        else
            twf::Thread::sleep(kIdleSleepMs);
    }
}
