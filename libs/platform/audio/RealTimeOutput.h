#pragma once

#include "platform/audio/PlainSession.h"

#include <atomic>
#include <thread>
#include <vector>

namespace platform {

// A unit without a sound card: a thread of its own pulls buffer after buffer as fast as a card
// playing at the rate would, and hands each to `consume`. Stopping pulls the part of a buffer that is
// due, so the frames pulled match the time the unit ran.
class RealTimeOutput : public PlainSession {
public:
    static constexpr int32_t kBufferFrames = 1024;

    explicit RealTimeOutput(int32_t sampleRate) : sampleRate_(sampleRate) {}
    ~RealTimeOutput() override;

    double hardwareSampleRate() const override { return sampleRate_; }
    float hardwareBufferDuration() const override { return static_cast<float>(kBufferFrames) / sampleRate_; }

    bool openUnit(RenderCallback callback, void* reference) override;
    bool startUnit() override;
    void stopUnit() override;
    void closeUnit() override;

protected:
    virtual void consume(const int16_t* frames, int32_t frameCount) = 0;

private:
    void run();
    int64_t framesDue() const;
    void pull(int32_t frames);
    // Pulls the frames due by now, at most a buffer at a time.
    void pullDue();

    const int32_t sampleRate_;
    RenderCallback callback_ = nullptr;
    void* reference_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    double startSeconds_ = 0;
    int64_t pulled_ = 0;
    std::vector<int16_t> buffer_;
};

} // namespace platform
