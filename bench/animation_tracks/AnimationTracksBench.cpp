// 100 skeletons of 40 bones, each bone with a position, rotation and scale channel keyed at 30 frames
// per second over two seconds, applied to scene nodes: forward play at 30 frames per second and
// random seeks, with the hinted key search (per channel, or one cached search per skeleton) against
// an unhinted std::upper_bound on the frame numbers.
#include "lumora/animation/KeySearch.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/scene/EmptySceneNode.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// Samples 12,000 animation channels into scene nodes and compares ways of finding the key for a
// given time. One scene, made on first use, holds the key frame numbers, the nodes and the channel
// records, and the benchmarks share it together with the hints and cookies stored in the channels.
// The two sampling loops take the same list of frame times and shift it by each channel's offset;
// one leaves the key search to the track, the other searches itself and hands the track the keys
// and fraction. Both report the time of one channel sample.
constexpr int kSkeletons = 100;
constexpr int kBones = 40;
constexpr int kChannelsPerBone = 3;
constexpr int kChannels = kSkeletons * kBones * kChannelsPerBone;
constexpr int kKeys = 61; // two seconds at 30 frames per second
constexpr float kFrameStep = 1000.0f / 30.0f;
constexpr float kClipLength = (kKeys - 1) * kFrameDurationMs;
constexpr int kFramesPerRun = 64;
constexpr float kSkeletonOffset = 137.0f;

// The order matches index % kChannelsPerBone, from which setUp() picks the kind of a channel.
enum EChannel { EC_POSITION, EC_ROTATION, EC_SCALE };

// The records of one channel; keys are made up but smooth.
struct Channel {
    std::vector<float> floatKeys;
    std::vector<int16_t> shortKeys;
    // The records below point at one another inside the same Channel: data at buffers, animation
    // at sampler and quantization, quantization at scale and bias. A copied or moved Channel would
    // still point into the old one, so it has to stay in place once set up.
    SAnimationBuffer buffers[2];
    SAnimationData data;
    SAnimationSampler sampler;
    SAnimationQuantization quantization;
    // Brings a stored short back to the range -1 to 1: 32767 becomes 1.0 and 16384 about 0.5.
    float scale[4] = {1.0f / 32767.0f, 1.0f / 32767.0f, 1.0f / 32767.0f, 1.0f / 32767.0f};
    float bias[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SAnimation animation;
    SAnimationAccessorCookie cookie;
    const CAnimationTrackEx* track = nullptr;
    scene::ISceneNode* node = nullptr;
    int32_t key = 0;
    float offset = 0.0f; // each skeleton plays at its own place in the clip

    // For the non-negative times used here the result is at least 0 and below kClipLength. In a
    // two-second clip skeleton 20, with offset 20 * 137 = 2740, starts at about 740 ms.
    float timeIn(float frameTime) const { return std::fmod(frameTime + offset, kClipLength); }
};

struct Scene {
    // All channels are allocated at once and the vector never grows, which keeps their inner
    // pointers valid. Frames and nodes are filled first, because setUp() takes the address of the
    // frame numbers and looks up the nodes.
    Scene() : channels(kChannels) {
        for (uint16_t i = 0; i < kKeys; ++i)
            frames.push_back(i);
        for (int b = 0; b < kSkeletons * kBones; ++b)
            nodes.emplace_back(new scene::CEmptySceneNode(b));
        for (int c = 0; c < kChannels; ++c)
            setUp(channels[static_cast<size_t>(c)], c);
    }

