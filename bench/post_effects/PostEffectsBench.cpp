// A frame of the game's scene manager on the headless ES 2.0 screen at 480 x 320 through each of the
// ten sample post effects, against the same scene drawn alone (post effects off): 64 coloured
// rectangles in a grid, the GL work finished before the frame counts.
#include "engine/postfx/PostEffectsScreen.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
constexpr int kGrid = 8;
constexpr int64_t kSceneAlone = -1;

void BM_Frame(benchmark::State& state) {
    const testsupport::EngineScope engine;
    gametest::PostEffectsScreen screen;
    const int32_t effect = int32_t(state.range(0));
    if (!screen.start(kWidth, kHeight, effect == kSceneAlone ? PostEffects::kNoEffect : effect)) {
        state.SkipWithError("no headless ES 2.0 screen or sample post effects");
        return;
    }
    if (effect == kSceneAlone) screen.manager().SetPostEffectsEnabled(false);
    const float step = 2.0f / kGrid;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column) {
            const float left = -1.0f + float(column) * step;
            const float bottom = -1.0f + float(row) * step;
            const uint8_t red = uint8_t(255 * column / (kGrid - 1));
            const uint8_t green = uint8_t(255 * row / (kGrid - 1));
            screen.add(gametest::PostEffectsScreen::rectangle(left, bottom, left + step, bottom + step),
                       screen.material({red, green, 128}));
        }
    for (auto _ : state) {
        screen.draw();
        glFinish();
    }
    state.SetLabel(effect == kSceneAlone ? "scene alone" : PostEffectName(effect));
}

BENCHMARK(BM_Frame)->DenseRange(kSceneAlone, kPostEffectCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace
