#include "lumora/collada/BarycentricGrid.h"
#include "PackageRecordsFixture.h"
#include "lumora/collada/ParametricController2d.h"
#include "support/BlendGridMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::blendController;
using lumoratest::PackageRecords;
using testsupport::BlendGridMaker;
using Grid2 = CBarycentricGrid2d<SAnimationSurface>;
using Grid3 = CBarycentricGrid3d<SAnimationVolume>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The unit square split along its diagonal: first (0,0) (1,0) (1,1), then (0,0) (1,1) (0,1).
BlendGridMaker unitSquare(int32_t cells, bool diagonalFirst = true) {
    BlendGridMaker maker({0, 0}, {1, 1}, {cells, cells});
    const std::vector<std::vector<float>> lower = {{0, 0}, {1, 0}, {1, 1}};
    const std::vector<std::vector<float>> upper = {{0, 0}, {1, 1}, {0, 1}};
    if (diagonalFirst)
        maker.simplex(lower, 0).simplex(upper, 1);
    else
        maker.simplex(upper, 1).simplex(lower, 0);
    return maker;
}

struct WrittenGrid {
    explicit WrittenGrid(const bdae::SGridSource& source)
        : records({blendController(EPCT_PLANAR_2D, source)}),
          grid(Grid2::create(records.grid(0, anim_pack::kData2dGrid))) {}
    PackageRecords records;
    boost::intrusive_ptr<Grid2> grid;
};

TEST(BarycentricGridTest, PointOnTheMaximumIsOutsideOnlyWhenTheCellsDivideTheExtentExactly) {
    core::vector3df weights;
    WrittenGrid four(unitSquare(4).make());
    ASSERT_TRUE(four.grid);
    EXPECT_EQ(four.grid->get({1.0f, 0.5f}, weights), nullptr);
    // 1 / (1 / 7) comes out just below 7 in single precision: the point falls in the last cell.
    WrittenGrid seven(unitSquare(7).make());
    ASSERT_TRUE(seven.grid);
    const Grid2::SSurface* found = seven.grid->get({1.0f, 0.5f}, weights);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->data.clipsIndex, 0u);
    EXPECT_NEAR(weights.X, 0.0f, 1e-6f);
    EXPECT_NEAR(weights.Y, 0.5f, 1e-6f);
    EXPECT_NEAR(weights.Z, 0.5f, 1e-6f);
    // The minimum corner is inside.
    EXPECT_NE(four.grid->get({0.0f, 0.0f}, weights), nullptr);
}

TEST(BarycentricGridTest, PointsLeftOrBelowTheBoxOrNotANumberFindNothing) {
    WrittenGrid written(unitSquare(4).make());
    ASSERT_TRUE(written.grid);
    core::vector3df weights;
    for (const core::vector2df& point :
         {core::vector2df(-0.01f, 0.5f), core::vector2df(0.5f, -0.01f), core::vector2df(kNaN, 0.5f),
          core::vector2df(0.5f, kNaN), core::vector2df(1e30f, 0.5f)})
        EXPECT_EQ(written.grid->get(point, weights), nullptr) << point.X << " " << point.Y;
}

TEST(BarycentricGridTest, SharedEdgeGivesTheSimplexListedFirst) {
    core::vector3df weights;
    WrittenGrid lowerFirst(unitSquare(1, true).make());
    WrittenGrid upperFirst(unitSquare(1, false).make());
    ASSERT_TRUE(lowerFirst.grid && upperFirst.grid);
    EXPECT_EQ(lowerFirst.grid->get({0.5f, 0.5f}, weights)->data.clipsIndex, 0u);
    EXPECT_EQ(upperFirst.grid->get({0.5f, 0.5f}, weights)->data.clipsIndex, 1u);
    // Off the edge, each point has its one triangle whatever the order.
    EXPECT_EQ(upperFirst.grid->get({0.75f, 0.25f}, weights)->data.clipsIndex, 0u);
    EXPECT_EQ(lowerFirst.grid->get({0.25f, 0.75f}, weights)->data.clipsIndex, 1u);
}

