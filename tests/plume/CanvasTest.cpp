/*
 * Draws on a canvas with pen calls and checks the paths, styles and bound that result. Coordinates
 * go in as twips, 20 to a pixel, while bounds and point tests are in pixels: a fill reaching (200,
 * 100) is bounded by 10 and 5. The fill and line numbers of a path count from 1 into the style
 * lists, and 0 means none.
 */
#include "plume/shapes/Canvas.h"
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

using plume::Canvas;

const plume::Color kRed{255, 0, 0, 255};

class CanvasTest : public ::testing::Test {
protected:
    const std::vector<plume::ShapePath>& paths() const { return canvas->geometry().paths; }
    plume::Rect bound() const {
        plume::Rect r;
        canvas->getBound(&r);
        return r;
    }
    plume::smart_ptr<Canvas> canvas{new Canvas(nullptr)};
};

TEST_F(CanvasTest, ALineWithoutAMoveStartsANewShapeAtTheOrigin) {
    EXPECT_TRUE(canvas->is(24));
    EXPECT_TRUE(canvas->is(14));
    canvas->lineTo(100, 40);
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_TRUE(paths()[0].newShape);
    EXPECT_EQ(paths()[0].ax, 0);
    EXPECT_EQ(paths()[0].edges[0].ax, 100);
    canvas->moveTo(100, 40);
    EXPECT_EQ(paths().size(), 1u) << "a move to the pen adds no path";
    canvas->moveTo(0, 0);
    EXPECT_EQ(paths().size(), 2u);
    EXPECT_FALSE(paths()[1].newShape);
}

TEST_F(CanvasTest, AFillIsClosedAndBoundedInPixels) {
    canvas->beginFill(kRed);
    canvas->lineTo(200, 0);
    canvas->lineTo(200, 100);
    canvas->lineTo(0, 100);
    // The pen stands at (0, 100), away from where the fill began, so ending it adds a fourth edge
    // back to (0, 0).
    canvas->endFill();
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0].leftFill, 1);
    EXPECT_EQ(paths()[0].rightFill, 0);
    ASSERT_EQ(paths()[0].edges.size(), 4u) << "the closing edge added";
    EXPECT_EQ(paths()[0].edges[3].ax, 0);
    EXPECT_EQ(paths()[0].edges[3].ay, 0);
    EXPECT_EQ(bound().xMax, 10);
    EXPECT_EQ(bound().yMax, 5);
    EXPECT_TRUE(canvas->pointTestLocal(5, 2));

    // Has to exist before the display call, whose output it records.
    testsupport::PlumeRecordingRenderer renderer;
    canvas->displayWithStyles(plume::Matrix(), plume::CxForm(), 1, canvas->fillStyles(),
                              canvas->lineStyles());
    EXPECT_EQ(renderer.linesStartingWith("fillStyleColor 0 255,0,0,255").size(), 1u);
    EXPECT_EQ(renderer.linesStartingWith("drawTriangleList").size(), 1u);
}

TEST_F(CanvasTest, AClosedEndAddsNoEdgeAndAnEmptyFillLeavesAnEmptyPath) {
    canvas->beginFill(kRed);
    // A second beginFill adds another style and another path, so the first path stays without
    // edges and the second uses style 2.
    canvas->beginFill(kRed);
    canvas->lineTo(40, 0);
    canvas->lineTo(40, 40);
    // This line already returns to the start, so endFill has nothing to add and three edges
    // remain.
    canvas->lineTo(0, 0);
    canvas->endFill();
    ASSERT_EQ(paths().size(), 2u);
    EXPECT_TRUE(paths()[0].edges.empty());
    EXPECT_EQ(paths()[1].leftFill, 2);
    EXPECT_EQ(paths()[1].edges.size(), 3u);
}

TEST_F(CanvasTest, ClearStartsTheStylesAgainAndLinesKeepTheOldBound) {
    canvas->beginFill(kRed);
    canvas->lineTo(20, 0);
    canvas->lineTo(20, 20);
    canvas->endFill();
    const plume::Rect filled = bound();
    canvas->clear();
    EXPECT_TRUE(paths().empty());
    EXPECT_TRUE(canvas->fillStyles().empty());
    EXPECT_EQ(canvas->penX(), 0);
    canvas->lineStyle(2, kRed);
    // This reaches 20 pixels, yet the bound stays at the 1 pixel of the earlier fill, which
    // clear() did not reset either.
    canvas->lineTo(400, 400);
    EXPECT_EQ(paths().back().line, 1) << "indices start at 1 again";
    EXPECT_EQ(bound().xMax, filled.xMax) << "only an endFill bounds the drawing";
}

} // namespace
