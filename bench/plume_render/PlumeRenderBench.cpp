// A frame of 2,000 small meshes over 20 textures and 3 blend slots on the headless ES 2.0 screen at
// 480 x 320, batched by the render handler, against the same meshes each flushed as a draw of its own.
// Reports the draw calls of a frame; the GL work is finished before the frame counts.
#include "PlumeScreen.h"
#include "support/EngineScope.h"

#include "plume/base/Image.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <vector>

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
constexpr int kMeshes = 2000;
constexpr int kTextures = 20;
constexpr int kSlots = 3;
const int kBlendModes[kSlots] = {0, 3, 4};
constexpr int kMeshesPerRun = kMeshes / (kTextures * kSlots) + 1;
constexpr int kSide = 8;

// The headless screen at the size, or the benchmark skipped with the reason.
bool startScreen(benchmark::State& state, plumetest::PlumeScreen& screen, int32_t width, int32_t height) {
    if (screen.start(width, height, lumora::video::SColor(0, 0, 0, 255))) return true;
    state.SkipWithError("no headless ES 2.0 screen or sample shader packs");
    return false;
}

void BM_Frame(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    const testsupport::EngineScope engine;
    plumetest::PlumeScreen screen;
    if (!startScreen(state, screen, kWidth, kHeight)) return;
    std::vector<plume::smart_ptr<plume::BitmapInfo>> bitmaps;
    for (int i = 0; i < kTextures; ++i) {
        plume::ImageRGBA image(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                image.setPixel(x, y, uint8_t(i * 12), uint8_t(x * 30), uint8_t(y * 30), 255);
        bitmaps.push_back(plume::createRGBABitmapInfo(&image));
    }
    plume::render_handler_lumora& handler = screen.handler();
    uint64_t draws = 0;
    for (auto _ : state) {
        const uint32_t before = screen.driver()->getFrameCounters()[lumora::video::EFC_3D_DRAW_CALLS];
        screen.beginFrame();
        int drawn = 0;
        for (int slot = 0; slot < kSlots && drawn < kMeshes; ++slot) {
            handler.setBlendMode(kBlendModes[slot]);
            for (int texture = 0; texture < kTextures && drawn < kMeshes; ++texture) {
                handler.fillStyleBitmap(0, bitmaps[size_t(texture)].get(), plume::Matrix(),
                                        plume::RenderHandler::WRAP_REPEAT);
                for (int i = 0; i < kMeshesPerRun && drawn < kMeshes; ++i, ++drawn) {
                    const float x = float(drawn % 60) * 8;
                    const float y = float(drawn / 60) * 9;
                    const float corners[8] = {x, y, x + 6, y, x, y + 6, x + 6, y + 6};
                    handler.drawMeshStrip(corners, 4);
                    if (!batched) handler.flush();
                }
            }
        }
        handler.setBlendMode(0);
        handler.endDisplay();
        glFinish();
        draws = screen.driver()->getFrameCounters()[lumora::video::EFC_3D_DRAW_CALLS] - before;
    }
    state.counters["draw calls"] = double(draws);
    state.SetLabel(batched ? "batched" : "one draw each");
}

BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A clear of the screen's packed depth and stencil buffer at the game's 960 x 640: the depth alone,
// which keeps every pixel's stencil, against both at once.
void BM_DepthClear(benchmark::State& state) {
    constexpr int32_t kGameWidth = 960, kGameHeight = 640;
    const bool withStencil = state.range(0) != 0;
    const testsupport::EngineScope engine;
    plumetest::PlumeScreen screen;
    if (!startScreen(state, screen, kGameWidth, kGameHeight)) return;
    const uint32_t flags =
        lumora::video::ECB_DEPTH | (withStencil ? uint32_t(lumora::video::ECB_STENCIL) : 0u);
    for (auto _ : state) {
        screen.driver()->clearBuffers(flags);
        glFinish();
    }
    state.SetLabel(withStencil ? "depth and stencil" : "depth alone");
}

BENCHMARK(BM_DepthClear)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
