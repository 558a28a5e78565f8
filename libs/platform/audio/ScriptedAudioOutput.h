#pragma once

#include "platform/audio/AudioOutput.h"

#include <functional>
#include <vector>

namespace platform {

// An output that tests drive: the session answers what they set, set-ups and starts fail as often as
// they say, renders happen when they pull, on their own thread, and interruptions when they call.
class ScriptedAudioOutput : public AudioOutput {
public:
    static constexpr double kDefaultRate = 44100.0;
    static constexpr float kDefaultBufferDuration = 1024.0f / 44100.0f;

    void setHardwareSampleRate(double rate) { rate_ = rate; }
    void setHardwareBufferDuration(float seconds) { bufferDuration_ = seconds; }
    void setOtherAudioPlaying(bool playing) { otherAudio_ = playing; }
    // The next `count` unit set-ups (or starts) fail.
    void failSetUps(int count) { failingSetUps_ = count; }
    void failStarts(int count) { failingStarts_ = count; }
    // Runs at every start attempt before its outcome, as a device whose start waits for its render
    // thread would.
    void onStart(std::function<void()> hook) { startHook_ = std::move(hook); }

    // One render of the frames, as the unit's thread would do it; nothing when the unit is not running.
    std::vector<int16_t> pull(int32_t frames);
    // Calls the session's interruption listener with the state.
    void interrupt(int32_t state);

    bool unitOpen() const { return callback_ != nullptr; }
    bool unitRunning() const { return running_; }
    bool sessionActive() const { return sessionActive_; }
    int setUpAttempts() const { return setUpAttempts_; }
    int startAttempts() const { return startAttempts_; }
    int ambientCategoryRequests() const { return ambientRequests_; }

    void initializeSession(InterruptionListener listener, void* reference) override;
    void setAmbientCategory() override { ++ambientRequests_; }
    void setSessionActive(bool active) override { sessionActive_ = active; }
    double hardwareSampleRate() const override { return rate_; }
    float hardwareBufferDuration() const override { return bufferDuration_; }
    bool otherAudioPlaying() const override { return otherAudio_; }
    bool openUnit(RenderCallback callback, void* reference) override;
    bool startUnit() override;
    void stopUnit() override { running_ = false; }
    void closeUnit() override;

private:
    double rate_ = kDefaultRate;
    float bufferDuration_ = kDefaultBufferDuration;
    bool otherAudio_ = false;
    int failingSetUps_ = 0;
    int failingStarts_ = 0;
    std::function<void()> startHook_;
    InterruptionListener listener_ = nullptr;
    void* listenerReference_ = nullptr;
    RenderCallback callback_ = nullptr;
    void* reference_ = nullptr;
    bool running_ = false;
    bool sessionActive_ = false;
    int setUpAttempts_ = 0;
    int startAttempts_ = 0;
    int ambientRequests_ = 0;
};

} // namespace platform