    void setUp(Channel& channel, int index) {
        // The index carries bone, kind and skeleton. Index 4325 gives kind 4325 % 3 = 2 (scale),
        // node 4325 / 3 = 1441 and skeleton 4325 / 120 = 36, whose offset is 36 * 137 = 4932 ms.
        const int kind = index % kChannelsPerBone;
        const float phase = static_cast<float>(index) * 0.01f;
        const uint8_t* values = nullptr;
        uint32_t valueBytes = 0;
        if (kind == EC_ROTATION) {
            for (int k = 0; k < kKeys; ++k) {
                // Half the turning angle: sine and cosine of it make a unit quaternion about one
                // axis, and each key adds 0.05 here, a turn of 0.1 radians. With phase 0, key 0 is
                // stored as {0, 0, 0, 32767}, no rotation.
                const float half = 0.05f * static_cast<float>(k) + phase;
                const int16_t q[4] = {0, 0, static_cast<int16_t>(std::sin(half) * 32767.0f),
                                      static_cast<int16_t>(std::cos(half) * 32767.0f)};
                channel.shortKeys.insert(channel.shortKeys.end(), q, q + 4);
            }
            // Taken after the last insert, since a growing vector would move its data.
            values = reinterpret_cast<const uint8_t*>(channel.shortKeys.data());
            valueBytes = static_cast<uint32_t>(channel.shortKeys.size() * sizeof(int16_t));
            channel.sampler.KeyStride = 4 * sizeof(int16_t);
            channel.track = animation_track::getSceneNodeTrack(5, EAKT_SHORT);
        } else {
            for (int k = 0; k < kKeys; ++k)
                for (int i = 0; i < 3; ++i)
                    channel.floatKeys.push_back(1.0f + std::sin(0.1f * static_cast<float>(k + i) + phase));
            values = reinterpret_cast<const uint8_t*>(channel.floatKeys.data());
            valueBytes = static_cast<uint32_t>(channel.floatKeys.size() * sizeof(float));
            channel.sampler.KeyStride = 3 * sizeof(float);
            channel.track = animation_track::getSceneNodeTrack(kind == EC_POSITION ? 1 : 10, EAKT_FLOAT);
        }
        // All channels point at the same 61 frame numbers; this is what lets one search serve a
        // whole skeleton.
        channel.buffers[0] =
            SAnimationBuffer{static_cast<uint32_t>(frames.size() * sizeof(uint16_t)), frames.data()};
        channel.buffers[1] = SAnimationBuffer{valueBytes, values};
        channel.data = SAnimationData{2, channel.buffers};
        channel.sampler.TimeType = EATT_U16_FRAMES;
        channel.sampler.InputBuffer = 0;
        channel.sampler.OutputBuffer = 1;
        channel.quantization = SAnimationQuantization{EAKT_SHORT, channel.scale, channel.bias};
        channel.animation.Samplers = &channel.sampler;
        channel.animation.SamplerCount = 1;
        // Null for position and scale, whose keys are plain floats; only the short rotation keys
        // need scale and bias.
        channel.animation.Quantization = kind == EC_ROTATION ? &channel.quantization : nullptr;
        channel.node = nodes[static_cast<size_t>(index / kChannelsPerBone)].get();
        channel.offset = static_cast<float>(index / (kBones * kChannelsPerBone)) * kSkeletonOffset;
    }

