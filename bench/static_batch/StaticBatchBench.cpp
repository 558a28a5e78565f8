// The island's static batch over a recording driver: a frame of 300 models (about 50k vertices, 20
// materials) drawn one by one against the same models drawn by the batch node; a rebuild against a
// frame; how a rebuild and a batched frame scale from 1,000 to 10,000 models; sorting 10k captured
// draw records.
#include "common/FloorRatio.h"
#include "engine/scene/GameSceneManager.h"
#include "lumora/scene/BatchSceneNode.h"
#include "lumora/scene/DrawInfo.h"
#include "lumora/scene/DrawInfoOrder.h"
#include "support/BatchDoubles.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;

constexpr int kModels = 300;
constexpr uint32_t kVerticesPerModel = 168; // 300 x 168 = 50,400
constexpr int kMaterials = 20;
constexpr int kSortedRecords = 10000;
constexpr float kFrameMilliseconds = 33.0f;

struct Island {
    explicit Island(int models = kModels)
        : manager(new GameSceneManager(driver, nullptr, new CSceneGraphCuller())) {
        shader =
            new testsupport::SkinnedTintShader(driver->getShaderManager()->getFirstFreeID(), driver.get());
        driver->getShaderManager()->addShader(shader);
        video::CMaterialRenderer* renderer = testsupport::makeOnePassRenderer(*driver, "decor", shader);
        for (int m = 0; m < kMaterials; ++m) {
            materials.push_back(video::CMaterial::allocate(renderer, "decor", 0));
            materials.back()->setParameter(renderer->getParameterID("tint"), 0,
                                           video::SColorf(float(m) / kMaterials, 0, 0, 1));
        }
        manager->InitStaticBatching();
        for (int i = 0; i < models; ++i)
            manager->AddToStaticBatch(new testsupport::DrawingNode(
                "decor", materials[i % kMaterials], testsupport::makeLitStreams(*driver, kVerticesPerModel),
                testsupport::makeQuadPrimitives(*driver)));
    }

    // Starts a frame, registers the scene's nodes and draws the lists, as a frame does after culling;
    // answers the draws that reached the driver. The batch node registers once per frame.
    size_t frame(ISceneNode* start) {
        manager->animate(kFrameMilliseconds, true);
        manager->registerSubtree(start);
        manager->drawRenderLists(driver.get(), true);
        const size_t draws = driver->draws.size();
        driver->draws.clear();
        return draws;
    }

    testsupport::EngineScope engine;
    boost::intrusive_ptr<testsupport::BatchRecordingDriver> driver = new testsupport::BatchRecordingDriver();
    boost::intrusive_ptr<GameSceneManager> manager;
    boost::intrusive_ptr<video::IShader> shader;
    std::vector<boost::intrusive_ptr<video::CMaterial>> materials;
};

void frameOfModels(benchmark::State& state) {
    Island island;
    const bool batched = state.range(0) != 0;
    if (batched) island.manager->UpdateStaticBatch();
    ISceneNode* drawn = batched ? static_cast<ISceneNode*>(island.manager->GetBatchNode())
                                : island.manager->GetStaticBatchRoot();
    size_t draws = 0;
    for (auto _ : state)
        draws = island.frame(drawn);
    state.counters["draws"] = double(draws);
    state.SetLabel(batched ? "batched" : "one draw per model");
}
BENCHMARK(frameOfModels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void rebuild(benchmark::State& state) {
    Island island;
    for (auto _ : state)
        island.manager->UpdateStaticBatch();
}
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond);

// Per-model cost of a rebuild and of a batched frame at 10,000 models over that at 1,000 (ratio: 1 is
// linear). Timed alternately, as the other benchmarks' floors are.
void scaling(benchmark::State& state) {
    constexpr int kFewModels = 1000;
    constexpr int kManyModels = 10000;
    constexpr double kScale = double(kManyModels) / kFewModels;
    Island few(kFewModels);
    Island many(kManyModels);
    const bool frames = state.range(0) != 0;
    if (frames) {
        few.manager->UpdateStaticBatch();
        many.manager->UpdateStaticBatch();
    }
    const auto work = [frames](Island& island) {
        return [&island, frames] {
            if (frames)
                benchmark::DoNotOptimize(island.frame(island.manager->GetBatchNode()));
            else
                island.manager->UpdateStaticBatch();
        };
    };
    benchsupport::compareWithFloor(state, work(many), work(few));
    state.counters["ratio"] = state.counters["ratio"] / kScale;
    state.SetLabel(frames ? "batched frame" : "rebuild");
}
BENCHMARK(scaling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void sortDrawRecords(benchmark::State& state) {
    Island island;
    std::vector<SDrawInfo> records(kSortedRecords);
    for (int i = 0; i < kSortedRecords; ++i) {
        records[i].material = island.materials[(i * 7) % kMaterials];
        records[i].renderingLayer = i % 3;
    }
    for (auto _ : state) {
        std::vector<SDrawInfo> sorted = records;
        std::stable_sort(sorted.begin(), sorted.end(), drawInfoLess<SDrawInfo>);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(sortDrawRecords)->Unit(benchmark::kMillisecond);

} // namespace
