// Editing on a crowded island: one drag move of a 4 x 4 footprint (its cell markers and the validity
// test) among 100 placed habitats, and the search for a free spot when every ring around the start is
// blocked, in milliseconds against 1 ms and the 16.7 ms of one frame at 60 Hz.
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/data/world/LandTileMap.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/EditModeController.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

// Each benchmark builds a square island whose grid and tile map cover the same cells, then drives
// an EditModeController over it. The drag benchmark keeps one edit open and moves its item along a
// line that passes the habitats, while the search benchmark opens a new edit for each search on an
// island with no open ground. The results are reported per iteration beside a budget, which is
// only shown and never enforced.
constexpr int32_t kIslandCells = 120;
constexpr int32_t kHabitatRows = 10; // 10 x 10 habitats
constexpr int32_t kHabitatSpacing = 10;
constexpr int32_t kFootprint = 4;
constexpr double kMoveBudgetMs = 1.0;
constexpr double kFrameBudgetMs = 16.7;

std::shared_ptr<ItemTemplate> squareTemplate(int32_t category) {
    auto made = ItemTemplate::Create("square");
    made->SetCategory(category);
    WorldGrid& footprint = made->GetLayout();
    footprint.SetSize(kFootprint, kFootprint);
    // Offsets run on both sides of the centre and leave out 0, which gives 4 x 4 = 16 cells.
    for (int32_t x : {-2, -1, 1, 2})
        for (int32_t z : {-2, -1, 1, 2})
            footprint.GetOrAddCell(x, z);
    return made;
}

// An island of open, unlocked cells; nests everywhere when blocked.
struct Island {
    explicit Island(bool blocked) : tiles(nullptr) {
        for (int32_t x = 0; x < kIslandCells; ++x)
            for (int32_t z = 0; z < kIslandCells; ++z) {
                // Each of the 120 x 120 cells gets a tile at the same x and z, so the grid and the
                // tile map agree on every position.
                GridCell& cell = grid.GetOrAddCell(x, z);
                blocked ? cell.MakeNestSpot() : cell.MakeOpenGround();
                LandTile tile;
                tile.x = x;
                tile.z = z;
                tile.locked = false;
                tiles.AddTile(tile);
            }
    }
    WorldGrid grid;
    LandTileMap tiles;
};

boost::intrusive_ptr<ItemInstance> itemAt(const std::shared_ptr<ItemTemplate>& made, float x, float z) {
    boost::intrusive_ptr<ItemInstance> item = new ItemInstance(made);
    item->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    item->GetSceneNode()->setPosition(lumora::core::vector3df(x, 0, z));
    // No scene update runs here, so the absolute transformation has to be refreshed by hand after
    // the position is set.
    item->GetSceneNode()->updateAbsoluteTransformation();
    return item;
}

void reportMs(benchmark::State& state, double budgetMs) {
    // The counter is divided by the elapsed seconds and then inverted, which leaves milliseconds
    // per iteration: 2000 iterations in 1 s give 2000 * 1e-3 / 1 = 2, inverted 0.5 ms.
    state.counters["ms"] = benchmark::Counter(double(state.iterations()) * 1e-3,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["budget_ms"] = budgetMs;
}

void BM_DragAmongHabitats(benchmark::State& state) {
    testsupport::EngineScope engine;
    Island island(false);
    const auto habitat = squareTemplate(IC_HABITAT);
    // Centres lie at 5, 15, up to 95 on both axes, so footprints 4 cells wide leave gaps of 6
    // cells between neighbours.
    for (int32_t row = 0; row < kHabitatRows; ++row)
        for (int32_t column = 0; column < kHabitatRows; ++column)
            MarkFootprint(island.grid, *habitat,
                          lumora::core::vector3df(float(5 + row * kHabitatSpacing), 0,
                                                  float(5 + column * kHabitatSpacing)),
                          0.0f, true);
    EditModeController editor(nullptr, &island.grid, &island.tiles);
    // The two corners are opposite ones: the first has the smallest x with the largest z, the
    // second the largest x with the smallest z.
    editor.SetBounds(lumora::core::vector3df(0, 0, kIslandCells),
                     lumora::core::vector3df(kIslandCells, 0, 0));
    editor.BeginEdit(itemAt(squareTemplate(IC_DECORATION), 50, 50), EditModeController::EA_MOVE);
    float x = 10.0f;
    for (auto _ : state) {
        // The item advances 0.7 at a time, less than a cell, and returns to 10 once past 100. At z
        // 52.3 its footprint reaches into the row of habitats centred on z 55, so the sweep passes
        // over both occupied and free ground.
        x = x > 100.0f ? 10.0f : x + 0.7f;
        editor.DragTo(lumora::core::vector3df(x, 0, 52.3f));
        benchmark::DoNotOptimize(editor.IsPlacementValid());
    }
    reportMs(state, kMoveBudgetMs);
}
BENCHMARK(BM_DragAmongHabitats);

void BM_FindFreeSpotAllBlocked(benchmark::State& state) {
    testsupport::EngineScope engine;
    Island island(true);
    EditModeController editor(nullptr, &island.grid, &island.tiles);
    const auto decoration = squareTemplate(IC_DECORATION);
    for (auto _ : state) {
        // The start is the middle of the island. The creation of the item and BeginEdit are timed
        // along with the search.
        editor.BeginEdit(itemAt(decoration, 60, 60), EditModeController::EA_MOVE);
        editor.FindFreeSpot();
        // Closing the edit readies the controller for the next BeginEdit, and the pause keeps that
        // out of the figure.
        state.PauseTiming();
        editor.EndEdit();
        state.ResumeTiming();
    }
    reportMs(state, kFrameBudgetMs);
}
BENCHMARK(BM_FindFreeSpotAllBlocked)->Unit(benchmark::kMillisecond);

} // namespace