    std::vector<uint16_t> frames;
    std::vector<boost::intrusive_ptr<scene::CEmptySceneNode>> nodes;
    std::vector<Channel> channels;
};

Scene& scene() {
    // Never deleted, so no teardown of the nodes runs at exit. Keys and cookies left by one
    // benchmark are still there when the next one starts.
    static Scene* instance = new Scene();
    return *instance;
}

// The times of one run: forward play wraps at the clip's end, seeks jump anywhere.
std::vector<float> frameTimes(bool seek) {
    std::vector<float> times;
    // The fixed seed gives every seek benchmark the same times, so their results can be compared.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> anywhere(0.0f, kClipLength);
    float time = 0.0f;
    for (int f = 0; f < kFramesPerRun; ++f) {
        times.push_back(seek ? anywhere(random) : time);
        // The 64 frames go a little beyond the clip's 60 intervals, so forward play includes the
        // jump back to the start.
        time = std::fmod(time + kFrameStep, kClipLength);
    }
    return times;
}

// Time per channel sample, printed with its unit prefix (n: nanoseconds).
void reportPerChannel(benchmark::State& state) {
    // One iteration takes 12,000 * 64 = 768,000 samples. The flags multiply that by the
    // iterations, divide by the time and invert the rate, so an iteration of 7.68 ms shows as 10
    // ns.
    state.counters["per_channel"] =
        benchmark::Counter(static_cast<double>(kChannels) * kFramesPerRun,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// With shared key times, one cached search per skeleton serves its 120 channels, as an animator
// plays a library whose channels share their key times.
void hinted(benchmark::State& state, bool seek, bool sharedTimes) {
    Scene& s = scene();
    const std::vector<float> times = frameTimes(seek);
    // These cookies live for one run, while the channels' own cookies persist in the scene.
    std::vector<SAnimationAccessorCookie> skeletonCookies(kSkeletons);
    for (SAnimationAccessorCookie& cookie : skeletonCookies)
        cookie.CacheEnabled = true;
    for (auto _ : state) {
        for (float frameTime : times) {
            for (size_t i = 0; i < s.channels.size(); ++i) {
                Channel& c = s.channels[i];
                // Sharing works because the 120 channels of a skeleton are adjacent and have the
                // same offset and key times, so they all ask for the same moment. Channels 0 to
                // 119 use cookie 0, channel 120 starts cookie 1.
                SAnimationAccessorCookie* cookie =
                    sharedTimes ? &skeletonCookies[i / (kBones * kChannelsPerBone)] : &c.cookie;
                c.track->applyValueAtTimeFromKey(SAnimationAccessor{&c.animation, &c.data, cookie},
                                                 c.timeIn(frameTime), c.node, nullptr, c.key, true);
            }
        }
    }
    reportPerChannel(state);
}

// The same sampling with the key found by std::upper_bound on the frame numbers every time.
void upperBound(benchmark::State& state, bool seek) {
    Scene& s = scene();
    const std::vector<float> times = frameTimes(seek);
    for (auto _ : state) {
        for (float frameTime : times) {
            for (Channel& c : s.channels) {
                const float time = c.timeIn(frameTime);
                // Keys are frame numbers, so the time is turned into frames for the search, while
                // the fraction below is worked out in milliseconds.
                const float frame = time / kFrameDurationMs;
                const auto next =
                    std::upper_bound(s.frames.begin(), s.frames.end(), frame,
                                     [](float t, uint16_t key) { return t < static_cast<float>(key); });
                // upper_bound finds the first key after the time, and the one before it starts the
                // interval: frame 12.4 finds key 13 and gives 12, and an exact 12 gives 12 too.
                // The lower limit keeps the index valid if nothing precedes the time.
                const int32_t key = std::max<int32_t>(0, static_cast<int32_t>(next - s.frames.begin()) - 1);
                const SAnimationAccessor accessor{&c.animation, &c.data, &c.cookie};
                // The last key has no successor to blend with. The time stays below the clip's
                // end, but the division into frames can still round up to 60.
                if (key + 1 < kKeys) {
                    const float t0 = static_cast<float>(keyTimeMs(s.frames[static_cast<size_t>(key)]));
                    const float t1 = static_cast<float>(keyTimeMs(s.frames[static_cast<size_t>(key + 1)]));
                    c.track->applyInterpolatedValue(accessor, key, key + 1, (time - t0) / (t1 - t0), c.node,
                                                    nullptr);
                } else {
                    c.track->applyKeyValue(accessor, key, c.node, nullptr);
                }
            }
        }
    }
    reportPerChannel(state);
}

void HintedForward(benchmark::State& state) {
    hinted(state, false, false);
}
void HintedSeek(benchmark::State& state) {
    hinted(state, true, false);
}
void SharedTimesForward(benchmark::State& state) {
    hinted(state, false, true);
}
void SharedTimesSeek(benchmark::State& state) {
    hinted(state, true, true);
}
void UpperBoundForward(benchmark::State& state) {
    upperBound(state, false);
}
void UpperBoundSeek(benchmark::State& state) {
    upperBound(state, true);
}

BENCHMARK(HintedForward)->Unit(benchmark::kMillisecond);
BENCHMARK(UpperBoundForward)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedTimesForward)->Unit(benchmark::kMillisecond);
BENCHMARK(HintedSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedTimesSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(UpperBoundSeek)->Unit(benchmark::kMillisecond);

} // namespace
