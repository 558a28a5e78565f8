// One frame of a menu-sized movie on a render handler that draws nothing: 500 stopped clips each
// showing a shape, 100 static texts of shape glyphs and 20 timelines playing three frames, advanced and
// displayed. Reports the time per frame against the 16.7 ms of 60 frames a second, and the
// allocations of a steady frame, of the player's allocator and of the whole heap (both should be 0).
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "support/PlumeCountingHooks.h"
#include "support/PlumeNullRenderer.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because operator new can be called from any thread. Its initial value is a constant, so
// allocations made by other static initialisers before main are counted correctly too.
std::atomic<size_t> heapAllocations{0};

constexpr int kClips = 500;
constexpr int kTexts = 100;
constexpr int kTimelines = 20;
constexpr int kGlyphsPerText = 8;
constexpr int kWarmFrames = 10; // every timeline has wrapped and every mesh set is made
constexpr double kFrameBudgetMicroseconds = 16700;
constexpr float kSeconds = 1.0f / 60;
constexpr uint16_t kSquare = 1, kFont = 2, kText = 3, kStill = 4, kTimeline = 5;

// Positions are in twips, 20 to a pixel.
swf::PlaceObject placement(uint16_t depth, uint16_t id, int32_t x, int32_t y) {
    swf::PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    p.hasMatrix = true;
    p.matrix.translateX = x;
    p.matrix.translateY = y;
    return p;
}

std::string sceneMovie() {
    const uint8_t red[4] = {255, 0, 0, 255};
    swf::SwfWriter movie;
    movie.tags.defineShape(swf::Shape::filledRectangle(32, kSquare, swf::Rect{0, 200, 0, 200}, red));
    swf::Font font;
    font.id = kFont;
    font.name = "Face";
    swf::FontGlyph glyph;
    glyph.code = 'A';
    // The y axis points down, so -512 to 0 is a square standing on the baseline.
    glyph.records = swf::rectangleRecords(swf::Rect{0, 512, -512, 0});
    font.glyphs.push_back(glyph);
    movie.tags.tag(font.code, swf::fontBody(font));
    swf::Text text;
    text.id = kText;
    swf::TextRecord run;
    run.fontId = kFont;
    run.height = 240;
    run.hasColor = true;
    for (int i = 0; i < kGlyphsPerText; ++i)
        run.glyphs.push_back({0, 200});
    text.records.push_back(run);
    movie.tags.tag(text.code, swf::textBody(text));

    swf::TagList still;
    still.placeObject(placement(1, kSquare, 0, 0));
    still.showFrame();
    still.end();
    movie.tags.defineSprite(kStill, 1, still);
    swf::TagList timeline;
    for (int frame = 0; frame < 3; ++frame) {
        swf::PlaceObject step = placement(1, kSquare, frame * 100, 0);
        // The first frame places the square; the next two move what is already at depth 1, to x =
        // 100 and 200, and carry no character id. Each timeline thus changes a matrix as it plays,
        // without a new character in those two frames.
        step.move = frame > 0;
        if (step.move) step.characterId = -1;
        timeline.placeObject(step);
        timeline.showFrame();
    }
    timeline.end();
    movie.tags.defineSprite(kTimeline, 3, timeline);

    // Runs on through all three loops, because a depth holds one character at a time: clips take 1
    // to 500, texts 501 to 600, timelines 601 to 620.
    uint16_t depth = 1;
    // Rows of 25, 400 twips apart: clip 26 lands in column 1 of row 1, at (400, 400).
    for (int i = 0; i < kClips; ++i)
        movie.tags.placeObject(placement(depth++, kStill, (i % 25) * 400, (i / 25) * 400));
    for (int i = 0; i < kTexts; ++i)
        movie.tags.placeObject(placement(depth++, kText, (i % 10) * 2000, (i / 10) * 300));
    for (int i = 0; i < kTimelines; ++i)
        movie.tags.placeObject(placement(depth++, kTimeline, i * 500, 9000));
    movie.tags.showFrame();
    movie.tags.end();
    return movie.write();
}

// The movie's root clip on a stage of its own.
struct Scene {
    Scene() {
        // The file has to be known to the host before createMovie asks for it by name.
        host.addFile("scene.swf", sceneMovie());
        plume::MovieDefinition* movie = player->createMovie("scene.swf");
        root = new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1);
        plume::addToDisplayList(stage, root.get(), 1, true, nullptr, nullptr, nullptr, 0, 0);
    }
    // Empties the stage while root, the player and the host are still alive, since members are
    // destroyed after this body.
    ~Scene() { plume::clearDisplayList(stage); }
    void frame() {
        root->advance(kSeconds);
        root->display();
    }

    // Host and renderer come before the player so that they exist when it is built and outlive it.
    testsupport::PlumeRecordingHost host;
    testsupport::PlumeNullRenderer renderer;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::DisplayList stage;
    plume::smart_ptr<plume::SpriteInstance> root;
};

void BM_PlumeFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kWarmFrames; ++i)
        scene.frame();
    // Made after the warm frames, so what those allocate does not enter the player's figure.
    testsupport::PlumeCountingHooks counting;
    size_t heap = 0, player = 0, frames = 0;
    for (auto _ : state) {
        // Both counters are read right around the frame and the differences summed, so allocations
        // by the benchmark library between iterations are left out.
        const size_t heapBefore = heapAllocations.load();
        const size_t playerBefore = counting.allocated();
        scene.frame();
        heap += heapAllocations.load() - heapBefore;
        player += counting.allocated() - playerBefore;
        ++frames;
    }
    // A constant printed next to the measured time for comparison; nothing fails when a frame
    // takes longer.
    state.counters["budget_us"] = kFrameBudgetMicroseconds;
    state.counters["heap_allocs_per_frame"] = double(heap) / double(frames);
    state.counters["player_allocs_per_frame"] = double(player) / double(frames);
    state.counters["children"] = double(scene.root->getDisplayList().entries.size());
}
BENCHMARK(BM_PlumeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Every heap block of the program is counted.
void* operator new(size_t bytes) {
    ++heapAllocations;
    // malloc may return null for zero bytes, but operator new has to return a usable pointer, so
    // at least one byte is requested. The standard array form calls this operator, so arrays are
    // counted as well.
    if (void* block = std::malloc(bytes ? bytes : 1)) return block;
    throw std::bad_alloc();
}
// Replaced together with operator new, because its blocks come from malloc and must go back
// through free.
void operator delete(void* block) noexcept {
    std::free(block);
}
// The compiler may pick this form when it knows the size; it has to end in free just the same.
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
