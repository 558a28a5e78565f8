/*
 * Picks the sound output on first use and holds it for the process. The launch options must
 * therefore be stored before the first audioOutput() call, since later changes do not replace an
 * output already made.
 */
#include "platform/app/LaunchOptions.h"
#include "platform/audio/AudioOutput.h"

namespace platform {
namespace {

constexpr int32_t kRecordingRate = 44100;

std::unique_ptr<AudioOutput>& outputSlot() {
    static std::unique_ptr<AudioOutput> instance;
    return instance;
}

} // namespace

AudioOutput& audioOutput() {
    std::unique_ptr<AudioOutput>& instance = outputSlot();
    if (!instance) {
        const LaunchOptions& options = launchOptions();
        if (!options.audioOutPath.empty())
            instance = createRecordingAudioOutput(options.audioOutPath, kRecordingRate);
        else if (!options.headless && hasWindowSystem())
            instance = createSdlAudioOutput();
        else
            instance = createNullAudioOutput();
    }
    return *instance;
}

std::unique_ptr<AudioOutput> installAudioOutput(std::unique_ptr<AudioOutput> output) {
    // Null when no output was made yet. Installing null empties the slot, and the next
    // audioOutput() chooses afresh.
    std::unique_ptr<AudioOutput> previous = std::move(outputSlot());
    outputSlot() = std::move(output);
    return previous;
}

} // namespace platform
