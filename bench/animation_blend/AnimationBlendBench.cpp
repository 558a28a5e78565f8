// One frame of 120 position channels: a single animator against weighted blenders of 2 and 4
// children, each frame counted through the engine allocation hook (a blending frame should take
// nothing from the general heap once warm).
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/SceneNodeAnimator.h"
#include "lumora/collada/SceneNodeAnimatorWeightedBlender.h"
#include "lumora/core/EngineAllocation.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/core/EngineModules.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/AnimationSegmentWriter.h"
#include "support/FsSandbox.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;

// Writes four generated animation clips into a sandbox, plays them on 120 named nodes under one
// root and measures a frame in time and in engine allocations. The clips and nodes live in one
// scene, built on first use and shared by the benchmarks. A benchmark builds its animator from the
// scene's animation sets and hands it to a common loop, which binds it to the root, warms it up
// and then counts. The order matters: allocation hooks first, then the scene, then the engine
// start, then the frames.
constexpr int kChannels = 120;
constexpr int kKeys = 61;
constexpr float kFrameStep = 1000.0f / 30.0f;
constexpr int32_t kClipEnd = 2000;
// Bytes of one position value: the three 4-byte floats that clip() appends per channel and key.
constexpr uint16_t kVectorStride = 12;

std::atomic<int64_t> allocations{0};

