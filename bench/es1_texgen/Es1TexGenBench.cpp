// Sphere-map coordinates for 10,000 vertices on the CPU, the way the fixed-function driver makes them
// for "Sphere Map" (checks, a process buffer, the generation), and the generation alone; against the
// "Simple Sphere Map" path, where the CPU only builds the texture matrix and the hardware reads the
// normals.
#include "lumora/video/SphereMapTexCoords.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/opengles/FixedGLMatrices.h"
#include "lumora/video/opengles/FixedGLSoftwareGeneration.h"
#include "support/ClientMemoryBuffer.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

constexpr uint32_t kVertices = 10000;
constexpr uint32_t kFloatsPerVertex = 6; // position, normal

using testsupport::EngineScope;

// Interleaved positions on a sphere of radius 2 around (0, 0, -5) with their unit normals.
std::vector<float> sphereVertices() {
    std::vector<float> data;
    data.reserve(kVertices * kFloatsPerVertex);
    for (uint32_t i = 0; i < kVertices; ++i) {
        const float a = 0.001f * static_cast<float>(i);
        const float b = 0.37f * static_cast<float>(i);
        const core::vector3df n(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
        data.insert(data.end(), {2 * n.X, 2 * n.Y, 2 * n.Z - 5, n.X, n.Y, n.Z});
    }
    return data;
}

struct Mesh {
    Mesh() : vertices(sphereVertices()) {
        const uint32_t size = static_cast<uint32_t>(vertices.size() * sizeof(float));
        buffer = testsupport::ClientMemoryBuffer::withCopyOf(vertices.data(), size, EBT_VERTEX, EBU_STATIC);
        streams = CVertexStreams::create(1u << EVA_POSITION | 1u << EVA_NORMAL);
        SVertexStreamData records[2];
        for (SVertexStreamData& record : records) {
            record.buffer = buffer;
            record.valueType = EVAVT_FLOAT;
            record.componentCount = 3;
            record.stride = kFloatsPerVertex * sizeof(float);
        }
        records[1].offset = 3 * sizeof(float);
        streams->setStreamData(records, 1u << EVA_POSITION | 1u << EVA_NORMAL, false);
        std::memset(map, fixedgl::kNoStream, sizeof(map));
        map[EVA_POSITION] = 0;
        map[EVA_NORMAL] = 1;
    }

    std::vector<float> vertices;
    boost::intrusive_ptr<IBuffer> buffer;
    boost::intrusive_ptr<CVertexStreams> streams;
    uint8_t map[EVA_COUNT];
};

core::matrix4 viewMatrix() {
    core::matrix4 view;
    view.setRotationRadians(core::vector3df(0.3f, 0.2f, 0.0f));
    view.setTranslation(0.0f, -1.0f, -2.0f);
    return view;
}

void BM_SoftwareSphereMap(benchmark::State& state) {
    EngineScope engine;
    Mesh mesh;
    const core::matrix4 view = viewMatrix();
    const core::matrix4 world;
    const fixedgl::SGenerationInput input{mesh.streams.get(), mesh.map, 0, kVertices};
    fixedgl::CProcessBufferSlot slot;
    for (auto _ : state) {
        const bool made = fixedgl::softTexGen(2, input, view, world, slot);
        benchmark::DoNotOptimize(made);
        benchmark::DoNotOptimize(slot.get());
        slot.release();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SoftwareSphereMap);

void BM_SphereMapGenerationOnly(benchmark::State& state) {
    const std::vector<float> vertices = sphereVertices();
    std::vector<float> out(2 * kVertices);
    const core::matrix4 view = viewMatrix();
    const uint32_t stride = kFloatsPerVertex * sizeof(float);
    for (auto _ : state) {
        generateSphereMapTexCoords(view, kVertices, vertices.data(), stride, vertices.data() + 3, stride,
                                   out.data(), fixedgl::kTexCoordBytes);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SphereMapGenerationOnly);

// What the CPU does per draw for "Simple Sphere Map": modelview and the texture matrix built from it.
void BM_SimpleSphereMapMatrix(benchmark::State& state) {
    const core::matrix4 view = viewMatrix();
    const core::matrix4 world;
    for (auto _ : state) {
        core::matrix4 modelview(core::matrix4::EM4CONST_NOTHING);
        view.multiplyAffine(world, modelview);
        core::matrix4 texture = fixedgl::makeSphereMapTextureMatrix(modelview);
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_SimpleSphereMapMatrix);

} // namespace
