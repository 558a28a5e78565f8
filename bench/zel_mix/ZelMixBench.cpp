// One 1024-frame pull at 44.1 kHz of 32 mono 3D voices at 22050 Hz and 8 stereo voices at 32 kHz, in
// microseconds (the pull's own budget is 1024 / 44100 s, 23.2 ms): the engine's driver beside OpenAL
// Soft's loopback device rendering the same voices.
#include "platform/audio/ScriptedAudioOutput.h"
#include "sampledata/WavWriter.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/DriverCallbackSourceInterface.h"
#include "zel/driver/RemoteIODriver.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kPull = 1024;
constexpr double kHardwareRate = 44100.0;
constexpr int kMonoVoices = 32;
constexpr int kStereoVoices = 8;
constexpr int32_t kMonoRate = 22050;
constexpr int32_t kStereoRate = 32000;
constexpr double kSeconds = 2.0;
constexpr float kCircle = 10.0f; // the mono voices stand around the listener at this distance

// Two seconds of sound: 44,100 frames for a mono voice, 64,000 for a stereo one.
std::vector<int16_t> Tone(int channels, int32_t rate, double hertz) {
    return sampledata::WavWriter::Tone(hertz, 0.1, static_cast<uint32_t>(kSeconds * rate),
                                       static_cast<uint16_t>(channels), static_cast<uint32_t>(rate));
}

// Spreads the voices evenly in the horizontal plane: voice 0 stands at x = 10, z = 0, voice 8 a
// quarter turn on at x = 0, z = 10. Both benchmarks use it, so their voices stand alike.
void Place(int voice, float& x, float& z) {
    const double angle = 2.0 * M_PI * voice / kMonoVoices;
    x = kCircle * static_cast<float>(std::cos(angle));
    z = kCircle * static_cast<float>(std::sin(angle));
}

// The engine's driver on a scripted unit at 44.1 kHz; each voice keeps its ring full of its tone.
void BM_Pull_Zel(benchmark::State& state) {
    // Declared before the driver, which works on it, so that it is destroyed after it. The rate
    // and buffer duration are set before Init; 1024 / 44100 makes the buffer one pull long.
    platform::ScriptedAudioOutput output;
    output.setHardwareSampleRate(kHardwareRate);
    output.setHardwareBufferDuration(static_cast<float>(kPull / kHardwareRate));
    zel::RemoteIODriver driver(output);
    driver.Init();
    struct Voice {
        zel::DriverCallbackSourceInterface* source;
        std::vector<int16_t> samples;
        int32_t bytesPerFrame;
        int32_t next = 0; // frame of the next upload
    };
    std::vector<Voice> voices;
    for (int i = 0; i < kMonoVoices + kStereoVoices; ++i) {
        const bool mono = i < kMonoVoices;
        const int channels = mono ? 1 : 2;
        const int32_t rate = mono ? kMonoRate : kStereoRate;
        const zel::RawSourceParams format{channels, rate, 16, static_cast<int32_t>(kSeconds * rate)};
        zel::DriverCallbackSourceInterface* source = driver.CreateDriverSource(format, nullptr);
        if (!source) return state.SkipWithError("the driver gives no voice");
        if (mono) {
            float position[3] = {0, 0, 0};
            Place(i, position[0], position[2]);
            source->Set3DParameter(8, position);
        }
        source->Play();
        // The pitch rises by 10 Hz per voice, from 200 to 590 Hz, by the same formula as in the
        // OpenAL run, so both mix the same tones.
        voices.push_back(Voice{source, Tone(channels, rate, 200.0 + 10.0 * i), 2 * channels});
    }
    // 150 ms pieces, uploaded as the voices free them.
    auto feed = [&]() {
        for (Voice& voice : voices) {
            // The vector counts 16-bit samples, so its size is doubled to bytes first: 128,000
            // stereo samples are 256,000 bytes, or 64,000 frames. The piece, 3/40 of two seconds,
            // is then 4800 frames, or 3307 for a mono voice.
            const int32_t frames = static_cast<int32_t>(voice.samples.size()) * 2 / voice.bytesPerFrame;
            const int32_t piece = frames * 3 / 40;
            while (voice.source->CanUploadData()) {
                // next counts frames and the pointer moves by samples: frame 4800 of a stereo
                // voice is sample 9600.
                voice.source->UploadData(voice.samples.data() + voice.next * voice.bytesPerFrame / 2,
                                         piece * voice.bytesPerFrame);
                // Keeps next below frames - piece, so a whole piece is always left to read. For a
                // mono voice the bound is 40,793: after frame 39,684 comes 42,991, which wraps to
                // 2198.
                voice.next = (voice.next + piece) % (frames - piece);
            }
        }
    };
    for (auto _ : state) {
        // Feeding is left out of the time, so only the pull is measured. It must come first, so
        // that the voices have data to mix. A pull uses about 512 source frames of a mono voice,
        // so one piece lasts about six pulls.
        state.PauseTiming();
        feed();
        state.ResumeTiming();
        benchmark::DoNotOptimize(output.pull(kPull));
    }
    // The voices are given back while the driver still exists.
    for (Voice& voice : voices)
        driver.DestroyDriverSource(voice.source);
}

// The same voices on OpenAL Soft's loopback device, each a looping buffer of its tone.
void BM_Pull_OpenALSoft(benchmark::State& state) {
    // The loopback functions belong to an extension, so its presence is checked before their
    // addresses are fetched and called.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return state.SkipWithError("no loopback device");
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return state.SkipWithError("the loopback device does not open");
    // Pairs of name and value, ended by 0. No hardware sets the format here, so the context is
    // told it, and it must match the buffer given to render: interleaved 16-bit stereo.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(kHardwareRate),
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // The al calls below act on the current context, so this has to come before them.
    alcMakeContextCurrent(context);
    std::vector<ALuint> buffers(kMonoVoices + kStereoVoices), sources(buffers.size());
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (size_t i = 0; i < sources.size(); ++i) {
        const bool mono = i < static_cast<size_t>(kMonoVoices);
        const int32_t rate = mono ? kMonoRate : kStereoRate;
        const std::vector<int16_t> tone = Tone(mono ? 1 : 2, rate, 200.0 + 10.0 * i);
        // OpenAL copies the samples, so the tone may go at the end of each turn.
        alBufferData(buffers[i], mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, tone.data(),
                     static_cast<ALsizei>(tone.size() * 2), rate);
        alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffers[i]));
        // A looping source needs no feeding, so the timed loop holds the rendering alone.
        alSourcei(sources[i], AL_LOOPING, AL_TRUE);
        // OpenAL places only mono buffers in space; the stereo voices get no position.
        if (mono) {
            float x = 0, z = 0;
            Place(static_cast<int>(i), x, z);
            alSource3f(sources[i], AL_POSITION, x, 0, z);
        }
        alSourcePlay(sources[i]);
    }
    // render counts in frames, and a stereo frame takes two samples: 2048 for a pull.
    std::vector<int16_t> out(2 * kPull);
    for (auto _ : state) {
        render(device, out.data(), kPull);
        benchmark::DoNotOptimize(out.data());
    }
    // A buffer still attached to a source cannot be deleted, so the sources go first. The context
    // is released before it is destroyed, and the device closes last.
    alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

} // namespace

// In microseconds, to be read against a budget of about 23,220 for each pull.
BENCHMARK(BM_Pull_Zel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pull_OpenALSoft)->Unit(benchmark::kMicrosecond);