// Relaxed order is enough, because the counter guards no other data and just its total is read.
// The block comes from malloc, so countingFree has to stay its counterpart.
void* countingAlloc(size_t size, int32_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void countingFree(void* block) {
    std::free(block);
}

// Installed before anything allocates through the engine.
const bool hooksInstalled = (setAllocationHooks(countingAlloc, countingFree), true);

class NamedNode : public scene::CEmptySceneNode {
public:
    explicit NamedNode(std::string uid) : CEmptySceneNode(0), uid_(std::move(uid)) {}
    // The name ties a node to its channel: clip() targets "n5" and the scene holds a node
    // answering "n5". The pointer belongs to uid_ and is good only while the node lives.
    const char* getUID() const override { return uid_.c_str(); }

private:
    std::string uid_;
};

class BenchDevice : public CDeviceStub {
public:
    explicit BenchDevice(twf::Fs& fs) : CDeviceStub(SDeviceCreationParameters()) {
        fileSystem_ = new io::CTwfFileSystem(fs);
    }
    void yield() override {}
    void sleep(uint32_t, bool) override {}
    void closeDevice() override {}
    bool checkWindowResize() override { return true; }
};

// Channel i moves node "n<i>" along x; the channels share their key times.
std::string clip(float reach) {
    bdae::SDatabaseSource source;
    std::vector<int32_t> times;
    std::vector<float> values;
    for (int k = 0; k < kKeys; ++k) {
        // Integer division drops the fraction: key 1 falls on 2000 / 60 = 33 ms, key 2 on 66, key
        // 3 on 100, and key 60 exactly on kClipEnd.
        times.push_back(k * kClipEnd / (kKeys - 1));
        for (int i = 0; i < kChannels; ++i)
            values.insert(values.end(), {reach * k + i, 0.0f, 0.0f});
    }
    for (int i = 0; i < kChannels; ++i) {
        bdae::SAnimationSource animation;
        animation.target = "n" + std::to_string(i);
        animation.kind = 1;
        animation.valueType = EATT_S32_MS;
        animation.inputBuffer = 0;
        animation.outputBuffer = 1;
        // Values are interleaved by key: one row holds all 120 channels and takes 1440 bytes.
        // Channel 5 at key 2 starts at byte 2 * 1440 + 5 * 12 = 2940. Offset and stride must both
        // fit in 16 bits, since the casts would cut a larger number silently.
        animation.valueOffset = static_cast<uint16_t>(i * kVectorStride);
        animation.keyStride = static_cast<uint16_t>(kChannels * kVectorStride);
        source.animations.push_back(animation);
    }
    source.sharedKeyTimes = true;
    source.animationEnd = kClipEnd;
    bdae::SSegmentSource segment;
    segment.end = kClipEnd;
    // The order of the two byte blocks gives them their indices: times are buffer 0 and values
    // buffer 1, as set in each animation above.
    segment.block = testsupport::animationSegmentBlock(
        {testsupport::bytesOf(times), testsupport::bytesOf(values)}, segment.relocationCount);
    source.segments = {segment};
    return bdae::databaseImage(source);
}

struct Scene {
    Scene() {
        for (int c = 0; c < 4; ++c) {
            const std::string name = "clip" + std::to_string(c) + ".bdae";
            // Reach runs from 1 to 4, so the clips disagree: at key 10 node "n0" has x = 10, 20,
            // 30 or 40.
            sandbox.write("bundle/" + name, clip(1.0f + c));
            sets.push_back(new CAnimationSet());
            sets.back()->addAnimationLibrary(name.c_str());
            sets.back()->build();
        }
        root = new scene::CEmptySceneNode(0);
        for (int i = 0; i < kChannels; ++i) {
            root->addChild(new NamedNode("n" + std::to_string(i)));
        }
    }

    // Members are built in this order, so the sandbox exists before the device takes its file
    // system, and both exist before the constructor body loads a clip.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<BenchDevice> device{new BenchDevice(sandbox.fs())};
    std::vector<boost::intrusive_ptr<CAnimationSet>> sets;
    boost::intrusive_ptr<scene::CEmptySceneNode> root;
};

Scene& scene() {
    static Scene instance;
    return instance;
}

// The frame thread's scratch heap (the engine's 64 KB), without general-heap fallback: a frame that
// needed more would fail instead of allocating.
core::CProcessBufferHeap* frameHeap() {
    static core::CProcessBufferHeap* heap = [] {
        // Builds the scene before the engine starts, whichever benchmark runs first. The result
        // may be null and is kept as it is, so callers test it.
        scene();
        initEngine();
        core::CProcessBufferHeap* started = core::getThreadProcessBufferHeap();
        if (started) started->setFallback(false);
        return started;
    }();
    return heap;
}

void run(benchmark::State& state, ISceneNodeAnimator& animator) {
    // Makes scene and engine ahead of the first count, which keeps their allocations out of
    // heap_allocs_setup.
    frameHeap();
    const int64_t setup = allocations.load();
    animator.setTarget(scene().root.get());
    // Binding and these four frames absorb the first-use allocations; they go into the setup
    // figure and not into the one per frame.
    for (int warm = 0; warm < 4; ++warm)
        animator.onAnimate(kFrameStep, animator.getTargetSet());
    int64_t frames = 0;
    const int64_t before = allocations.load();
    for (auto _ : state) {
        animator.onAnimate(kFrameStep, animator.getTargetSet());
        ++frames;
    }
    state.counters["heap_allocs_setup"] = static_cast<double>(before - setup);
    state.counters["scratch_in_use"] = frameHeap() && frameHeap()->hasBlocksInUse() ? 1 : 0;
    state.counters["heap_allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}

void SingleAnimator(benchmark::State& state) {
    boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(scene().sets[0]));
    run(state, *animator);
}

void WeightedBlender(benchmark::State& state) {
    boost::intrusive_ptr<CSceneNodeAnimatorWeightedBlender> blender(new CSceneNodeAnimatorWeightedBlender());
    // The scene has four sets, so an argument above 4 would index past their end.
    for (int c = 0; c < state.range(0); ++c) {
        blender->addAnimator(new CSceneNodeAnimator(scene().sets[static_cast<size_t>(c)]));
        blender->blender.setWeight(static_cast<size_t>(c), 1.0f);
    }
    run(state, *blender);
}

BENCHMARK(SingleAnimator);
BENCHMARK(WeightedBlender)->Arg(2)->Arg(4);

} // namespace
