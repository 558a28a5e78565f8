// Sounds mixed through the whole audio engine, on a scripted output pulled by hand with the update
// thread stopped and a clock of its own: the sound loaded as the input's settings say (at once or
// pending, converted to raw PCM), three emitters in one priority bank that may steal voices, played,
// pitched, faded, routed to a bus, placed, sought, paused, resumed and stopped, every tick followed by a
// pull of the mix.
#include "FuzzInput.h"
#include "MixerInput.h"

#include "platform/audio/ScriptedAudioOutput.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelTime.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <memory>

namespace {

using namespace zel;

constexpr int32_t kEngineRate = 32000;
constexpr int32_t kPullFrames = 1024;
constexpr double kTickSeconds = static_cast<double>(kPullFrames) / kEngineRate;
constexpr int kTicks = 24;
constexpr int kEmitters = 3;
constexpr int32_t kBank = 1;
constexpr int32_t kGroup = 3;
constexpr float kPitchSteps = 64.0f;
constexpr float kGainSteps = 15.0f;
constexpr float kFadeSeconds = 0.05f;
constexpr float kSeekSeconds = 0.1f;
constexpr int kSeekTick = 4;
constexpr int kPauseTick = 8;
constexpr int kResumeTick = 10;
constexpr int kStopTick = 18;
// Raw data is read as 16-bit mono at this rate.
constexpr int32_t kRawRate = 22050;
constexpr int32_t kRawBits = 16;

double g_now = 0.0;

double fuzzClock() {
    return g_now;
}

// The scripted output and the clock for one input; the engine is made and destroyed within it.
class EngineScope {
public:
    EngineScope() {
        auto output = std::make_unique<platform::ScriptedAudioOutput>();
        output->setHardwareSampleRate(kEngineRate);
        output->setHardwareBufferDuration(static_cast<float>(kTickSeconds));
        output_ = output.get();
        previous_ = platform::installAudioOutput(std::move(output));
        g_now = 0.0;
        SetTimeSource(&fuzzClock);
        engine_ = ZelEngine::GetEngine();
        engine_->Initialize();
        engine_->StopUpdateThread();
    }
    ~EngineScope() {
        ZelEngine::DestroyEngine();
        SetTimeSource(nullptr);
        platform::installAudioOutput(std::move(previous_));
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    ZelEngine& engine() { return *engine_; }
    void tick() {
        g_now += kTickSeconds;
        ZelEngine::Update(engine_, nullptr);
        output_->pull(kPullFrames);
    }

private:
    platform::ScriptedAudioOutput* output_ = nullptr;
    std::unique_ptr<platform::AudioOutput> previous_;
    ZelEngine* engine_ = nullptr;
};

DataHandle load(EngineScope& scope, fuzzsupport::MixerInput& input) {
    ZelEngine& engine = scope.engine();
    RawSourceParams raw;
    raw.channels = 1;
    raw.sampleRate = kRawRate;
    raw.bitsPerSample = kRawBits;
    raw.sampleCount = static_cast<int32_t>(input.file.size() / 2);
    const void* decoderParams = input.decoder == kDecoderRaw ? &raw : nullptr;
    MemoryBufferParams params{&input.file[0], static_cast<int32_t>(input.file.size()), true, false};
    const int mode = input.load & 3;
    DataHandle data =
        mode == 0 ? engine.LoadDataSource(kStreamMemoryBuffer, &params, input.decoder, decoderParams, kGroup)
                  : engine.LoadDataSourceAsync(kStreamMemoryBuffer, &params, input.decoder, decoderParams,
                                               kGroup, static_cast<uint16_t>(mode - 1));
    if (mode != 0) scope.tick(); // the tick finishes the load
    if (input.load & 4) data = engine.ConvertToRawSource(data);
    return data;
}

void play(EngineScope& scope, const fuzzsupport::MixerInput& input, const DataHandle& data) {
    ZelEngine& engine = scope.engine();
    const int32_t limit = input.bank & 4 ? 2 : 1;
    engine.SetPriorityBank(kBank, 0, limit, input.bank & 3);
    engine.SetDataPriorityBank(data, kBank);
    const bool loop = (input.bank & 8) != 0;
    const char* const buses[] = {"AUX1", "AUX2", "MASTER", ""};
    EmitterHandle emitters[kEmitters];
    for (int n = 0; n < kEmitters; ++n) {
        EmitterHandle& emitter = emitters[n];
        emitter = engine.CreateEmitter(data, n, nullptr);
        engine.SetEmitterBus(emitter, 0, buses[(input.gain >> 4) & 3]);
        engine.SetEmitter3DParameteri(emitter, 0, (input.gain >> 6) & 1);
        engine.SetEmitterPosition(emitter, static_cast<float>(input.place) * n, 0.0f, 1.0f);
        engine.SetEmitterPitch(emitter, (input.pitch + 1) / kPitchSteps, kFadeSeconds * n);
        engine.SetEmitterGain(emitter, (input.gain & 15) / kGainSteps, kFadeSeconds * n);
        engine.PlayEmitter(emitter, loop, kFadeSeconds * n);
        scope.tick();
    }
    for (int tick = 0; tick < kTicks; ++tick) {
        const EmitterHandle& emitter = emitters[tick % kEmitters];
        if (tick == kSeekTick && (input.gain & 128)) engine.SeekEmitter(emitter, kSeekSeconds);
        if (tick == kPauseTick) engine.PauseEmitter(emitter, kFadeSeconds);
        if (tick == kResumeTick) engine.ResumeEmitter(emitter, 0.0f);
        if (tick == kStopTick) engine.StopGroups(1u << kGroup, kFadeSeconds);
        scope.tick();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::MixerInput input;
    if (!input.decode(data, size) || input.file.empty()) return 0;
    EngineScope scope;
    const DataHandle sound = load(scope, input);
    play(scope, input, sound);
    return 0;
}
