#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The device's audio session and its output unit, as the audio engine's driver calls them. The unit
// plays 16-bit interleaved stereo at the session's hardware rate and pulls every buffer through the
// render callback, on a thread of its own.
class AudioOutput {
public:
    using RenderCallback = void (*)(void* reference, int16_t* frames, int32_t frameCount);
    // State 1 when an interruption (a call, an alarm) begins, 0 when it ends.
    using InterruptionListener = void (*)(void* reference, int32_t state);
    static constexpr int32_t kInterruptionBegins = 1;
    static constexpr int32_t kInterruptionEnds = 0;
    static constexpr int32_t kChannels = 2;
    static constexpr int32_t kBytesPerFrame = 4;

    virtual ~AudioOutput() = default;

    // The session.
    virtual void initializeSession(InterruptionListener listener, void* reference) = 0;
    // Our sounds mix with whatever else plays and follow the silent switch.
    virtual void setAmbientCategory() = 0;
    virtual void setSessionActive(bool active) = 0;
    virtual double hardwareSampleRate() const = 0;
    // Seconds the unit asks for at each render.
    virtual float hardwareBufferDuration() const = 0;
    virtual bool otherAudioPlaying() const = 0;

    // The unit: created, given its format and callback, and initialized; false leaves no unit.
    virtual bool openUnit(RenderCallback callback, void* reference) = 0;
    virtual bool startUnit() = 0;
    // Returns once no render runs any more: never call it while holding a lock the callback takes.
    virtual void stopUnit() = 0;
    // Stops, uninitializes and disposes of the unit.
    virtual void closeUnit() = 0;
};

// The output of this process: a file when the launch options ask for a recording, the sound card in a
// window, a silent sink headless.
AudioOutput& audioOutput();
// Replaces the output (tests install the scripted one); answers the previous one.
std::unique_ptr<AudioOutput> installAudioOutput(std::unique_ptr<AudioOutput> output);

std::unique_ptr<AudioOutput> createNullAudioOutput();
// Writes what it pulls to a 16-bit stereo PCM WAV file at the rate.
std::unique_ptr<AudioOutput> createRecordingAudioOutput(const std::string& path, int32_t sampleRate);
std::unique_ptr<AudioOutput> createSdlAudioOutput();

} // namespace platform
