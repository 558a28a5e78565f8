// zelplay: one sound through an emitter of the audio engine, until it has played out.
#include "PlayOptions.h"

#include "platform/audio/AudioOutput.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelTime.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/stream/StreamInterface.h"

#include <cstdio>

namespace {

constexpr int kRecordingRate = 44100;
constexpr int kPollMilliseconds = 10;
// What the output still holds when the emitter reports the end.
constexpr double kTailSeconds = 0.25;
constexpr int32_t kGroup = 0;
constexpr int32_t kPriority = 0;

// Returns the exit status: 0 once the sound has played out, 1 if the bank or the sound cannot be
// used. The audio output is installed before the engine is initialized.
int Play(const zelplay::PlayOptions& options) {
    platform::installAudioOutput(options.out.empty()
                                     ? platform::createSdlAudioOutput()
                                     : platform::createRecordingAudioOutput(options.out, kRecordingRate));
    zel::ZelEngine* engine = zel::ZelEngine::GetEngine();
    engine->Initialize();
    // AddArchive reports success as 0. The bank has to be added before the load below, so that the
    // sound can be found in it.
    if (!options.bank.empty() &&
        zel::GetFileSystem()->AddArchive(options.bank.c_str(), false, true, false) != 0) {
        std::fprintf(stderr, "zelplay: %s is no sound bank\n", options.bank.c_str());
        zel::ZelEngine::DestroyEngine();
        return 1;
    }
    int status = 0;
    {
        // The load result is not tested here; a failure shows in the emitter check that follows.
        // The inner block ends the lifetime of both handles before the engine is destroyed.
        const zel::DataHandle data = engine->LoadDataSource(
            zel::kStreamCFile, options.sound.c_str(), zelplay::DecoderTypeOf(options.sound), nullptr, kGroup);
        const zel::EmitterHandle emitter = engine->CreateEmitter(data, kPriority, nullptr);
        if (!engine->IsEmitterValid(emitter)) {
            std::fprintf(stderr, "zelplay: cannot play %s\n", options.sound.c_str());
            status = 1;
        } else {
            engine->PlayEmitter(emitter, false, options.fadeSeconds);
            // This thread only waits, looking at the emitter every 10 ms until it stops.
            while (engine->IsEmitterPlaying(emitter))
                zel::SleepMilliseconds(kPollMilliseconds);
            // Keeps the engine running a little longer, so that the end of the sound is not cut
            // off.
            const double end = zel::ZelEngine::GetTime() + kTailSeconds;
            while (zel::ZelEngine::GetTime() < end)
                zel::SleepMilliseconds(kPollMilliseconds);
        }
    }
    // The engine goes first, while the output is still installed; only then is the output removed.
    zel::ZelEngine::DestroyEngine();
    platform::installAudioOutput(nullptr); // closes the recording
    return status;
}

} // namespace

int main(int argc, char** argv) {
    zelplay::PlayOptions options;
    std::string error;
    if (!zelplay::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zelplay: %s\n%s", error.c_str(), zelplay::kUsage);
        // Bad arguments give 2, which tells them apart from the 1 of a failed playback.
        return 2;
    }
    return Play(options);
}