TEST(BarycentricGridTest, WeightsAreTheBarycentricCoordinatesInAnOffsetBox) {
    // A box away from the origin: the functions work on coordinates normalised to it.
    BlendGridMaker maker({-2, 10}, {2, 14}, {3, 2});
    maker.simplex({{-2, 10}, {2, 10}, {-2, 14}});
    WrittenGrid written(maker.make());
    ASSERT_TRUE(written.grid);
    core::vector3df weights;
    ASSERT_NE(written.grid->get({-1.0f, 11.0f}, weights), nullptr);
    // P = A + 0.25 (B - A) + 0.25 (C - A).
    EXPECT_NEAR(weights.X, 0.5f, 1e-5f);
    EXPECT_NEAR(weights.Y, 0.25f, 1e-5f);
    EXPECT_NEAR(weights.Z, 0.25f, 1e-5f);
    EXPECT_EQ(written.grid->get({1.5f, 13.5f}, weights), nullptr); // the other half of the box
}

TEST(BarycentricGridTest, TetrahedraOfAVolumeGrid) {
    BlendGridMaker maker({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    maker.simplex({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0);
    maker.simplex({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, 0);
    PackageRecords records({blendController(EPCT_VOLUME_3D, maker.make())});
    const boost::intrusive_ptr<Grid3> grid = Grid3::create(records.grid(0, anim_pack::kData3dGrid));
    ASSERT_TRUE(grid);
    std::array<float, 4> weights;
    const Grid3::SVolume* found = grid->get({0.1f, 0.2f, 0.3f}, weights);
    ASSERT_EQ(found, &grid->getSimplices()[0]);
    EXPECT_NEAR(weights[0], 0.4f, 1e-5f);
    EXPECT_NEAR(weights[1], 0.1f, 1e-5f);
    EXPECT_NEAR(weights[2], 0.2f, 1e-5f);
    EXPECT_NEAR(weights[3], 0.3f, 1e-5f);
    // On the face the two share, the first listed wins.
    EXPECT_EQ(grid->get({0.5f, 0.25f, 0.25f}, weights), &grid->getSimplices()[0]);
    EXPECT_EQ(grid->get({0.9f, 0.9f, 0.9f}, weights), &grid->getSimplices()[1]);
}

// Each damaged record gives no grid and no controller, with one error line.
TEST(BarycentricGridTest, RecordsBreakingTheGridRulesGiveNoController) {
    const std::function<void(bdae::SGridSource&)> damages[] = {
        [](bdae::SGridSource& g) { g.cells.pop_back(); },              // cells not the product
        [](bdae::SGridSource& g) { g.cellCounts[1] = 0; },             // no cells along an axis
        [](bdae::SGridSource& g) { g.maximum[0] = g.minimum[0]; },     // maximum not above minimum
        [](bdae::SGridSource& g) { g.maximum[1] = kNaN; },             // nor a number
        [](bdae::SGridSource& g) { g.cells[3][1] = 100; },             // a cell past the entries
        [](bdae::SGridSource& g) { g.cells[0][0] = 0xFFFFFFF0u; },     // far past, without overflow
        [](bdae::SGridSource& g) { g.entries[0] = 2; },                // an entry past the simplices
        [](bdae::SGridSource& g) { g.simplices[0].weightsIndex = 1; }, // a payload past the weight sets
        [](bdae::SGridSource& g) { g.simplices[1].clipsIndex = 5; },   // a payload past the clip sets
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        bdae::SGridSource source = unitSquare(2).make();
        damages[i](source);
        testsupport::CapturingLogger logger;
        PackageRecords records({blendController(EPCT_PLANAR_2D, source)});
        EXPECT_EQ(createParametricController(records.controller(0), records.table()), nullptr) << i;
        ASSERT_EQ(logger.entries.size(), 1u) << i;
        EXPECT_EQ(logger.entries[0].level, ELL_ERROR);
    }
    // Undamaged, the same record makes its controller.
    PackageRecords records({blendController(EPCT_PLANAR_2D, unitSquare(2).make())});
    EXPECT_NE(createParametricController(records.controller(0), records.table()), nullptr);
}

TEST(BarycentricGridTest, AddingToAGridMadeFromARecordChangesNothing) {
    WrittenGrid written(unitSquare(1).make());
    ASSERT_TRUE(written.grid);
    written.grid->add(SAnimationSurface{7, 7}, {2, 2}, {3, 2}, {2, 3});
    EXPECT_EQ(written.grid->getSimplices().size(), 2u);
}

} // namespace
