// 1,000 small indexed quads of one material, each set and drawn as a scene node would, with the draw
// batch on (vertices converted into world space on the processor, one driver draw per flush) and off
// (one driver draw per quad). The counter "drawImpl" is the driver draws of one pass.
#include "lumora/video/material/MaterialRendererManager.h"
#include "support/BatchDoubles.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::video;

// Draws the same quad 1,000 times per pass through a recording driver, once with batching and once
// without. The scene builds shader, material, vertex streams and index buffer up front, so the
// timed loop holds just the clearing of the record, the material and draw calls and the final
// flush. The batching option is set before the first draw, and the driver's list of recorded draws
// supplies the counter.
constexpr int kQuads = 1000;
constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kVertexBytes = 32; // position, texture coordinates, normal

struct SScene {
    // Declared first and so destroyed last, after the shader, material and buffers made with it.
    testsupport::BatchRecordingDriver driver;
    boost::intrusive_ptr<IShader> shader;
    boost::intrusive_ptr<CMaterial> material;
    boost::intrusive_ptr<CVertexStreams> streams;
    CPrimitiveStream quad;

    SScene() {
        shader = new testsupport::LitTexturedShader(driver.getShaderManager()->getFirstFreeID(), &driver);
        driver.getShaderManager()->addShader(shader);
        CMaterialRendererManager& manager = driver.getMaterialRendererManager();
        CreationContext context;
        // The begin and end calls nest and pass the same context along: the pass goes inside the
        // technique, the technique inside the renderer. Closing the renderer yields the value that
        // getRenderer() needs for the material.
        manager.beginMaterialRenderer(context, driver, "quad", true);
        manager.beginTechnique(context, "Default", true);
        manager.addRenderPass(context, shader, {});
        manager.endTechnique(context, true, 0);
        material = CMaterial::allocate(manager.getRenderer(manager.endMaterialRenderer(context)), "quad", 0);

        const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL;
        streams = CVertexStreams::create(mask);
        const uint32_t bytes = kQuadVertices * kVertexBytes;
        boost::intrusive_ptr<IBuffer> vertices =
            driver.createBuffer(EBT_VERTEX, EBU_NONE, bytes, nullptr, false);
        // The trailing parentheses zero the 4 * 32 = 128 bytes, so all four corners lie at the
        // origin.
        vertices->resetClientData(bytes, new uint8_t[bytes](), true, false);
        streams->setStreams(vertices, mask, false, false);
        streams->setVertexCount(kQuadVertices);

        const uint16_t indices[kQuadVertices] = {0, 1, 2, 3};
        quad.indexBuffer = driver.createBuffer(EBT_INDEX, EBU_NONE, sizeof(indices), nullptr, false);
        // Left unset by this new; the memcpy below fills its 8 bytes.
        quad.indexBuffer->resetClientData(sizeof(indices), new uint8_t[sizeof(indices)], true, false);
        std::memcpy(quad.indexBuffer->getClientData(), indices, sizeof(indices));
        quad.indexType = EIT_16BIT;
        quad.indexCount = kQuadVertices;
        quad.endVertex = kQuadVertices;
        quad.primitiveType = EPT_QUADS;
    }

    void drawAll() {
        for (int i = 0; i < kQuads; ++i) {
            driver.setMaterial(material, nullptr);
            driver.draw(streams, quad, nullptr, nullptr);
        }
        // Sends what the batch still holds. Otherwise the remaining quads would run into the next
        // pass and be missing from this one's count.
        driver.flushBatch();
    }
};

void run(benchmark::State& state, bool batching) {
    testsupport::EngineScope engine;
    {
        // The inner block ends the scene while the engine is still up.
        SScene scene;
        scene.driver.setOption(EDO_BATCHING, batching);
        for (auto _ : state) {
            // Starts the record afresh, so the counter read after the loop covers the last pass
            // alone.
            scene.driver.draws.clear();
            scene.drawAll();
        }
        state.counters["drawImpl"] = static_cast<double>(scene.driver.draws.size());
        // Counts quads, not driver draws, so both modes report a comparable rate.
        state.SetItemsProcessed(state.iterations() * kQuads);
    }
}

void BM_QuadsBatched(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_QuadsBatched)->Unit(benchmark::kMicrosecond);

void BM_QuadsUnbatched(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_QuadsUnbatched)->Unit(benchmark::kMicrosecond);

} // namespace
