// 10,000 parameter writes to one material, alternating a float4 and a matrix, every other write
// repeating the stored value, each followed by the batch-hash request a draw makes (the draw then
// takes the values, clearing the changed mark); against the same bytes copied into a plain block
// with memcpy.
#include "lumora/video/material/Material.h"
#include "support/EngineScope.h"
#include "support/MaterialFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

constexpr int kWrites = 10000;
enum { kTint, kWorld };

using testsupport::EngineScope;

// The values of write i: even writes repeat the previous value, odd ones change it.
core::vector4df tintOf(int i) {
    const float step = static_cast<float>(i / 4);
    return core::vector4df(step, 0.5f, 0.25f, 1.0f);
}

core::matrix4 worldOf(int i) {
    core::matrix4 matrix;
    matrix.setTranslation(core::vector3df(static_cast<float>(i / 4), 0.0f, 0.0f));
    return matrix;
}

boost::intrusive_ptr<CMaterial> makeMaterial() {
    testsupport::ShaderDouble::SStage stage;
    stage.automaticCount = 1;
    stage.parameters = {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                        {"tint", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4, 1},
                        {"world", ESPT_CONSTANT, ESPVT_FLOAT4X4, 1}};
    boost::intrusive_ptr<IShader> shader(new testsupport::ShaderDouble(1, "bench", nullptr, stage));
    return CMaterial::allocate(testsupport::RendererBuilder()
                                   .parameter("tint", ESPT_DIFFUSE_COLOR, ESPVT_FLOAT4)
                                   .parameter("world", ESPT_CONSTANT, ESPVT_FLOAT4X4)
                                   .technique("Default")
                                   .pass(shader, std::vector<uint16_t>{kTint, kWorld})
                                   .build(nullptr, "bench"),
                               "bench", 0);
}

void write(CMaterial& material, int i) {
    if (i % 2 == 0)
        material.setParameter(kTint, 0, tintOf(i));
    else
        material.setParameter(kWorld, 0, worldOf(i));
}

void BM_MaterialWritesWithBatchHash(benchmark::State& state) {
    EngineScope engine;
    boost::intrusive_ptr<CMaterial> material = makeMaterial();
    uint32_t hashes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            write(*material, i);
            hashes += material->getBatchHash(0);
            material->clearValuesChanged(0);
        }
    }
    benchmark::DoNotOptimize(hashes);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_MaterialWritesWithBatchHash)->Unit(benchmark::kMicrosecond);

// The writes alone, to tell their cost from the hashing's.
void BM_MaterialWrites(benchmark::State& state) {
    EngineScope engine;
    boost::intrusive_ptr<CMaterial> material = makeMaterial();
    for (auto _ : state)
        for (int i = 0; i < kWrites; ++i)
            write(*material, i);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_MaterialWrites)->Unit(benchmark::kMicrosecond);

void BM_MemcpyWrites(benchmark::State& state) {
    std::vector<uint8_t> block(sizeof(core::vector4df) + sizeof(core::matrix4));
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            if (i % 2 == 0) {
                const core::vector4df tint = tintOf(i);
                std::memcpy(block.data(), &tint, sizeof(tint));
            } else {
                const core::matrix4 world = worldOf(i);
                std::memcpy(block.data() + sizeof(core::vector4df), world.pointer(), sizeof(core::matrix4));
            }
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(block.data());
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_MemcpyWrites)->Unit(benchmark::kMicrosecond);

} // namespace
