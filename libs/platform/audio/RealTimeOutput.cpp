/*
 * Paces rendering by the steady clock in place of a card: a thread compares the frames owed since
 * the start with those already pulled, then renders and consumes whole buffers until it has caught
 * up. openUnit must come before startUnit, which begins the count again at zero. While the thread
 * runs, it alone uses the buffer and the count; stopUnit joins it before pulling the remainder on
 * the caller's thread.
 */
#include "platform/audio/RealTimeOutput.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The outputs that consume call closeUnit in their own destructors; here nothing is consumed any more.
RealTimeOutput::~RealTimeOutput() {
    if (running_.exchange(false)) thread_.join();
}

bool RealTimeOutput::openUnit(RenderCallback callback, void* reference) {
    if (!callback) return false;
    callback_ = callback;
    reference_ = reference;
    buffer_.assign(static_cast<size_t>(kBufferFrames) * kChannels, 0);
    return true;
}

bool RealTimeOutput::startUnit() {
    if (!callback_) return false;
    if (running_.load()) return true;
    // The new thread reads both the start time and the count, so they are set before it exists.
    startSeconds_ = steadySeconds();
    pulled_ = 0;
    running_.store(true);
    thread_ = std::thread(&RealTimeOutput::run, this);
    return true;
}

void RealTimeOutput::stopUnit() {
    if (!running_.exchange(false)) return;
    thread_.join();
    // A stop after 0.1 s at 44100 owes 4410 frames: the thread took at most four whole buffers
    // (4096), so at least 314 are left for here.
    pullDue();
}

void RealTimeOutput::closeUnit() {
    stopUnit();
    callback_ = nullptr;
    reference_ = nullptr;
}

int64_t RealTimeOutput::framesDue() const {
    return static_cast<int64_t>((steadySeconds() - startSeconds_) * sampleRate_);
}

void RealTimeOutput::pull(int32_t frames) {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    callback_(reference_, buffer_.data(), frames);
    consume(buffer_.data(), frames);
    pulled_ += frames;
}

void RealTimeOutput::pullDue() {
    for (int64_t due = framesDue(); pulled_ < due;)
        pull(static_cast<int32_t>(std::min<int64_t>(kBufferFrames, due - pulled_)));
}

void RealTimeOutput::run() {
    const auto period = std::chrono::duration<double>(hardwareBufferDuration());
    while (running_.load()) {
        while (running_.load() && framesDue() - pulled_ >= kBufferFrames)
            pull(kBufferFrames);
        std::this_thread::sleep_for(period / 2);
    }
}

} // namespace platform
