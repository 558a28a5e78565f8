#pragma once

#include "zel/driver/MixingDriver.h"

#include <atomic>
#include <vector>

namespace platform {
class AudioOutput;
}

namespace zel {

// The driver on the device's output unit: it sets up the audio session and the unit, whose render
// thread pulls the mix, converts the engine rate to the hardware rate, fades out and in around the
// engine's suspension and restarts the unit after interruptions, retrying from the update tick.
class RemoteIODriver : public MixingDriver {
public:
    static constexpr int32_t kMaxStartFailures = 5;
    static constexpr int32_t kFailuresBeforeCategoryAgain = 3;
    static constexpr int32_t kRestartTicks = 3;
    static constexpr float kRetrySeconds = 1.0f;
    static constexpr float kRestartTickSeconds = 0.5f;

    explicit RemoteIODriver(platform::AudioOutput& output);
    ~RemoteIODriver() override;

    void Init() override;
    void Shutdown() override;
    void Suspend() override;
    void Resume() override;
    void Update(float elapsedSeconds) override;
    DriverCallbackSourceInterface* CreateDriverSource(const RawSourceParams& format,
                                                      const int32_t* bufferCount) override;
    void DestroyDriverSource(DriverCallbackSourceInterface* source) override;

    bool IsActive();
    // Engine seconds consumed by one hardware render, in Q14.
    int32_t GetCallbackPeriod();

private:
    // A start left for after the lock is released.
    enum class PendingStart { None, FirstStart, RetriedSetUp, Restart };

    static void RenderCallback(void* driver, int16_t* frames, int32_t frameCount);
    static void InterruptionListener(void* driver, int32_t state);

    // Starts the unit without the driver lock and records the outcome under it; a failed set-up's
    // unit is closed, and failures after the first set-up are counted.
    void StartUnit(PendingStart pending);

    // These run under the driver lock.
    // Opens the unit when it needs setting up; true when it is open and waits to be started.
    bool SetUpOutputUnit();
    // The start a locked step left, marked as running.
    PendingStart TakePendingStart();
    void Render(int16_t* out, int32_t frames);
    void Resample(int16_t* out, int32_t frames);
    void ApplyRamps(int16_t* out, int32_t frames);
    void RestartAfterInterruption();
    // Asks for the unit to start once more: on success the output fades in, on failure it is counted.
    void StartAgain();
    void CountStartFailure();
    // Renders what the device would have played during the tick, so that voices keep time.
    void RenderScratch(float elapsedSeconds);
    // The update's step while the unit is not set up or an interruption has not ended.
    void RetrySetUp(float elapsedSeconds);
    // The update's step after an interruption ended: restarts after three ticks of over 0.5 s.
    void CountRestartTicks(float elapsedSeconds);

    platform::AudioOutput& output_;
    double hardwareRate_ = 0.0;
    bool resampling_ = false;
    int32_t callbackPeriod_ = 0;
    std::vector<int16_t> resampleBlock_;
    int32_t resampleBytes_ = 0; // 0: rebuilt at the next render; -1: could not be allocated
    int32_t resamplePosition_ = 0;
    int16_t heldLeft_ = 0;
    int16_t heldRight_ = 0;
    std::vector<int16_t> scratch_;
    bool rampOutRequested_ = false;
    bool rampInRequested_ = false;
    bool silenced_ = false;
    int32_t startFailures_ = 0;
    float setUpTimer_ = 0.0f;
    float restartTimer_ = 0.0f;
    int32_t restartTicks_ = 0;
    bool interrupted_ = false;
    bool interruptionEnded_ = false;
    bool resumePending_ = false;
    int32_t nestedInterruptions_ = 0;
    bool needsSetUp_ = true;
    PendingStart pendingStart_ = PendingStart::None;
    bool startRunning_ = false; // a start is under way without the lock
    // Read by the render thread without the lock.
    std::atomic<bool> restartPending_{false};
};

} // namespace zel
