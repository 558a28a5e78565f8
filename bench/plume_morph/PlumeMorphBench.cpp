// A morph shape tween: 100 frames at 100 ratios (one tessellation each) against the same 100 displays
// held at one ratio (the cached set, with only the styles and paths interpolated). The difference is
// what the tessellation per ratio costs.
#include "plume/display/GenericCharacter.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/shapes/MorphShapeCharacterDef.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kFrames = 100;
constexpr int kEdges = 32;
constexpr double kRadius = 2000; // twips
constexpr double kStretch = 1.8;
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kBlue[4] = {0, 0, 255, 255};

// A star of curved edges that stretches into an ellipse.
std::vector<swf::ShapeRecord> ring(double xScale, int fill1) {
    // Starts at angle 0 and puts each control point at 1.2 times the radius, halfway between two
    // anchors. Unscaled, the first edge goes from (2000, 0) by the control (2388, 235) to (1961,
    // 390), stored as the steps (388, 235) and (-427, 155).
    std::vector<swf::ShapeRecord> records;
    swf::ShapeRecord start;
    start.move = true;
    start.x = int32_t(kRadius * xScale);
    start.fill1 = fill1;
    records.push_back(start);
    // The pen position after truncation. Taking each step from it, not from the exact curve, keeps
    // rounding errors from adding up, so the last edge ends where the ring began.
    int32_t x = start.x, y = 0;
    for (int e = 1; e <= kEdges; ++e) {
        const double half = 2 * M_PI * (e - 0.5) / kEdges, full = 2 * M_PI * e / kEdges;
        const int32_t cx = int32_t(1.2 * kRadius * xScale * std::cos(half)),
                      cy = int32_t(1.2 * kRadius * std::sin(half));
        const int32_t ax = int32_t(kRadius * xScale * std::cos(full)), ay = int32_t(kRadius * std::sin(full));
        swf::ShapeRecord curve;
        curve.kind = swf::ShapeRecord::CURVE;
        curve.cx = cx - x;
        curve.cy = cy - y;
        // The anchor is relative to the control point, not to the pen, as in a SWF curved edge
        // record.
        curve.x = ax - cx;
        curve.y = ay - cy;
        records.push_back(curve);
        x = ax;
        y = ay;
    }
    return records;
}

class Tween {
public:
    Tween() {
        // Supplies the bounds and the two colours; the outlines are replaced below. The bounds
        // have to hold the rings: control points reach 2,400 twips from the centre, and 4,320
        // across in the stretched one.
        swf::MorphShape morph = swf::MorphShape::rectangles(46, 1, swf::Rect{-3000, 3000, -3000, 3000},
                                                            swf::Rect{-5000, 5000, -3000, 3000}, kRed, kBlue);
        morph.startRecords = ring(1, 1);
        // Built with the same edge count as the start ring, because a morph pairs the edges one by
        // one. The fill is chosen in the start records.
        morph.endRecords = ring(kStretch, -1);
        swf::SwfWriter movie;
        movie.tags.defineMorphShape(morph);
        movie.tags.showFrame();
        movie.tags.end();
        host.addFile("morph.swf", movie.write());
        plume::MovieDefinition* definition = player->createMovie("morph.swf");
        // The cast is unchecked and relies on id 1 being the morph shape defined above.
        morph_ = definition ? static_cast<plume::MorphShapeCharacterDef*>(definition->getCharacterDef(1))
                            : nullptr;
        if (morph_) instance_ = player->createGenericCharacter(morph_, nullptr, 1);
    }
    // Ask this first: show() and tessellations() both dereference morph_.
    bool ready() const { return morph_ != nullptr; }
    void show(float ratio) {
        // The ratio is set on the instance before the shared definition draws it.
        instance_->setRatio(ratio);
        morph_->display(instance_.get());
    }
    int tessellations() const { return morph_->tessellationCount(); }

private:
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::MorphShapeCharacterDef* morph_ = nullptr;
    plume::smart_ptr<plume::GenericCharacter> instance_;
};

void BM_TweenOneTessellationPerRatio(benchmark::State& state) {
    Tween tween;
    if (!tween.ready()) return state.SkipWithError("the morph shape was not read");
    // The ratios run from 0 to 1 inclusive in steps of 1/99, so no two frames of a pass share one.
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
            tween.show(float(frame) / (kFrames - 1));
    // The count covers the tween's whole life and is divided by the iterations, giving
    // tessellations per pass of 100 frames.
    state.counters["tessellations"] =
        benchmark::Counter(tween.tessellations(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenOneTessellationPerRatio)->Unit(benchmark::kMillisecond);

void BM_HeldAtOneRatio(benchmark::State& state) {
    Tween tween;
    if (!tween.ready()) return state.SkipWithError("the morph shape was not read");
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
            tween.show(0.5f);
    // A set made once and then kept shows up here as a fraction: one tessellation over ten
    // iterations reads 0.1.
    state.counters["tessellations"] =
        benchmark::Counter(tween.tessellations(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeldAtOneRatio)->Unit(benchmark::kMillisecond);

} // namespace
